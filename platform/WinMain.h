// The program's entry function, called by the platform's process entry.
#pragma once

#include "platform/Win32.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
