// The device-context looks: the target's pixels go through the work images and come back opaque.
#include <algorithm>
#include <cstring>

#include "game/text/FontDraw.h"
#include "platform/Cp932.h"

namespace {

constexpr ptrdiff_t kStride = GlyphJob::kCanvasStride;

uint8_t* At(uint8_t* image, int x, int y) { return image + y * kStride + x * 3; }
bool Ink(const uint8_t* canvas, int x, int y) { return canvas[y * kStride + x * 3] != 0; }
void Put(uint8_t* p, int r, int g, int b) {
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

template <class Map>
int Coverage(Map m, int x, int y) {
    const int c = m(x, y), n = m(x, y - 1), s = m(x, y + 1), w = m(x - 1, y), e = m(x + 1, y);
    const int ne = m(x + 1, y - 1), nw = m(x - 1, y - 1), se = m(x + 1, y + 1), sw = m(x - 1, y + 1);
    return c + n + s + w + e + ne + sw + (c && ((nw && se) || (n && s) || (w && e) || (ne && sw)));
}


}  // namespace

int CFontDraw::DrawTextDC(HDC dc, const char* text) {
    switch (m_mode) {
    case 0: return DrawTextDcPlain(dc, text);
    case 2: return DrawTextDcAa(dc, text);
    case 3: return DrawTextDcEdge(dc, text);
    case 4: return DrawTextDcAaEdge(dc, text);
    default: return 1;
    }
}

int CFontDraw::DrawTextDcPlain(HDC dc, const char* text) {
    if (!dc || !text) return 1;
    SelectFont(dc);
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; i += 2) TextOutA(dc, m_x + m_cellWidth * i, m_y, text + i, std::min(2, length - i));
    DeleteFont(dc);
    return 1;
}

int CFontDraw::DrawTextDcAa(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        if (4 * cw + 16 > kWorkWidth || 2 * ch + 16 > kWorkHeight) return;
        RenderToCanvas(c, cw, ch, true);
        uint8_t* canvas = m_work[0].bits;
        uint8_t* back = m_work[2].bits;
        uint8_t* result = m_work[1].bits;
        BitBlt(m_work[2].dc, 0, 0, 4 * cw + 8, 2 * ch + 8, target, x - 4, m_y - 4, SRCCOPY);
        auto ink = [&](int px, int py) { return static_cast<int>(Ink(canvas, px, py)); };
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < 2 * cw; ++i) {
                const int cover = Coverage(ink, 8 + 2 * i, 8 + 2 * j);
                const uint8_t* b = At(back, 4 + i, 4 + j);
                Put(At(result, i, j), (b[2] * (8 - cover) + m_red * cover) >> 3, (b[1] * (8 - cover) + m_green * cover) >> 3,
                    (b[0] * (8 - cover) + m_blue * cover) >> 3);
            }
        BitBlt(target, x, m_y, 2 * cw, ch, m_work[1].dc, 0, 0, SRCCOPY);
    });
}

int CFontDraw::DrawTextDcEdge(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        if (2 * cw + 8 > kWorkWidth || ch + 16 > kWorkHeight) return;
        RenderToCanvas(c, cw, ch, false);
        uint8_t* canvas = m_work[0].bits;
        uint8_t* back = m_work[2].bits;
        uint8_t* result = m_work[1].bits;
        BitBlt(m_work[2].dc, 0, 0, 2 * cw + 8, ch + 8, target, x - 4, m_y - 4, SRCCOPY);
        for (int j = 1; j < ch + 7; ++j)
            for (int i = 1; i < 2 * cw + 7; ++i) {
                uint8_t* out = At(result, i, j);
                if (Ink(canvas, i, j)) {
                    Put(out, m_red, m_green, m_blue);
                    continue;
                }
                bool ring = false;
                for (int v = -1; v <= 1 && !ring; ++v)
                    for (int u = -1; u <= 1 && !ring; ++u) ring = (u || v) && Ink(canvas, i + u, j + v);
                if (ring)
                    Put(out, 0, 0, 0);
                else
                    std::memcpy(out, At(back, i, j), 3);
            }
        BitBlt(target, x - 3, m_y - 3, 2 * cw + 6, ch + 6, m_work[1].dc, 1, 1, SRCCOPY);
    });
}

int CFontDraw::DrawTextDcAaEdge(HDC dc, const char* text) {
    return DrawTextDcEach(dc, text, [this](HDC target, const char* c, int x) {
        const int cw = m_cellWidth, ch = m_cellHeight;
        if (8 * cw + 16 > kWorkWidth || 4 * ch + 16 > kWorkHeight) return;
        RenderToCanvas(c, cw, ch, true);
        uint8_t* canvas = m_work[0].bits;
        uint8_t* back = m_work[2].bits;
        uint8_t* big = m_work[3].bits;
        const int bw = 4 * cw + 8, bh = 2 * ch + 8;
        BitBlt(m_work[2].dc, 0, 0, bw, bh, target, x - 4, m_y - 4, SRCCOPY);
        for (int v = 0; v < 2 * bh; ++v)
            for (int u = 0; u < 2 * bw; ++u) std::memcpy(At(big, u, v), At(back, u / 2, v / 2), 3);
        for (int j = 4; j < 4 * ch + 4; ++j)
            for (int i = 4; i < 8 * cw + 4; ++i) {
                uint8_t* out = At(big, i, j);
                if (Ink(canvas, i, j))
                    Put(out, m_red, m_green, m_blue);
                else if (Ink(canvas, i, j - 1) || Ink(canvas, i, j + 1) || Ink(canvas, i - 1, j) || Ink(canvas, i + 1, j))
                    Put(out, 128, 128, 128);
                else if (Ink(canvas, i, j - 2) || Ink(canvas, i, j + 2) || Ink(canvas, i - 2, j) || Ink(canvas, i + 2, j))
                    Put(out, 0, 0, 0);
            }
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < 2 * cw; ++i) {
                const uint8_t* a = At(big, 8 + 2 * i, 8 + 2 * j);
                const uint8_t* b = At(big, 8 + 2 * i, 9 + 2 * j);
                uint8_t* out = At(big, 4 + i, 4 + j);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((a[k] + a[k + 3] + b[k] + b[k + 3]) >> 2);
            }
        BitBlt(target, x, m_y, 2 * cw, ch, m_work[3].dc, 4, 4, SRCCOPY);
    });
}
