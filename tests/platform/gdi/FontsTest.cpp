/*
 * Checks text drawing from font matching up to pixels. Some tests ask MatchFace and FontFace
 * directly, with face names in UTF-8; the others go through the GDI calls, whose strings are
 * Shift-JIS, so their lengths count bytes. The drawing tests follow one path: a font is made,
 * selected into the memory DC of a black image, used, and swapped out again before it is deleted.
 * What was drawn is then judged from the image's bytes, where a value other than zero is ink.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "platform/Gdi.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMatch.h"
#include "tests/support/Headless.h"

namespace {

// A black 24-bit top-down image in its own memory DC.
struct Canvas {
    // The negative height asks for a top-down section, so row 0 lies at `bits` and Get can index
    // downwards. The stride rounds each row up to a multiple of 4 bytes: a width of 3 gives 9
    // bytes, stored as 12.
    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        stride = (w * 3 + 3) & ~3;
    }
    ~Canvas() {
        // The order matters: DeleteObject refuses a bitmap that is still selected, so the previous
        // one goes back into the DC first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    uint32_t Get(int x, int y) const {
        const uint8_t* p = bits + stride * y + 3 * x;
        // The bytes lie blue, green, red, so the result reads 0xRRGGBB. A COLORREF has red in its
        // low byte, so RGB(0x12, 0x34, 0x56) comes back from here as 0x123456.
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    // Counts the pixels that are not black and reports the first and last row holding one, both
    // inclusive. With no ink it returns 0, `top` is the image height and `bottom` is -1.
    int Ink(int* top = nullptr, int* bottom = nullptr) const {
        int n = 0, t = height, b = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Get(x, y)) {
                    ++n;
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        if (top) *top = t;
        if (bottom) *bottom = b;
        return n;
    }
    int width, height, stride;
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ old;
    uint8_t* bits;
};

// A positive height is the cell height, a negative one would be the em height. The structure
// starts zeroed and at most 31 bytes of the name are copied, so the name stays terminated.
HFONT MakeFont(LONG height, const char* face, LONG weight = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfClipPrecision = 0x90;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

class FontsTest : public HeadlessTest {};

TEST_F(FontsTest, WindowsFaceNamesMapToTheIpaFaces) {
    struct Row {
        const char* face;  // UTF-8
        const char* family;  // empty: any face covering Japanese
    } rows[] = {
        {reinterpret_cast<const char*>(u8"ＭＳ ゴシック"), "IPAGothic"},
        {reinterpret_cast<const char*>(u8"ＭＳ 明朝"), "IPAMincho"},
        {reinterpret_cast<const char*>(u8"ＭＳ Ｐゴシック"), "IPAPGothic"},
        {"No Such Face", ""},
        {"DejaVu Sans", ""},
        {"", ""},
    };
    // Only rows with a family pin the exact result. An unknown name, a real face without kana and
    // the empty name must still find some face, which is then opened to look for the glyph.
    for (const Row& r : rows) {
        nuv::gdi::FaceLocation where;
        ASSERT_TRUE(nuv::gdi::MatchFace(r.face, 400, &where)) << r.face;
        if (*r.family) {
            EXPECT_EQ(where.family, r.family) << r.face;
        } else {
            // The best match still has to hold Japanese: "あ" must have a glyph.
            auto face = nuv::gdi::FontFace::Open(where);
            ASSERT_TRUE(face) << r.face;
            const nuv::gdi::Glyph& g = face->Render(20, false, 0x3042);
            EXPECT_GT(g.width, 0) << r.face << " " << where.file;
        }
    }
}

TEST_F(FontsTest, PositiveHeightIsTheCellAndItsTopIsY) {
    nuv::gdi::FaceLocation where;
    ASSERT_TRUE(nuv::gdi::MatchFace(reinterpret_cast<const char*>(u8"ＭＳ ゴシック"), 400, &where));
    auto face = nuv::gdi::FontFace::Open(where);
    ASSERT_TRUE(face);
    for (int h : {12, 20, 24, 48}) {
        // The image is large enough for the biggest case: the cell of 48 starts at row 30 and ends
        // at row 77, so no ink is lost at the edge before it is measured.
        Canvas c(160, 160);
        HFONT f = MakeFont(h, "ＭＳ ゴシック");
        ASSERT_NE(f, nullptr);
        HGDIOBJ previous = SelectObject(c.dc, f);
        SetTextColor(c.dc, RGB(255, 255, 255));
        SetBkMode(c.dc, TRANSPARENT);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "■", 2, &size));
        EXPECT_EQ(size.cy, h);
        // A full-width character advances by the em.
        const int em = h * face->unitsPerEm / (face->winAscent + face->winDescent);
        // The cell spans ascent plus descent, so the em is the cell scaled by unitsPerEm over that
        // sum: a cell of 20 with 1000 units and a sum of 1250 gives 16. The tolerance of 1 allows
        // for rounding.
        EXPECT_NEAR(size.cx, em, 1) << h;
        const int y = 30;
        ASSERT_TRUE(TextOutA(c.dc, 10, y, "■", 2));
        int top = 0, bottom = 0;
        EXPECT_GT(c.Ink(&top, &bottom), 0) << h;
        EXPECT_GE(top, y) << h;
        // `bottom` is the last inked row itself, so the lowest one allowed is y + h - 1.
        EXPECT_LT(bottom, y + h) << h;
        SelectObject(c.dc, previous);
        EXPECT_TRUE(DeleteObject(f));
    }
}

TEST_F(FontsTest, InkIsTwoLevelInTheTextColour) {
    Canvas c(64, 64);
    HFONT f = MakeFont(40, "ＭＳ 明朝");
    HGDIOBJ previous = SelectObject(c.dc, f);
    SetTextColor(c.dc, RGB(0x12, 0x34, 0x56));
    ASSERT_TRUE(TextOutA(c.dc, 4, 4, "永", 2));
    int ink = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t p = c.Get(x, y);
            if (p) {
                ++ink;
                // Exact equality rules out the in-between shades of smoothed edges as well as
                // swapped colour channels. The background mode is left at its default, so a box
                // filled in any colour but black would fail here too.
                EXPECT_EQ(p, 0x123456u) << x << "," << y;
            }
        }
    // Without a least amount of ink, the loop above would pass on an image where nothing was
    // drawn.
    EXPECT_GT(ink, 50);
    SelectObject(c.dc, previous);
    DeleteObject(f);
}

TEST_F(FontsTest, HeavyWeightOnARegularFaceIsEmboldened) {
    int ink[2] = {0, 0};
    LONG widths[2] = {0, 0};
    const LONG weights[2] = {0, 1000};
    for (int i = 0; i < 2; ++i) {
        // A new image for each weight keeps the ink of the first drawing out of the second count.
        Canvas c(64, 64);
        HFONT f = MakeFont(40, "ＭＳ ゴシック", weights[i]);
        HGDIOBJ previous = SelectObject(c.dc, f);
        SetTextColor(c.dc, RGB(255, 255, 255));
        TextOutA(c.dc, 4, 4, "あ", 2);
        ink[i] = c.Ink();
        SIZE s{};
        GetTextExtentPoint32A(c.dc, "あ", 2, &s);
        widths[i] = s.cx;
        SelectObject(c.dc, previous);
        DeleteObject(f);
    }
    // The heavy text needs over a tenth more ink: 300 pixels at weight 0 call for at least 331
    // here. The advance may stay the same but must not shrink.
    EXPECT_GT(ink[1], ink[0] * 11 / 10);
    EXPECT_GE(widths[1], widths[0]);
}

// Glyphs made together on the worker threads, each with a face of its own, are the glyphs made one
// at a time: every size, the emboldened outline, characters repeated, and one the face lacks.
TEST_F(FontsTest, GlyphsRenderedAheadAreTheGlyphsRenderedOneByOne) {
    nuv::gdi::FaceLocation where;
    ASSERT_TRUE(nuv::gdi::MatchFace(reinterpret_cast<const char*>(u8"ＭＳ ゴシック"), 400, &where));
    const std::string text =
        "夕暮れの坂道を上りきると、古い時計塔が見えてきた。鐘はもう何年も鳴っていないと町の人は言うけれど、"
        "私は昨日の夜、確かにその音を聞いた気がする。Clock 1925!";
    std::vector<uint32_t> points;
    for (size_t at = 0; at < text.size();) {
        // Steps by whole characters, one or two bytes each, so that a trail byte is never taken
        // for a character of its own.
        const size_t n = nuv::CharLength(text.c_str(), at, text.size());
        points.push_back(nuv::gdi::CodePointOf(text.c_str() + at, static_cast<int>(n)));
        at += n;
    }
    points.push_back(0xE000);  // private use: the missing glyph
    const struct {
        int cell;
        bool embolden;
    } kCases[] = {{7, false}, {22, false}, {44, false}, {50, true}, {0, false}};
    for (const auto& c : kCases) {
        // Two faces are loaded afresh for each case. If they shared glyphs, the comparison would
        // prove nothing, and glyphs left from an earlier size would upset the count below.
        auto ahead = nuv::gdi::FontFace::Load(where), alone = nuv::gdi::FontFace::Load(where);
        ASSERT_TRUE(ahead && alone);
        ahead->RenderAhead(c.cell, c.embolden, points);
        // A repeated character must take one entry only, hence the set. The code point without a
        // glyph counts as an entry too.
        EXPECT_EQ(ahead->glyphs.size(), std::set<uint32_t>(points.begin(), points.end()).size());
        for (uint32_t cp : points) {
            const nuv::gdi::Glyph& a = ahead->Render(c.cell, c.embolden, cp);
            const nuv::gdi::Glyph& b = alone->Render(c.cell, c.embolden, cp);
            // Flattens the runs to plain ints, three for each run, which gtest can compare and
            // print.
            const auto runs = [](const nuv::gdi::Glyph& g) {
                std::vector<int> v;
                for (const auto& r : g.runs) v.insert(v.end(), {r.row, r.from, r.to});
                return v;
            };
            EXPECT_EQ(std::vector<int>({a.left, a.top, a.width, a.height, a.advance}),
                      std::vector<int>({b.left, b.top, b.width, b.height, b.advance}))
                << c.cell << " " << cp;
            EXPECT_EQ(runs(a), runs(b)) << c.cell << " " << cp;
        }
    }
}

// The call reports failure for a null DC and for null text, and success once a font is selected.
// The length is in bytes, so the two kana count 4.
TEST_F(FontsTest, GlyphsAheadNeedAFont) {
    Canvas c(8, 8);
    EXPECT_FALSE(nuv::RenderGlyphsAhead(nullptr, "あ", 2));
    HFONT f = MakeFont(20, "ＭＳ ゴシック");
    HGDIOBJ previous = SelectObject(c.dc, f);
    EXPECT_TRUE(nuv::RenderGlyphsAhead(c.dc, "あい", 4));
    EXPECT_FALSE(nuv::RenderGlyphsAhead(c.dc, nullptr, 2));
    SelectObject(c.dc, previous);
    DeleteObject(f);
}

TEST_F(FontsTest, ExtentsFollowDoubleByteCharacters) {
    Canvas c(8, 8);
    HFONT f = MakeFont(20, "ＭＳ ゴシック");
    HGDIOBJ previous = SelectObject(c.dc, f);
    SIZE one{}, two{}, mixed{}, lone{};
    GetTextExtentPoint32A(c.dc, "A", 1, &one);
    GetTextExtentPoint32A(c.dc, "あ", 2, &two);
    GetTextExtentPoint32A(c.dc, "Aあ", 3, &mixed);
    GetTextExtentPoint32A(c.dc, "\x82", 1, &lone);  // a lone lead byte is one character
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    // The width of a string is the sum of its characters' advances. If the bytes were measured
    // singly, or the pair split after the \"A\", this sum would not hold.
    EXPECT_EQ(mixed.cx, one.cx + two.cx);
    EXPECT_EQ(lone.cy, 20);
    SelectObject(c.dc, previous);
    DeleteObject(f);
}

TEST_F(FontsTest, TextIsClippedAtEveryEdge) {
    Canvas c(16, 16);
    HFONT f = MakeFont(40, "ＭＳ ゴシック");
    HGDIOBJ previous = SelectObject(c.dc, f);
    SetTextColor(c.dc, RGB(255, 255, 255));
    // The cell of 40 is larger than the image. From (-20, -20) it covers the image and passes its
    // edges, while at (1000, 1000) nothing shows, yet the call must still succeed.
    for (POINT p : {POINT{-20, -20}, POINT{10, 10}, POINT{-30, 5}, POINT{5, -30}, POINT{1000, 1000}})
        EXPECT_TRUE(TextOutA(c.dc, p.x, p.y, "■", 2));
    EXPECT_GT(c.Ink(), 0);
    SelectObject(c.dc, previous);
    DeleteObject(f);
}

TEST_F(FontsTest, ClippedTextIsThePartOfTheWholeThatShows) {
    // The text drawn whole on a large image, and on a small one whose edges cut it at each side.
    Canvas large(80, 80);
    HFONT f = MakeFont(40, "ＭＳ ゴシック");
    HGDIOBJ previous = SelectObject(large.dc, f);
    SetTextColor(large.dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(large.dc, 20, 20, "字A", 3));
    SelectObject(large.dc, previous);
    // Each origin is the point of the large image that becomes the small one's corner. Origin (30,
    // 25) draws the text at (-10, -5), cutting left and top; (5, 5) draws it at (15, 15), cutting
    // right and bottom. The farthest pixel compared is 35 + 23 = 58, inside the 80 of the large
    // image.
    for (POINT origin : {POINT{30, 25}, POINT{10, 35}, POINT{35, 10}, POINT{5, 5}}) {
        SCOPED_TRACE(std::to_string(origin.x) + "," + std::to_string(origin.y));
        Canvas small(24, 24);
        previous = SelectObject(small.dc, f);
        SetTextColor(small.dc, RGB(255, 255, 255));
        ASSERT_TRUE(TextOutA(small.dc, 20 - origin.x, 20 - origin.y, "字A", 3));
        SelectObject(small.dc, previous);
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) differing += small.Get(x, y) != large.Get(x + origin.x, y + origin.y);
        EXPECT_EQ(differing, 0);
    }
    DeleteObject(f);
}

TEST_F(FontsTest, SelectingFontsSwapsThemAndHeldFontsStay) {
    Canvas c(8, 8);
    HFONT a = MakeFont(20, "ＭＳ ゴシック");
    HFONT b = MakeFont(30, "ＭＳ 明朝");
    ASSERT_NE(a, nullptr);
    HGDIOBJ stock = SelectObject(c.dc, a);
    EXPECT_NE(stock, nullptr);
    // Selecting returns the font that was held before. From then on `a` is free and can be
    // deleted, while `b` is refused until the stock font takes its place. The stock font itself
    // can't be deleted.
    EXPECT_EQ(SelectObject(c.dc, b), static_cast<HGDIOBJ>(a));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(b));  // still selected
    EXPECT_EQ(SelectObject(c.dc, stock), static_cast<HGDIOBJ>(b));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(1), stock), nullptr);
}

TEST_F(FontsTest, TextColourAndBackgroundModeReturnThePreviousValue) {
    Canvas c(8, 8);
    // A new DC starts with black text and an opaque background, and each setter returns what it
    // replaces. An unknown mode returns 0, and a bad DC gives CLR_INVALID for the colour and 0 for
    // the mode.
    EXPECT_EQ(SetTextColor(c.dc, RGB(1, 2, 3)), 0u);
    EXPECT_EQ(SetTextColor(c.dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(c.dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetBkMode(c.dc, 7), 0);
    EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(1), 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(reinterpret_cast<HDC>(1), TRANSPARENT), 0);
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(1), 0, 0, "A", 1));
}

// What Collect gathers during one enumeration. The size of `names` can't equal a `stopAfter` of
// -1, so by default the listing runs to its end.
struct Listed {
    std::vector<std::string> names;
    bool allTrueTypeShiftJis = true;
    int stopAfter = -1;
};

// The enumeration hands back the Listed pointer through `p`. A nonzero result asks for the next
// face and 0 ends the listing. The flag is combined with &=, so one unsuitable face leaves it
// false for good.
int Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM p) {
    auto* l = reinterpret_cast<Listed*>(p);
    l->names.emplace_back(lf->lfFaceName);
    l->allTrueTypeShiftJis &= (type & TRUETYPE_FONTTYPE) && lf->lfCharSet == SHIFTJIS_CHARSET &&
                              tm->tmCharSet == SHIFTJIS_CHARSET;
    return static_cast<int>(l->names.size()) != l->stopAfter;
}

TEST_F(FontsTest, EnumerationListsTheWindowsNamesFirstThenJapaneseFamilies) {
    Listed l;
    EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&l)), 1);
    // Has to stop the test when it fails, since the lines below index the first three names.
    ASSERT_GE(l.names.size(), 5u);
    EXPECT_EQ(l.names[0], "ＭＳ ゴシック");
    EXPECT_EQ(l.names[1], "ＭＳ 明朝");
    EXPECT_EQ(l.names[2], "ＭＳ Ｐゴシック");
    EXPECT_TRUE(l.allTrueTypeShiftJis);
    for (const char* n : {"IPAゴシック", "IPA明朝", "IPA Pゴシック"})
        EXPECT_NE(std::find(l.names.begin(), l.names.end(), n), l.names.end()) << nuv::Cp932ToUtf8(n);
    for (size_t i = 0; i < l.names.size(); ++i) {
        // A LOGFONTA name has 32 bytes including its terminator, so 31 is the longest that fits.
        // The inner loop compares each name with those before it, so no face may be listed twice.
        EXPECT_LE(l.names[i].size(), 31u);
        for (size_t k = 0; k < i; ++k) EXPECT_NE(l.names[i], l.names[k]);
    }
    Listed stop;
    stop.stopAfter = 2;
    // The enumeration returns the callback's last result: 0 when it was stopped, 1 above where it
    // ran through.
    EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&stop)), 0);
    EXPECT_EQ(stop.names.size(), 2u);
}

}  // namespace
