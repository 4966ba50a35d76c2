/*
 * Walks a CP932 string and draws each character with a separate call.
 */
#include "game/text/CellText.h"

#include "game/text/FontDraw.h"
#include "platform/Cp932.h"

void DrawCharacters(CFontDraw* font, HDC dc, int32_t x, int32_t y, const char* text, int32_t wide, int32_t narrow) {
    for (const char* c = text; *c;) {
        // A lead byte right before the terminating NUL counts as single, so the loop cannot step
        // past the end.
        const bool two = nuv::IsLeadByte(static_cast<uint8_t>(*c)) && c[1];
        char one[3] = {c[0], two ? c[1] : '\0', '\0'};
        font->SetPos(x, y);
        font->DrawTextDC(dc, one);
        x += two ? wide : narrow;
        c += two ? 2 : 1;
    }
}
