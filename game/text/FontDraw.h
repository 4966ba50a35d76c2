// The text renderer: one Shift-JIS character at a time through a GDI font into a 24-bit canvas,
// then into a drawable surface (colour and alpha) or a device context in one of four looks
// (0 plain, 2 anti-aliased, 3 outlined, 4 both; 1, 5 and 6 draw nothing).
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "game/text/GlyphLooks.h"
#include "platform/Gdi.h"

class CFontDraw {
public:
    static constexpr int kWorkWidth = 640;
    static constexpr int kWorkHeight = 480;

    CFontDraw() = default;
    virtual ~CFontDraw();
    CFontDraw(const CFontDraw&) = delete;
    CFontDraw& operator=(const CFontDraw&) = delete;

    // Work images, their DCs and the work surface, and the defaults. Drawing calls draw nothing
    // when any of them could not be made.
    int Init();
    int SetColor(int red, int green, int blue);
    int SetSize(int width, int height);
    int SetPos(int x, int y);
    int SetWeight(int level);
    int SetMode(int look);
    int SetFaceName(const char* name);
    int DrawText(CDirectDrawSurface* target, const char* text);
    int DrawTextDC(HDC dc, const char* text);
    // Renders the glyphs DrawText would draw `text` with in the current look, size, weight and
    // face, ahead and together (new ones on several threads); draws nothing.
    int RenderAhead(const char* text);
    int SelectFont(HDC dc);

    // The glyph routines, one character each, at (x, y).
    int DrawGlyph555(CDirectDrawSurface* s, const char* c);
    int DrawGlyph565(CDirectDrawSurface* s, const char* c);
    int DrawGlyph888(CDirectDrawSurface* s, const char* c);
    int DrawGlyph8888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAa555(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAa565(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAa888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAa8888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAaDib(CDirectDrawSurface* s, const char* c);
    int DrawGlyphEdge555(CDirectDrawSurface* s, const char* c);
    int DrawGlyphEdge565(CDirectDrawSurface* s, const char* c);
    int DrawGlyphEdge888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphEdge8888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAaEdge555(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAaEdge565(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAaEdge888(CDirectDrawSurface* s, const char* c);
    int DrawGlyphAaEdge8888(CDirectDrawSurface* s, const char* c);

    int DrawTextDcPlain(HDC dc, const char* text);
    int DrawTextDcAa(HDC dc, const char* text);
    int DrawTextDcEdge(HDC dc, const char* text);
    int DrawTextDcAaEdge(HDC dc, const char* text);

    const char* GetFaceName() const { return m_face; }
    int GetWeight() const { return m_weight; }
    int GetRed() const { return m_red; }
    int GetGreen() const { return m_green; }
    int GetBlue() const { return m_blue; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetMode() const { return m_mode; }
    uint8_t* GetCanvas() const { return m_work[0].bits; }

private:
    struct WorkImage {
        HBITMAP bitmap = nullptr;
        HDC dc = nullptr;
        HGDIOBJ kept = nullptr;
        uint8_t* bits = nullptr;
    };
    using Look = void (*)(const GlyphTarget&, const GlyphJob&);

    bool Ready() const;
    // The common frame of every glyph routine around the look's pixel work.
    int DrawGlyph(CDirectDrawSurface* target, const char* c, Look look, bool doubled, bool outlined);
    // Renders one character into the canvas at (origin, origin) in (1, 1, 1), with a cell of the
    // given size, after clearing the canvas block the looks read.
    void RenderToCanvas(const char* c, int cw, int ch, bool doubled);
    void DeleteFont(HDC dc);
    // Each character of a DC look in turn; the next moves right by the width the target
    // measures for the one before.
    template <class Each>
    int DrawTextDcEach(HDC dc, const char* text, Each each) {
        if (!Ready() || !dc || !text) return 1;
        int x = m_x;
        for (const char* p = text; *p;) {
            const int n = (static_cast<unsigned char>(*p) >= 0x81 && static_cast<unsigned char>(*p) <= 0x9F) ||
                                  (static_cast<unsigned char>(*p) >= 0xE0 && static_cast<unsigned char>(*p) <= 0xFC)
                              ? (p[1] ? 2 : 1)
                              : 1;
            char c[3] = {p[0], n == 2 ? p[1] : '\0', '\0'};
            each(dc, c, x);
            SIZE size{};
            GetTextExtentPoint32A(dc, c, n, &size);
            x += size.cx;
            p += n;
        }
        return 1;
    }

    // What the canvas holds since the last RenderToCanvas: the shadow and the character over it
    // render the same glyph twice.
    struct CanvasKey {
        char c[8];
        int cw, ch, weight, escapement;
        bool doubled;
        char face[260];
        bool operator==(const CanvasKey&) const = default;
    };

    CDirectDrawSurface m_workSurface;
    WorkImage m_work[4];
    CanvasKey m_canvasKey{};
    bool m_canvasKnown = false;
    uint64_t m_canvasDrawing = 0;  // GlyphJob::canvasDrawing
    HFONT m_font = nullptr;
    HGDIOBJ m_previousFont = nullptr;
    char m_face[260] = {};
    int32_t m_weight = 400;
    int32_t m_escapement = 0;
    int32_t m_red = 255, m_green = 255, m_blue = 255;
    int32_t m_x = 0, m_y = 0;
    int32_t m_cellWidth = 20, m_cellHeight = 20;
    int32_t m_mode = 0;
};
