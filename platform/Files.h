// Files and paths.
#pragma once

#include "platform/Win32.h"

// The current directory as a Windows path on drive C: ("C:\" for the root, "C:\games\velmora"),
// in CP932. Returns the length without the terminator; when `size` is too small nothing is written
// and the size needed, terminator included, is returned.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
