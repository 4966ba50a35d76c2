/*
 * Keeps the text state (position, cell, colour, weight, face, look) and the GDI work images, and
 * draws strings onto surfaces with them. Init has to run first, since the glyph routines draw
 * nothing until the images exist. DrawText picks one glyph routine from the look and the display's
 * pixel format, splits the string into Shift-JIS characters and hands each to the routine through
 * m_x and m_y. SelectFont and DeleteFont bracket text output on a DC and share m_font and
 * m_previousFont, so they must be called in pairs and not nested.
 */
#include "game/text/FontDraw.h"

#include <algorithm>
#include <cstring>

#include "engine/display/DirectDrawManager.h"
#include "engine/math/Saturate.h"
#include "platform/Cp932.h"

namespace {

constexpr uint32_t kWorkSurfaceCaps = 0x800;  // system memory
// Sizes the stack arrays of DrawText; characters past the 1024th are not drawn.
constexpr int kMaxCharacters = 1024;

int Clamp255(int v) { return std::clamp(v, 0, 255); }

}  // namespace

CFontDraw::~CFontDraw() {
    m_workSurface.Release();
    for (WorkImage& w : m_work) {
        if (w.dc) {
            // GDI does not delete a bitmap that is still selected into a DC, so the DC's first one
            // goes back before either is deleted.
            SelectObject(w.dc, w.kept);
            DeleteDC(w.dc);
        }
        if (w.bitmap) DeleteObject(w.bitmap);
    }
    if (m_font) DeleteObject(m_font);
}

int CFontDraw::Init() {
    nuv::StartLoadingFonts();
    BITMAPINFO info{};
    // The negative height makes the rows run top-down, so row 0 starts at bits; a row of 640
    // pixels takes 1920 bytes.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWorkWidth, -kWorkHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    for (WorkImage& w : m_work) {
        if (w.bitmap) continue;
        void* bits = nullptr;
        w.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        w.bits = static_cast<uint8_t*>(bits);
        if (!w.bitmap) continue;
        w.dc = CreateCompatibleDC(nullptr);
        if (w.dc) w.kept = SelectObject(w.dc, w.bitmap);
    }
    if (!m_workSurface.GetBits() && !m_workSurface.GetSurface()) m_workSurface.Create(kWorkWidth, kWorkHeight, kWorkSurfaceCaps);
    std::strcpy(m_face, "ＭＳ ゴシック");
    m_red = m_green = m_blue = 255;
    m_weight = 400;
    m_cellWidth = m_cellHeight = 20;
    m_x = m_y = 0;
    m_escapement = 0;
    m_mode = 0;
    return 1;
}

bool CFontDraw::Ready() const {
    for (const WorkImage& w : m_work)
        if (!w.dc || !w.bits) return false;
    return true;
}

int CFontDraw::SetColor(int red, int green, int blue) {
    m_red = Clamp255(red);
    m_green = Clamp255(green);
    m_blue = Clamp255(blue);
    return 1;
}

int CFontDraw::SetSize(int width, int height) {
    // A cell from a damaged script may be any size. This bound lies far past the 640 x 480 work
    // images, where a glyph shows only as a clipped piece, and keeps the looks' 8 x cell + 16 in
    // range.
    constexpr int kMaxCell = 1 << 20;
    m_cellWidth = std::clamp(width, 0, kMaxCell);
    m_cellHeight = std::clamp(height, 0, kMaxCell);
    return 1;
}

int CFontDraw::SetPos(int x, int y) {
    m_x = x;
    m_y = y;
    return 1;
}

int CFontDraw::SetWeight(int level) {
    // Level 4 gives 400 and 12 gives 1000; a negative level gives 0, which leaves the weight to
    // GDI.
    m_weight = level < 0 ? 0 : std::min(level, 10) * 100;
    return 1;
}

int CFontDraw::SetMode(int look) {
    m_mode = std::clamp(look, 0, 6);
    return 1;
}

int CFontDraw::SetFaceName(const char* name) {
    // strncpy fills the rest of the array with zeros. RenderToCanvas compares all 260 bytes, so
    // leftovers of a longer name would make equal faces look different.
    std::strncpy(m_face, name ? name : "", sizeof m_face - 1);
    m_face[sizeof m_face - 1] = '\0';
    return 1;
}

int CFontDraw::SelectFont(HDC dc) {
    LOGFONTA lf{};
    // lfWidth stays 0, so GDI derives the glyph widths from the height; m_cellWidth only spaces
    // and clips. A height of 0 selects GDI's default height.
    lf.lfHeight = m_cellHeight;
    lf.lfEscapement = m_escapement;
    lf.lfWeight = m_weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfClipPrecision = 0x90;
    std::memcpy(lf.lfFaceName, m_face, nuv::CutToCharBoundary(m_face, LF_FACESIZE - 1));
    m_font = CreateFontIndirectA(&lf);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(static_cast<BYTE>(m_red), static_cast<BYTE>(m_green), static_cast<BYTE>(m_blue)));
    if (m_font) m_previousFont = SelectObject(dc, m_font);
    return 1;
}

void CFontDraw::DeleteFont(HDC dc) {
    // The font must leave the DC before it is deleted. Clearing both handles afterwards keeps the
    // destructor from deleting it again.
    if (m_previousFont) SelectObject(dc, m_previousFont);
    if (m_font) DeleteObject(m_font);
    m_font = nullptr;
    m_previousFont = nullptr;
}

int CFontDraw::DrawText(CDirectDrawSurface* target, const char* text) {
    if (!target || !text) return 1;
    using Routine = int (CFontDraw::*)(CDirectDrawSurface*, const char*);
    // Columns: 555, 565, 888, 8888, DIB.
    static const Routine kRoutines[5][5] = {
        {&CFontDraw::DrawGlyph555, &CFontDraw::DrawGlyph565, &CFontDraw::DrawGlyph888, &CFontDraw::DrawGlyph8888,
         &CFontDraw::DrawGlyph888},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {&CFontDraw::DrawGlyphAa555, &CFontDraw::DrawGlyphAa565, &CFontDraw::DrawGlyphAa888,
         &CFontDraw::DrawGlyphAa8888, &CFontDraw::DrawGlyphAaDib},
        {&CFontDraw::DrawGlyphEdge555, &CFontDraw::DrawGlyphEdge565, &CFontDraw::DrawGlyphEdge888,
         &CFontDraw::DrawGlyphEdge8888, &CFontDraw::DrawGlyphEdge888},
        {&CFontDraw::DrawGlyphAaEdge555, &CFontDraw::DrawGlyphAaEdge565, &CFontDraw::DrawGlyphAaEdge888,
         &CFontDraw::DrawGlyphAaEdge8888, &CFontDraw::DrawGlyphAaEdge888},
    };
    int column;
    switch (GetDirectDrawManager()->GetPixelFormat()) {
    case 555: column = 0; break;
    case 565: column = 1; break;
    case 888: column = 2; break;
    case 8888: column = 3; break;
    case 0: column = 4; break;
    default: return 1;
    }
    // SetMode lets 5 and 6 through but the table has five rows, so the bound is tested before the
    // index.
    if (m_mode > 4 || !kRoutines[m_mode][column]) return 1;
    const Routine routine = kRoutines[m_mode][column];

    const int x = m_x, y = m_y, red = m_red, green = m_green, blue = m_blue;
    int xs[kMaxCharacters];
    char chars[kMaxCharacters][3];
    int count = 0;
    // In 64 bits, because up to 1023 steps of a large cell can run past the int range; such
    // positions are then held at its end.
    int64_t at = x;
    // A lead byte just before the NUL stands alone: the scan never passes the terminator.
    for (const char* p = text; *p && count < kMaxCharacters; ++count) {
        const int n = nuv::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
        xs[count] = SaturateToInt32(at);
        chars[count][0] = p[0];
        chars[count][1] = n == 2 ? p[1] : '\0';
        chars[count][2] = '\0';
        // With x = 100 and a cell width of 20, a two-byte character at 100 puts the next at 120,
        // and a one-byte character there puts the one after at 130.
        at += n == 2 ? m_cellWidth : m_cellWidth >> 1;
        p += n;
    }
    for (int k = 0; k < count; ++k) {
        m_x = xs[k];
        m_y = y;
        (this->*routine)(target, chars[k]);
    }
    m_x = x;
    m_y = y;
    SetColor(red, green, blue);
    return 1;
}
