// Fonts as GDI objects, and the text calls drawn with them.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Display.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Objects.h"

namespace nuv::gdi {
namespace {

// Also the cell height given to any LOGFONTA whose lfHeight is 0.
constexpr int kStockCell = 16;
constexpr int FC_DEMIBOLD = 180;  // fontconfig's weight scale

uintptr_t IdOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// Looks the face up once per name and weight: fonts are made and freed around every character.
bool MakeFont(const LOGFONTA& lf, Font* out) {
    // Every caller reaches this static map with the table's lock held, which is its only
    // protection. The key keeps just the bold flag, so weights 100 and 500 share one entry. A
    // failed match is not stored and is looked up again on the next request.
    static std::map<std::pair<std::string, bool>, FaceLocation> matched;
    // A face name may fill the whole array without a terminator, so the length is bounded by
    // LF_FACESIZE.
    const std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    const bool bold = lf.lfWeight >= 600;
    auto key = std::make_pair(name, bold);
    auto it = matched.find(key);
    if (it == matched.end()) {
        FaceLocation where;
        if (!MatchFace(Cp932ToUtf8(name), bold ? 700 : 400, &where)) return false;
        it = matched.emplace(key, where).first;
    }
    std::shared_ptr<FontFace> face = FontFace::Open(it->second);
    if (!face) return false;
    out->face = face;
    // Bold strokes are added only when the matched face lacks them: a request for 700 answered by
    // a face of weight 80 is emboldened, one answered by weight 200 is drawn as it is.
    out->embolden = bold && (it->second.synthetic || it->second.weight < FC_DEMIBOLD);
    // GDI gives the sign a meaning: a positive height is the whole cell, a negative one the em. So
    // 24 is used directly, while -24 goes through CellForEm(24) and the cell follows from the
    // face.
    if (lf.lfHeight > 0)
        out->cellHeight = lf.lfHeight;
    else if (lf.lfHeight < 0)
        out->cellHeight = face->CellForEm(-lf.lfHeight);
    else
        out->cellHeight = kStockCell;
    return true;
}

// The pointer leads into the map, so it holds only while the caller keeps the lock and the DC is
// not erased. Adding other DCs does not move it.
DeviceContext* DcOf(Objects& t, HDC dc) {
    auto it = t.dcs.find(IdOf(dc));
    return it == t.dcs.end() ? nullptr : &it->second;
}

// Calls `each` with every character's glyph and pen x.
template <typename Each>
void ForEachGlyph(const Font& font, const char* text, int count, Each each) {
    int pen = 0;
    const size_t length = static_cast<size_t>(std::max(count, 0));
    for (size_t at = 0; at < length;) {
        const size_t n = nuv::CharLength(text, at, length);
        const Glyph& g = font.face->Render(font.cellHeight, font.embolden, CodePointOf(text + at, static_cast<int>(n)));
        // The callback gets the pen before this glyph's advance is added: advances of 8, 16 and 8
        // give pens 0, 8 and 24.
        each(g, pen);
        pen += g.advance;
        at += n;
    }
}

// The glyph's ink rows r0..r1-1, columns c0..c1-1, in the raw colour with its top-left at (gx, gy).
template <PixelFormat F>
void DrawInk(const PixelBuffer& image, const Glyph& g, int gx, int gy, int c0, int c1, int r0, int r1, uint32_t raw) {
    constexpr int kBytes = BytesPerPixel(F);
    for (const Glyph::Run& run : g.runs) {
        if (run.row < r0 || run.row >= r1) continue;
        // Both ends are exclusive. A run from 2 to 10 with c0 4 and c1 8 draws columns 4 to 7.
        const int from = std::max(run.from, c0), to = std::min(run.to, c1);
        if (from >= to) continue;
        uint8_t* p = image.At(gx + from, gy + run.row);
        for (int col = from; col < to; ++col, p += kBytes) StoreRaw(F, p, raw);
    }
}

}  // namespace

uintptr_t StockFontId(Objects& t) {
    // Ids start above 0, so 0 means not made yet. The id is kept even when no face was found, so
    // the search is not repeated; FontOf then reports the faceless font as null.
    if (!t.stockFont) {
        LOGFONTA lf{};
        lf.lfHeight = kStockCell;
        Font font;
        MakeFont(lf, &font);  // without any Japanese face the stock font draws nothing
        t.stockFont = t.nextId++;
        t.fonts[t.stockFont] = font;
    }
    return t.stockFont;
}

// Null covers both an unknown DC and a font without a face. The result points into the table and
// is valid only under its lock.
const Font* FontOf(Objects& t, HDC dc) {
    DeviceContext* d = DcOf(t, dc);
    if (!d) return nullptr;
    auto it = t.fonts.find(d->font ? d->font : StockFontId(t));
    return it == t.fonts.end() || !it->second.face ? nullptr : &it->second;
}

}  // namespace nuv::gdi

using namespace nuv::gdi;

// The new font starts with no selections and lives until DeleteObject. Matching happens under the
// lock because MakeFont's cache depends on it.
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    Font font;
    if (!MakeFont(*lf, &font)) return nullptr;
    uintptr_t id = t.nextId++;
    t.fonts[id] = font;
    return reinterpret_cast<HFONT>(id);
}

// The colour stays in COLORREF order, 0x00BBGGRR, with the top byte dropped; TextOutA reorders it
// when drawing. The previous colour is returned so a caller can put it back.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    DeviceContext* d = DcOf(t, hdc);
    if (!d) return CLR_INVALID;
    return std::exchange(d->textColor, color & 0xFFFFFF);
}

// Returns the previous mode, or 0 for an unknown DC or mode; neither valid mode is 0, so failure
// can be told apart.
int SetBkMode(HDC hdc, int mode) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    DeviceContext* d = DcOf(t, hdc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(d->bkMode, mode);
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    PixelBuffer image;
    DeviceContext* d = DcOf(t, hdc);
    if (!d || !ImageOf(t, hdc, &image)) return FALSE;
    const Font* font = FontOf(t, hdc);
    // Having nothing to draw counts as success; only a missing DC or image fails the call.
    if (!font || !text || count <= 0) return TRUE;
    const COLORREF c = d->textColor;
    // Red and blue change places, since COLORREF keeps red in the low byte. Pure red 0x0000FF
    // becomes 0xFF0000, which an Rgb565 image stores as 0xF800.
    const uint32_t raw = RgbToRaw(image.format, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    // `y` is the top of the cell, and glyphs hang from the baseline. With y 10, an ascent of 14
    // and a glyph top of 12, the baseline is 24 and the ink starts at row 12.
    const int baseline = y + font->face->Ascent(font->cellHeight);
    int right = x;
    ForEachGlyph(*font, text, count, [&](const Glyph& g, int pen) {
        const int gx = x + pen + g.left, gy = baseline - g.top;
        // The visible part in the glyph's own coordinates. At gx -3 the first three columns are
        // cut; at gx 630 in a 640-wide image only columns 0 to 9 remain. A glyph wholly outside
        // gets an empty range, which DrawInk skips.
        const int c0 = std::max(0, -gx), c1 = std::min(g.width, image.width - gx);
        const int r0 = std::max(0, -gy), r1 = std::min(g.height, image.height - gy);
        // The format is chosen once a glyph: the text renderer draws every character this way.
        switch (image.format) {
        case PixelFormat::Bgr888: DrawInk<PixelFormat::Bgr888>(image, g, gx, gy, c0, c1, r0, r1, raw); break;
        case PixelFormat::Bgrx8888: DrawInk<PixelFormat::Bgrx8888>(image, g, gx, gy, c0, c1, r0, r1, raw); break;
        case PixelFormat::Rgb555: DrawInk<PixelFormat::Rgb555>(image, g, gx, gy, c0, c1, r0, r1, raw); break;
        case PixelFormat::Rgb565: DrawInk<PixelFormat::Rgb565>(image, g, gx, gy, c0, c1, r0, r1, raw); break;
        }
        right = x + pen + g.advance;
    });
    // Memory DCs have no window and need no presenting. The rectangle spans the pen advances and
    // the full cell height, and is passed on unclipped once the pixels are written.
    if (HWND window = WindowOf(t, hdc))
        nuv::PresentWindowImage(window, RECT{x, y, right, y + font->cellHeight});
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    const Font* font = FontOf(t, hdc);
    if (!font || !size || (!text && count > 0)) return FALSE;
    int width = 0;
    // Null text gets this far only with a count of 0 or less, and measures as width 0 with the
    // normal cell height.
    if (text) ForEachGlyph(*font, text, count, [&](const Glyph& g, int) { width += g.advance; });
    *size = SIZE{width, font->cellHeight};
    return TRUE;
}

// Splits the text as ForEachGlyph does and passes the same cell height and emboldening that
// drawing will ask for. Repeated characters stay in the list.
BOOL nuv::RenderGlyphsAhead(HDC hdc, const char* text, int count) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    const Font* font = FontOf(t, hdc);
    if (!font || (!text && count > 0)) return FALSE;
    std::vector<uint32_t> points;
    const size_t length = static_cast<size_t>(std::max(count, 0));
    for (size_t at = 0; at < length;) {
        const size_t n = nuv::CharLength(text, at, length);
        points.push_back(CodePointOf(text + at, static_cast<int>(n)));
        at += n;
    }
    font->face->RenderAhead(font->cellHeight, font->embolden, points);
    return TRUE;
}

// The table's lock is not held here, so the callback may itself call GDI functions. The result is
// the callback's last answer, or 1 when there was no name to report.
int EnumFontFamiliesA(HDC, const char* family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!proc) return 0;
    std::vector<std::string> names;
    if (family) {
        FaceLocation where;
        // The name reported is the one asked for, not the family matched. MatchFace falls back to
        // the best Japanese face, so an uninstalled name is still reported when such a face
        // exists.
        if (MatchFace(nuv::Cp932ToUtf8(family), 400, &where)) names.emplace_back(family);
    } else {
        names = {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック"};
        for (const std::string& utf8 : JapaneseFamilies()) {
            std::string name = nuv::Utf8ToCp932(utf8);
            // A name must leave room for its terminator in lfFaceName, must hold no '?' after
            // conversion, and must not repeat one already listed.
            if (name.size() < LF_FACESIZE && name.find('?') == std::string::npos &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    int result = 1;
    for (const std::string& name : names) {
        LOGFONTA lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        // The structure is zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
        // terminated even when a long one is cut.
        std::memcpy(lf.lfFaceName, name.data(), std::min<size_t>(name.size(), LF_FACESIZE - 1));
        TEXTMETRICA tm{};
        tm.tmHeight = 16;
        tm.tmWeight = FW_NORMAL;
        tm.tmCharSet = SHIFTJIS_CHARSET;
        result = proc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
        if (!result) break;
    }
    return result;
}
