// The common frame of the sixteen glyph routines around the looks of GlyphLooks.h.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "game/text/FontDraw.h"

// SelectFont reads colour and size from the members, so they are swapped for the drawing and
// restored at the end. The colour is not part of the key, because the canvas is drawn in (1, 1, 1)
// whatever the text colour.
void CFontDraw::RenderToCanvas(const char* c, int cw, int ch, bool doubled) {
    // Zeroed first, since the comparison covers all of c, including the bytes after a short
    // character.
    CanvasKey key{};
    const size_t length = std::strlen(c);
    // Text of 8 bytes or more does not fit the key; it is drawn each time and leaves the canvas
    // marked unknown.
    const bool keyed = length < sizeof key.c;
    if (keyed) {
        std::memcpy(key.c, c, length);
        key.cw = cw;
        key.ch = ch;
        key.weight = m_weight;
        key.escapement = m_escapement;
        key.doubled = doubled;
        std::memcpy(key.face, m_face, sizeof key.face);
        // The same character, cell, weight and face: the canvas is already as it would be drawn.
        if (m_canvasKnown && key == m_canvasKey) return;
    }
    const int red = m_red, green = m_green, blue = m_blue, width = m_cellWidth, height = m_cellHeight;
    m_red = m_green = m_blue = 1;
    if (doubled) {
        m_cellWidth = 2 * cw;
        m_cellHeight = 2 * ch;
    }
    WorkImage& canvas = m_work[0];
    SelectFont(canvas.dc);
    const int origin = doubled ? 8 : 4;
    // A 20 x 20 cell clears 96 x 56 pixels doubled and 48 x 28 plain. Older ink outside this block
    // stays, so a look must not read beyond it.
    const int columns = std::min(doubled ? 4 * cw + 16 : 2 * cw + 8, kWorkWidth);
    const int rows = std::min(doubled ? 2 * ch + 16 : ch + 8, kWorkHeight);
    for (int r = 0; r < rows; ++r) std::memset(canvas.bits + r * GlyphJob::kCanvasStride, 0, static_cast<size_t>(columns) * 3);
    TextOutA(canvas.dc, origin, origin, c, static_cast<int>(length));
    DeleteFont(canvas.dc);
    m_canvasKey = key;
    m_canvasKnown = keyed;
    static std::atomic<uint64_t> drawings{0};
    // One counter serves all renderers, so no two drawings share a number, even from different
    // canvases. InkMap reuses its map while the number stays the same and takes 0 as unknown;
    // counting starts at 1. The early return above keeps the number, which lets a shadow and its
    // character share one map.
    m_canvasDrawing = ++drawings;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_cellWidth = width;
    m_cellHeight = height;
}

int CFontDraw::RenderAhead(const char* text) {
    // The looks other than the plain one render the glyph at twice the cell (RenderToCanvas).
    if (!Ready() || !text || m_mode == 1 || m_mode > 4) return 1;
    const int height = m_cellHeight;
    // Only the height is doubled, as the font takes nothing from the cell width: a cell of 20
    // needs glyphs of height 40, the font RenderToCanvas will ask for. The canvas key is left
    // alone, which holds only while the call below draws nothing into the canvas.
    if (m_mode != 0) m_cellHeight = 2 * height;
    WorkImage& canvas = m_work[0];
    SelectFont(canvas.dc);
    nuv::RenderGlyphsAhead(canvas.dc, text, static_cast<int>(std::strlen(text)));
    DeleteFont(canvas.dc);
    m_cellHeight = height;
    return 1;
}

// Locks the target, then the work surface if the look is outlined, and renders before the look
// runs. Each early return gives back the locks taken so far.
int CFontDraw::DrawGlyph(CDirectDrawSurface* target, const char* c, Look look, bool doubled, bool outlined) {
    if (!Ready() || !target || !c) return 1;
    uint8_t* pixels = target->Lock();
    uint8_t* alpha = target->GetAlphaPlane()->GetData();
    if (!pixels || !alpha) {
        if (pixels) target->Unlock();
        return 1;  // a target that cannot be locked is left alone
    }
    // The alpha plane has no pitch of its own: the looks step through it by the target's width,
    // one byte a pixel.
    GlyphTarget t{pixels, target->GetPitch(), alpha, target->GetWidth(), target->GetHeight()};
    GlyphJob job;
    job.canvas = m_work[0].bits;
    job.x = m_x;
    job.y = m_y;
    job.cw = m_cellWidth;
    job.ch = m_cellHeight;
    job.colour = {m_red, m_green, m_blue};
    uint8_t* work = nullptr;
    if (outlined) {
        work = m_workSurface.Lock();
        if (!work) {
            target->Unlock();
            return 1;
        }
        job.work = work;
        job.workPitch = m_workSurface.GetPitch();
    }
    RenderToCanvas(c, m_cellWidth, m_cellHeight, doubled);
    // Read after RenderToCanvas, which may have given the canvas a new number; an older one would
    // let InkMap return the map of the previous glyph.
    job.canvasDrawing = m_canvasDrawing;
    look(t, job);
    if (work) m_workSurface.Unlock();
    target->Unlock();
    return 1;
}

// The plain look reads the canvas one to one from (4, 4), so its glyph is not doubled; the other
// looks read from (8, 8) and bring 2 x 2 canvas pixels down to one.
int CFontDraw::DrawGlyph555(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawPlainLook<Pixel555>, false, false); }
int CFontDraw::DrawGlyph565(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawPlainLook<Pixel565>, false, false); }
int CFontDraw::DrawGlyph888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawPlainLook<Pixel888>, false, false); }
int CFontDraw::DrawGlyph8888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawPlainLook<Pixel8888>, false, false); }
int CFontDraw::DrawGlyphAa555(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaLook<Pixel555, false>, true, false); }
int CFontDraw::DrawGlyphAa565(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaLook<Pixel565, false>, true, false); }
int CFontDraw::DrawGlyphAa888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaLook<Pixel888, false>, true, false); }
int CFontDraw::DrawGlyphAa8888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaLook<Pixel8888, false>, true, false); }
// Same pixel layout as 888 but a steeper alpha curve: a coverage of 4 out of 8 gives (4 x 255) >>
// 3 = 127 here and (12 x 255) >> 4 = 191 in the other formats.
int CFontDraw::DrawGlyphAaDib(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaLook<Pixel888, true>, true, false); }
// The outline is built at double size in the work surface and averaged down, so both outlined
// looks draw nothing when that surface cannot be locked. This one writes alpha 255 wherever a mark
// is set.
int CFontDraw::DrawGlyphEdge555(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawEdgeLook<Pixel555>, true, true); }
int CFontDraw::DrawGlyphEdge565(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawEdgeLook<Pixel565>, true, true); }
int CFontDraw::DrawGlyphEdge888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawEdgeLook<Pixel888>, true, true); }
int CFontDraw::DrawGlyphEdge8888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawEdgeLook<Pixel8888>, true, true); }
// Takes its alpha from the coverage of the marks, so the outer rim blends with the target instead
// of replacing it.
int CFontDraw::DrawGlyphAaEdge555(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaEdgeLook<Pixel555>, true, true); }
int CFontDraw::DrawGlyphAaEdge565(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaEdgeLook<Pixel565>, true, true); }
int CFontDraw::DrawGlyphAaEdge888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaEdgeLook<Pixel888>, true, true); }
int CFontDraw::DrawGlyphAaEdge8888(CDirectDrawSurface* s, const char* c) { return DrawGlyph(s, c, &DrawAaEdgeLook<Pixel8888>, true, true); }
