// The game's data and script messages: an OK box owned by the main window, caption "ERROR" unless
// another is given.
#pragma once

void ShowErrorBox(const char* text, const char* caption = "ERROR");
