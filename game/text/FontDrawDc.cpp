// The device-context looks: the target's pixels go through the work images and come back opaque.
#include <algorithm>
#include <cstring>

#include "game/text/DcLooks.h"
#include "game/text/FontDraw.h"

int CFontDraw::DrawTextDC(HDC dc, const char* text) {
    switch (m_mode) {
    case 0: return DrawTextDcPlain(dc, text);
    case 2: return DrawTextDcAa(dc, text);
    case 3: return DrawTextDcEdge(dc, text);
    case 4: return DrawTextDcAaEdge(dc, text);
    default: return 1;
    }
}

// Draws straight onto the DC without the work images, so it does not depend on Ready.
int CFontDraw::DrawTextDcPlain(HDC dc, const char* text) {
    if (!dc || !text) return 1;
    SelectFont(dc);
    const int length = static_cast<int>(std::strlen(text));
    // Two bytes go out at a time, each byte counting as one cell width: with a width of 10 the
    // pairs start at x, x + 20 and x + 40. An odd last byte goes out alone.
    for (int i = 0; i < length; i += 2) TextOutA(dc, m_x + m_cellWidth * i, m_y, text + i, std::min(2, length - i));
    DeleteFont(dc);
    return 1;
}

int CFontDraw::DrawTextDcAa(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        // The same extent RenderToCanvas clears for a doubled glyph, so a cell up to 156 x 232
        // fits. A larger character is skipped, but DrawTextDcEach still moves on by its width.
        if (4 * cw + 16 > kWorkWidth || 2 * ch + 16 > kWorkHeight) return;
        RenderToCanvas(c, cw, ch, true);
        // The target's pixels are fetched with a margin of 4, so the target's (x, m_y) lies at (4,
        // 4) in image 2.
        BitBlt(m_work[2].dc, 0, 0, 4 * cw + 8, 2 * ch + 8, target, x - 4, m_y - 4, SRCCOPY);
        DcAaLook(m_work[0].bits, m_work[2].bits, m_work[1].bits, cw, ch, {m_red, m_green, m_blue});
        BitBlt(target, x, m_y, 2 * cw, ch, m_work[1].dc, 0, 0, SRCCOPY);
    });
}

int CFontDraw::DrawTextDcEdge(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        if (2 * cw + 8 > kWorkWidth || ch + 16 > kWorkHeight) return;
        // Rendered at single size, unlike the outlined glyphs of DrawText. The glyph starts at (4,
        // 4), which is also where the cell lies in the background copy.
        RenderToCanvas(c, cw, ch, false);
        BitBlt(m_work[2].dc, 0, 0, 2 * cw + 8, ch + 8, target, x - 4, m_y - 4, SRCCOPY);
        DcEdgeLook(m_work[0].bits, m_work[2].bits, m_work[1].bits, cw, ch, {m_red, m_green, m_blue});
        // The copy starts at (1, 1), three pixels before the cell at (4, 4), so it lands at x - 3
        // and carries three pixels of outline on every side.
        BitBlt(target, x - 3, m_y - 3, 2 * cw + 6, ch + 6, m_work[1].dc, 1, 1, SRCCOPY);
    });
}

int CFontDraw::DrawTextDcAaEdge(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        // Allows cells up to 78 x 116, half as wide and high as the anti-aliased look does.
        if (8 * cw + 16 > kWorkWidth || 4 * ch + 16 > kWorkHeight) return;
        RenderToCanvas(c, cw, ch, true);
        BitBlt(m_work[2].dc, 0, 0, 4 * cw + 8, 2 * ch + 8, target, x - 4, m_y - 4, SRCCOPY);
        DcAaEdgeLook(m_work[0].bits, m_work[2].bits, m_work[3].bits, cw, ch, {m_red, m_green, m_blue});
        // Just the cell comes back, without the margin the outlined look writes, so outline beyond
        // the cell is cut off.
        BitBlt(target, x, m_y, 2 * cw, ch, m_work[3].dc, 4, 4, SRCCOPY);
    });
}
