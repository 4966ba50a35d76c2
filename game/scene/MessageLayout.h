// Places every character and ruby glyph of a page: 30 characters a line (up to 32 when closing
// marks or icons follow), breaks at the box's right edge and at line feeds, 9-pixel bands between
// lines for the ruby, at most ten lines.
#pragma once

#include "game/scene/FontRecord.h"
#include "game/scene/MessageText.h"
#include "platform/Win32.h"

// Only the box's right edge is used.
void LayoutMessageText(MessageText& text, const FontRecord& font, const RECT& box);

// Whether a character (at most 3 bytes are read) is one of the closing marks that may not start
// a line.
bool IsClosingMark(const char* character);
