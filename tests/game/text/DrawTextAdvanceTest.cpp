// Where DrawText puts each character of a text: drawing the text at once must give exactly the
// pixels of drawing its characters one by one at the advances the renderer promises.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/text/FontDraw.h"
#include "tests/support/Headless.h"

namespace {

// Gives each test an initialised font in a colour with three different channels, plus Draw(),
// which turns a list of placed texts into bytes that can be compared.
class DrawTextAdvanceTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        font.Init();
        font.SetColor(250, 200, 100);
    }
    // The surface's colour and alpha bytes after drawing each (text, x) in turn at y 4.
    std::vector<uint8_t> Draw(int look, int cw, const std::vector<std::pair<std::string, int>>& pieces) {
        // Each call draws on a new surface, so two results differ only through the look, cell
        // width and pieces passed in.
        CDirectDrawSurface s;
        EXPECT_EQ(s.CreateSurface(nullptr, 200, 40, CDirectDrawSurface::kSystemMemory, 0), 0);
        font.SetMode(look);
        font.SetSize(cw, 20);
        for (const auto& [text, x] : pieces) {
            font.SetPos(x, 4);
            font.DrawText(&s, text.c_str());
            // Drawing must leave the font's position and colour alone. The advance along a text is
            // therefore not visible in GetX(), and each piece needs its own SetPos.
            EXPECT_EQ(font.GetX(), x);
            EXPECT_EQ(font.GetRed(), 250);
        }
        // Alpha is appended to the colour bytes so that one vector comparison covers both. Colour
        // rows are GetPitch() bytes apart, alpha rows 200.
        std::vector<uint8_t> bytes(s.GetBits(), s.GetBits() + s.GetPitch() * 40);
        const uint8_t* alpha = s.GetAlphaPlane()->GetData();
        bytes.insert(bytes.end(), alpha, alpha + 200 * 40);
        return bytes;
    }
    CFontDraw font;
};

// A single-byte character advances by half the cell width, rounded down, and a double-byte one by
// the whole width. At width 20 the text "Aあ字" starts at 100, 100 + 10 = 110 and 110 + 20 = 130; at
// width 21 the half is 10.
TEST_F(DrawTextAdvanceTest, EachCharacterLandsAtItsAdvance) {
    struct Row {
        const char* name;
        const char* text;
        int cw;
        std::vector<std::pair<std::string, int>> pieces;
    } rows[] = {
        {"a letter, then a double-byte character", "Aあ", 20, {{"A", 100}, {"あ", 110}}},
        {"two double-byte characters", "あい", 20, {{"あ", 100}, {"い", 120}}},
        {"an odd cell halves downwards", "AB", 21, {{"A", 100}, {"B", 110}}},
        {"half-width katakana are single-byte", "ｱｲ", 20, {{"ｱ", 100}, {"ｲ", 110}}},
        {"a double-byte character ends the text", "Aあ字", 20, {{"A", 100}, {"あ", 110}, {"字", 130}}},
        {"a lone lead byte before the NUL stands alone", "A\x82", 20, {{"A", 100}, {"\x82", 110}}},
        {"a line feed is a single-byte character", "A\nB", 20, {{"A", 100}, {"\n", 110}, {"B", 120}}},
    };
    for (const Row& r : rows)
        for (int look : {0, 2, 3, 4}) {
            SCOPED_TRACE(std::string(r.name) + ", look " + std::to_string(look));
            const std::vector<uint8_t> whole = Draw(look, r.cw, {{r.text, 100}});
            EXPECT_EQ(whole, Draw(look, r.cw, r.pieces));
            // The comparison can tell positions apart: one pixel further right differs.
            auto shifted = r.pieces;
            // Moving only the last piece also proves that this piece leaves visible pixels, since
            // shifting an invisible one would change nothing.
            shifted.back().second += 1;
            if (shifted.back().first != "\n") {
                EXPECT_NE(whole, Draw(look, r.cw, shifted));
            }
        }
}

TEST_F(DrawTextAdvanceTest, EmptyTextsAndLooksWithoutDrawingChangeNothing) {
    // No pieces at all: the untouched surface is the reference for the draws below.
    const std::vector<uint8_t> blank = Draw(0, 20, {});
    EXPECT_EQ(Draw(4, 20, {{"", 100}}), blank);
    for (int look : {1, 5, 6, 7, 100}) {
        SCOPED_TRACE(look);
        EXPECT_EQ(Draw(look, 20, {{"あA", 100}}), blank);
        // The DC form too: a 24-bit picture keeps its bytes.
        BITMAPINFO info{};
        // A row of 64 pixels takes 192 bytes, already a multiple of four, so 64 * 3 * 32 bytes
        // cover the whole picture without padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -32, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ kept = SelectObject(dc, bitmap);
        std::memset(bits, 0x5A, 64 * 3 * 32);
        font.SetMode(look);
        font.SetPos(8, 4);
        font.DrawTextDC(dc, "あ");
        const std::vector<uint8_t> after(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + 64 * 3 * 32);
        EXPECT_EQ(after, std::vector<uint8_t>(64 * 3 * 32, 0x5A));
        // The bitmap is taken out of the DC before either is deleted.
        SelectObject(dc, kept);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

}  // namespace
