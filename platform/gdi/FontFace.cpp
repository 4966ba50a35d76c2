/*
 * Opens FreeType faces, sizes them by cell height and turns glyphs into runs of ink kept in a
 * cache per face. Render fills the cache one glyph at a time, while RenderAhead fills it in bulk
 * on worker threads and falls back to Render. Both go through SizeFace and then RenderGlyph, which
 * expects a face already sized. The caches have no lock of their own and rely on the one the
 * callers hold; a separate lock covers making and freeing faces, which workers also do.
 */
#include "platform/gdi/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <string_view>

#include "platform/Cp932.h"
#include "platform/gdi/GlyphWorkers.h"

namespace nuv::gdi {
namespace {

constexpr size_t kMaxGlyphs = 16384;  // then the cache starts again
// Rendering ahead: fewer new glyphs than this are rendered on the calling thread alone.
constexpr size_t kFewGlyphs = 8;
constexpr unsigned kMaxThreads = 4;

// Started on first use. If FreeType fails to start, the null is kept and NewFace returns null from
// then on.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// FreeType lets faces of one library work on several threads at once, but not be made or freed
// at the same time.
std::mutex& FacesLock() {
    static std::mutex lock;
    return lock;
}

void* NewFace(const std::string& file, int index) {
    std::lock_guard guard(FacesLock());
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), file.c_str(), index, &face) != 0) return nullptr;
    return face;
}

GlyphWorkers& Workers() {
    // The processor count may be reported as 0, so it is raised to 1, then capped, and one is
    // taken off for the calling thread: 8 processors give 3 workers, 1 gives none.
    static GlyphWorkers workers(std::min(std::max(std::thread::hardware_concurrency(), 1u), kMaxThreads) - 1);
    return workers;
}

FT_Face Face(const FontFace& f) { return static_cast<FT_Face>(f.face); }

// Decodes the first character only, and gives 0xFFFD for empty or cut-off text. The bytes E3 81 82
// give 0x3000 | 0x40 | 0x02 = 0x3042.
uint32_t DecodeUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.empty()) return 0xFFFD;
    if (p[0] < 0x80) return p[0];
    if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if ((p[0] & 0xF8) == 0xF0 && s.size() >= 4)
        return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 0xFFFD;
}

uint64_t KeyOf(int cellHeight, bool embolden, uint32_t codePoint) {
    // The code point fills the low 32 bits, the embolden flag bit 32 and the cell height the bits
    // above, so different glyphs cannot share a key.
    return (static_cast<uint64_t>(cellHeight) << 33) | (static_cast<uint64_t>(embolden) << 32) | codePoint;
}

// em = h x unitsPerEm / (winAscent + winDescent), in 26.6 pixels at 72 dpi.
FT_F26Dot6 EmOf(const FontFace& f, int cellHeight) {
    // A cell of 24 in a face with 1000 units per em and 1200 units of ascent plus descent gives 24
    // x 64 x 1000 / 1200 = 1280, an em of 20 pixels.
    return static_cast<FT_F26Dot6>(static_cast<int64_t>(cellHeight) * 64 * f.unitsPerEm / (f.winAscent + f.winDescent));
}

// Sizes the face for the cell unless it is sized so; false when FreeType refuses the size.
bool SizeFace(FT_Face f, int* sizedFor, int cellHeight, FT_F26Dot6 em) {
    // The height is recorded only after FreeType accepts it, so a refused size is tried again next
    // time.
    if (*sizedFor == cellHeight) return true;
    if (FT_Set_Char_Size(f, 0, em > 0 ? em : 1, 72, 72) != 0) return false;
    *sizedFor = cellHeight;
    return true;
}

// The glyph of a sized face; left as it is where FreeType fails.
void RenderGlyph(FT_Face f, FT_F26Dot6 em, bool embolden, uint32_t codePoint, Glyph* out) {
    Glyph& g = *out;
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return;
    FT_GlyphSlot slot = f->glyph;
    FT_Pos extra = 0;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The outline thickens by 1/24 em, and the advance below grows by the same amount. For an
        // em of 16 pixels that is 1024 / 24 = 42, about two thirds of a pixel.
        extra = em / 24;
        FT_Outline_Embolden(&slot->outline, extra);
    }
    // Adding 32, half a pixel in 26.6, rounds to nearest: 544 (8.5 pixels) becomes 9. The advance
    // is set before rendering, so a glyph whose bitmap fails still moves the pen.
    g.advance = static_cast<int>((slot->advance.x + extra + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: column 10 is bit 5 of
    // byte 1.
    auto ink = [&](const unsigned char* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; };
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        for (int x = 0; x < g.width;) {
            if (!ink(row, x)) {
                ++x;
                continue;
            }
            // Ink in columns 2, 3, 4 and 7 gives the runs 2..5 and 7..8, each end exclusive.
            const int from = x;
            while (x < g.width && ink(row, x)) ++x;
            g.runs.push_back({y, from, x});
        }
    }
}

}  // namespace

uint32_t CodePointOf(const char* bytes, int length) {
    static std::unordered_map<uint32_t, uint32_t> known;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // The lead byte goes on top, so 82 A0 is looked up as 0x82A0. Conversion happens once per
    // character, and a failed one is remembered as 0xFFFD too.
    const uint32_t code = length == 2 ? (b[0] << 8) | b[1] : b[0];
    auto it = known.find(code);
    if (it != known.end()) return it->second;
    uint32_t cp = DecodeUtf8(Cp932ToUtf8(std::string_view(bytes, static_cast<size_t>(length))));
    known.emplace(code, cp);
    return cp;
}

FontFace::~FontFace() {
    // Worker faces are freed along with the main one, under the lock that FreeType needs for this.
    std::lock_guard guard(FacesLock());
    for (Helper& h : helpers)
        if (h.face) FT_Done_Face(static_cast<FT_Face>(h.face));
    if (face) FT_Done_Face(Face(*this));
}

std::shared_ptr<FontFace> FontFace::Open(const FaceLocation& where) {
    // The map holds a reference to each face, so an opened face outlives the fonts using it. A
    // failure is not stored, and the next call tries again.
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> opened;
    auto key = std::make_pair(where.file, where.index);
    if (auto it = opened.find(key); it != opened.end()) return it->second;
    std::shared_ptr<FontFace> f = Load(where);
    if (f) opened[key] = f;
    return f;
}

std::shared_ptr<FontFace> FontFace::Load(const FaceLocation& where) {
    FT_Face face = static_cast<FT_Face>(NewFace(where.file, where.index));
    if (!face) return nullptr;
    auto f = std::make_shared<FontFace>();
    f->file = where.file;
    f->index = where.index;
    f->face = face;
    // A face may report zero units per em, which CellForEm would divide by.
    f->unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The sum of ascent and descent is a divisor in EmOf and Ascent, so a pair is taken only if
    // its sum is positive; failing both, the defaults of the struct stay.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        f->winAscent = os2->usWinAscent;
        f->winDescent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        f->winAscent = face->ascender;
        // FreeType gives the descender as negative below the baseline, while winDescent is a
        // positive distance.
        f->winDescent = -face->descender;
    }
    return f;
}

int FontFace::Ascent(int cellHeight) const {
    return static_cast<int>(static_cast<int64_t>(cellHeight) * winAscent / (winAscent + winDescent));
}

int FontFace::CellForEm(int em) const {
    return static_cast<int>(static_cast<int64_t>(em) * (winAscent + winDescent) / unitsPerEm);
}

// The reference points into the cache and dies when the cache is cleared, so use it before
// rendering another glyph.
const Glyph& FontFace::Render(int cellHeight, bool embolden, uint32_t codePoint) {
    const uint64_t key = KeyOf(cellHeight, embolden, codePoint);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    // Clearing comes before the insertion, or it would drop the entry about to be returned.
    if (glyphs.size() >= kMaxGlyphs) glyphs.clear();
    // The entry exists before rendering, so a glyph that fails stays cached as a blank and is not
    // tried again.
    Glyph& g = glyphs[key];
    const FT_F26Dot6 em = EmOf(*this, cellHeight);
    if (SizeFace(Face(*this), &sizedFor, cellHeight, em) && em > 0) RenderGlyph(Face(*this), em, embolden, codePoint, &g);
    return g;
}

void FontFace::RenderAhead(int cellHeight, bool embolden, const std::vector<uint32_t>& codePoints) {
    std::vector<uint32_t> missing;
    for (uint32_t cp : codePoints)
        if (!glyphs.count(KeyOf(cellHeight, embolden, cp))) missing.push_back(cp);
    // Repeated characters are reduced to one, so no two workers render the same glyph.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    // A batch never exceeds what the cache holds; code points cut off here are rendered when
    // Render is asked for them.
    if (missing.size() > kMaxGlyphs) missing.resize(kMaxGlyphs);
    const FT_F26Dot6 em = EmOf(*this, cellHeight);
    if (em <= 0 || missing.size() < kFewGlyphs) {
        for (uint32_t cp : missing) Render(cellHeight, embolden, cp);
        return;
    }
    GlyphWorkers& workers = Workers();
    // The list grows before the threads start, because resizing it later would move the faces they
    // are using.
    if (helpers.size() < workers.Workers()) helpers.resize(workers.Workers());
    // Worker k renders with helper face k - 1, opened on its thread the first time; a glyph it
    // cannot render is left to this thread.
    std::vector<Glyph> made(missing.size());
    // Bytes rather than vector<bool>, whose packed bits would make threads write to the same byte.
    std::vector<char> rendered(missing.size(), 0);
    workers.Run(missing.size(), [&](size_t k, size_t i) {
        // Each k has a face and a recorded size of its own, since one FT_Face cannot be used by
        // two threads at once.
        void** f = k == 0 ? &face : &helpers[k - 1].face;
        int* sized = k == 0 ? &sizedFor : &helpers[k - 1].sizedFor;
        if (!*f) *f = NewFace(file, index);
        if (!*f || !SizeFace(static_cast<FT_Face>(*f), sized, cellHeight, em)) return;
        RenderGlyph(static_cast<FT_Face>(*f), em, embolden, missing[i], &made[i]);
        rendered[i] = 1;
    });
    // Room is made once for the whole batch, so the Render calls below do not clear glyphs just
    // stored.
    if (glyphs.size() + missing.size() > kMaxGlyphs) glyphs.clear();
    for (size_t i = 0; i < missing.size(); ++i)
        if (rendered[i])
            glyphs[KeyOf(cellHeight, embolden, missing[i])] = std::move(made[i]);
        else
            Render(cellHeight, embolden, missing[i]);
}

}  // namespace nuv::gdi
