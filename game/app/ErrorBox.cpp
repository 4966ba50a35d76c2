/*
 * Forwards to MessageBoxA, which returns only after the box is answered.
 */
#include "game/app/ErrorBox.h"

#include "engine/app/NUVApp.h"
#include "platform/Window.h"

void ShowErrorBox(const char* text, const char* caption) { MessageBoxA(GetMainWindow(), text, caption, MB_OK); }
