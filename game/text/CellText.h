// Text drawn one character per call, each placed by its caller: a double-byte character moves the
// next one `wide` pixels on, a single-byte one `narrow`.
#pragma once

#include <cstdint>

#include "platform/Gdi.h"

class CFontDraw;

void DrawCharacters(CFontDraw* font, HDC dc, int32_t x, int32_t y, const char* text, int32_t wide, int32_t narrow);
