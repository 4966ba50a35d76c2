/*
 * Checks text drawing on surfaces with an alpha plane: which cells are drawn, in what colour, with
 * what shadow and ruby, and how a layer reveals a finished page. Each test builds a page by hand,
 * draws it with DrawTextLayout or through CTextLayer, and judges the result by counting alpha and
 * comparing colours. With an attached target, Redraw leaves that target blank, and the layer's
 * effect surface then brings out one rectangle at a time. The context points at the fixture's font
 * and script, which must outlive its use.
 */
#include <cstring>
#include <memory>

#include "game/data/ScriptState.h"
#include "game/scene/DrawTextLayout.h"
#include "game/scene/EffectSurface.h"
#include "game/scene/TextLayer.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Pixel;

// Replaces what the holder owned with a new system memory surface. The returned pointer stays
// owned by the holder and dies with the next call on it.
CDirectDrawSurface* Dib(std::unique_ptr<CDirectDrawSurface>& s, int w, int h) {
    s = std::make_unique<CDirectDrawSurface>();
    EXPECT_EQ(s->CreateSurface(nullptr, w, h, CDirectDrawSurface::kSystemMemory, 0), 0);
    return s.get();
}

// Counts the pixels whose alpha is not 0. The rectangle is cut at the right and bottom edges only,
// so x0 and y0 must not be negative.
int Inked(CDirectDrawSurface& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < s.GetHeight(); ++y)
        for (int x = x0; x < x0 + w && x < s.GetWidth(); ++x) n += s.GetAlphaPlane()->GetRow(y)[x] != 0;
    return n;
}

// The colour of the fully opaque pixels in the rectangle, or 0xFF000000 when they differ.
uint32_t InkColour(CDirectDrawSurface& s, int x0, int y0, int w, int h) {
    // Stands for no opaque pixel found yet, and is returned as such when there is none. Pixel
    // gives 24 bits inside the surface, so no real colour can equal it. The rectangle is not
    // clipped here and must lie inside the surface.
    uint32_t colour = 0xFF000001u;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (s.GetAlphaPlane()->GetRow(y)[x] != 255) continue;
            const uint32_t p = Pixel(s, x, y);
            if (colour == 0xFF000001u) colour = p;
            else if (colour != p) return 0xFF000000u;
        }
    return colour;
}

class TextLayerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        font.Init();
        SystemData& sys = script->GetGameData().GetSystemData();
        // Zeroing turns the shadow and both colour switches off, so a test turns on just what it
        // needs.
        std::memset(&sys, 0, sizeof sys);
        std::strcpy(sys.fontFace, "ＭＳ ゴシック");
        sys.characterColours[3] = 0x00FF8040;  // R 0x40, G 0x80, B 0xFF
        // Stored as red, green, blue, which Pixel gives back as 0x0AC81E.
        sys.readColour[0] = 10, sys.readColour[1] = 200, sys.readColour[2] = 30;
        ClearMessageText(*page);
        context = {&font, script.get(), nullptr};
        layer.SetContext(context);
    }
    // Appends a character cell to the page and returns it for further changes. It relies on
    // charCount, so the page must have been cleared before the first call.
    MessageChar& Add(const char* text, int x, int y, int w = 20, int h = 20) {
        MessageChar& c = page->chars[page->charCount++];
        std::strcpy(c.text, text);
        c.x = x, c.y = y, c.width = w, c.height = h;
        return c;
    }
    SystemData& Sys() { return script->GetGameData().GetSystemData(); }

    CFontDraw font;
    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    std::unique_ptr<MessageText> page = std::make_unique<MessageText>();
    TextLayoutContext context;
    CTextLayer layer;
    std::unique_ptr<CDirectDrawSurface> target;
};

TEST_F(TextLayerTest, NullTargetsAreRefused) {
    EXPECT_EQ(DrawTextLayout(nullptr, *page, 0, 0, 1, context), 0);
    EXPECT_EQ(layer.RenderTo(nullptr, *page, 0, 0, 1), 0);
    // A refused attach leaves the layer without a target.
    EXPECT_EQ(layer.Attach(nullptr), 0);
    EXPECT_EQ(layer.GetTarget(), nullptr);
}

TEST_F(TextLayerTest, EmptyPageDrawsNothingAndReturnsOne) {
    Dib(target, 100, 40);
    // The answer 1 means that the target could be used, not that anything was drawn.
    EXPECT_EQ(DrawTextLayout(target.get(), *page, 0, 0, 1, context), 1);
    EXPECT_EQ(Inked(*target, 0, 0, 100, 40), 0);
}

TEST_F(TextLayerTest, CellEndingAtTheRightEdgeIsSkipped) {
    Dib(target, 100, 40);
    Add("あ", 80, 0);  // 80 + 20 = W: skipped
    Add("あ", 0, 20);  // 20 + 20 = H: skipped
    // A line break draws nothing, even though its cell would fit.
    Add("\n", 0, 0);
    EXPECT_EQ(DrawTextLayout(target.get(), *page, 0, 0, 1, context), 1);
    EXPECT_EQ(Inked(*target, 0, 0, 100, 40), 0);
    // Now 79 + 20 = 99 is less than the width of 100. The target needs no clearing, as the first
    // draw left no ink.
    page->chars[0].x = 79;  // one pixel inside
    DrawTextLayout(target.get(), *page, 0, 0, 1, context);
    EXPECT_GT(Inked(*target, 79, 0, 21, 20), 0);
}

TEST_F(TextLayerTest, PageColourFromSpeakerReadStateAndPermission) {
    struct Case {
        const char* name;
        int32_t speaker;
        uint8_t speakerSwitch;
        uint32_t read;
        int32_t readSwitch;
        int32_t permission;
        uint32_t colour;
    } cases[] = {
        {"no speaker", -1, 1, 0, 0, 1, 0xFFFFFF},
        {"speaker colour", 3, 1, 0, 0, 1, 0x4080FF},
        {"speaker switch off", 3, 0, 0, 0, 1, 0xFFFFFF},
        {"read page", 3, 1, 1, 1, 1, 0x0AC81E},
        {"read without permission", 3, 1, 1, 1, 0, 0x4080FF},
        {"read switch off", -1, 1, 1, 0, 1, 0xFFFFFF},
        {"speaker out of range", 40, 1, 0, 0, 1, 0xFFFFFF},
    };
    // The read colour comes before the speaker's, but only with the page read, its switch on and
    // permission 1. Without permission speaker 3 keeps 0x4080FF. White is left when neither
    // applies, as for index 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case keeps the ink of the last colour out of the comparison.
        Dib(target, 100, 40);
        ClearMessageText(*page);
        page->speakerIndex = c.speaker;
        // A filled square leaves plenty of fully opaque pixels, the only ones InkColour looks at.
        Add("■", 4, 4);
        Sys().speakerColours = c.speakerSwitch;
        Sys().readColourOn = c.readSwitch;
        script->GetGameData().SetPageRead(c.read);
        ASSERT_EQ(DrawTextLayout(target.get(), *page, 0, 0, c.permission, context), 1);
        EXPECT_EQ(InkColour(*target, 0, 0, 40, 40), c.colour);
    }
}

TEST_F(TextLayerTest, ShadowIsBlackAndOffsetByTwo) {
    Dib(target, 100, 40);
    Sys().shadow = 1;
    Add("■", 4, 4);
    DrawTextLayout(target.get(), *page, 0, 0, 1, context);
    // The text covers the shadow except at its lower right rim: the first opaque pixel is the
    // text's, the last the shadow's.
    uint32_t first = 0xFF000000u, last = 0xFF000000u;
    // Row by row, the first hit is kept and the last overwritten. The glyph with its shadow ends
    // at 4 + 20 + 2 = 26, well inside the 40 pixels searched.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (target->GetAlphaPlane()->GetRow(y)[x] == 255) {
                if (first == 0xFF000000u) first = Pixel(*target, x, y);
                last = Pixel(*target, x, y);
            }
    EXPECT_EQ(first, 0xFFFFFFu);
    EXPECT_EQ(last, 0u);
}

TEST_F(TextLayerTest, RubyIsWhiteWhateverTheSpeaker) {
    Dib(target, 100, 40);
    Sys().speakerColours = 1;
    page->speakerIndex = 3;
    RubyGlyph& g = page->GlyphAt(0);
    std::strcpy(g.glyph, "■");
    g.width = g.height = 14, g.x = 40, g.y = 2;
    // The page has no characters, so the ink found can only be ruby. With speaker 3 and the switch
    // on, ordinary text would be 0x4080FF.
    page->rubyGlyphCount = 1;
    DrawTextLayout(target.get(), *page, 0, 0, 1, context);
    EXPECT_GT(Inked(*target, 40, 2, 16, 16), 0);
    EXPECT_EQ(InkColour(*target, 40, 2, 16, 16), 0xFFFFFFu);
}

TEST_F(TextLayerTest, OffsetsMoveTheText) {
    Dib(target, 100, 40);
    Add("■", 0, 0);
    layer.RenderTo(target.get(), *page, 30, 10, 1);
    // The cell at 0,0 moves to 30,10, so the 30 columns to its left must stay empty.
    EXPECT_EQ(Inked(*target, 0, 0, 30, 40), 0);
    EXPECT_GT(Inked(*target, 30, 10, 20, 20), 0);
}

TEST_F(TextLayerTest, RenderToClearsFirst) {
    Dib(target, 100, 40);
    target->FillRect(0, 0, 100, 40, 9, 9, 9);
    // The page is empty, so a colour or alpha left over here could only come from a missing clear.
    target->GetAlphaPlane()->Fill(77);
    layer.RenderTo(target.get(), *page, 0, 0, 1);
    EXPECT_EQ(Pixel(*target, 50, 20), 0u);
    EXPECT_EQ(Inked(*target, 0, 0, 100, 40), 0);
}

TEST_F(TextLayerTest, RevealCopiesGlyphRectanglesFromTheLayer) {
    Dib(target, 100, 40);
    Add("■", 0, 0);
    Add("■", 40, 0);
    ASSERT_EQ(layer.Attach(target.get()), 1);
    layer.Redraw(*page, 0, 0, 1);
    EXPECT_EQ(Inked(*target, 0, 0, 100, 40), 0);  // nothing shown before the reveal
    CEffectSurface& effect = layer.GetEffectSurface();
    // The rectangle is 22 wide: it holds the first glyph and stops short of the second at x = 40.
    EXPECT_EQ(effect.ApplyRegionEffect(0, 1, 0, 0, 22, 22), 1);
    EXPECT_GT(Inked(*target, 0, 0, 22, 22), 0);
    EXPECT_EQ(Inked(*target, 40, 0, 22, 22), 0);
    EXPECT_EQ(InkColour(*target, 0, 0, 22, 22), 0xFFFFFFu);
    // Level 0 hides the rectangle again.
    EXPECT_EQ(effect.ApplyRegionEffect(0, 0, 0, 0, 22, 22), 1);
    EXPECT_EQ(Inked(*target, 0, 0, 22, 22), 0);
}

TEST_F(TextLayerTest, RegionsBeyondTheBaseAreRefused) {
    CEffectSurface effect;
    EXPECT_EQ(effect.ApplyRegionEffect(0, 1, 0, 0, 1, 1), 0);  // no base
    Dib(target, 100, 40);
    target->GetAlphaPlane()->Fill(5);
    effect.SetBase(target.get());
    struct Case {
        int x, y, w, h, result;
    } cases[] = {{0, 0, 100, 40, 1}, {1, 0, 100, 40, 0}, {0, 1, 100, 40, 0}, {-1, 0, 10, 10, 0}, {99, 39, 1, 1, 1}};
    // A rectangle must fit completely: 1 + 100 passes the width and is refused whole, not cut,
    // while 99 + 1 = 100 just fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        target->GetAlphaPlane()->Fill(5);
        EXPECT_EQ(effect.ApplyRegionEffect(0, 1, c.x, c.y, c.w, c.h), c.result);
        if (!c.result) {
            // A refused call must leave the base alone, so all 4000 pixels still have some alpha.
            EXPECT_EQ(Inked(*target, 0, 0, 100, 40), 100 * 40);
        }
    }
}

TEST_F(TextLayerTest, NewBaseOfAnotherHeightGetsANewSurface) {
    CEffectSurface effect;
    std::unique_ptr<CDirectDrawSurface> other;
    Dib(target, 100, 40);
    effect.SetBase(target.get());
    EXPECT_EQ(effect.GetSurface()->GetHeight(), 40);
    // The same object recreated at the same width but a larger height.
    target->Release();
    // Pointer and width are unchanged, so only a comparison of the height can tell that the old
    // surface no longer fits.
    ASSERT_EQ(target->CreateSurface(nullptr, 100, 80, CDirectDrawSurface::kSystemMemory, 0), 0);
    effect.SetBase(target.get());
    EXPECT_EQ(effect.GetSurface()->GetHeight(), 80);
    // Rows 60 to 79 exist only in the taller surface; with 40 rows this would be refused.
    EXPECT_EQ(effect.ApplyRegionEffect(0, 1, 0, 60, 100, 20), 1);
    // The same base and size keeps the surface and its contents.
    effect.GetSurface()->GetAlphaPlane()->Fill(9);
    effect.SetBase(target.get());
    // The mark 9 would be gone if the same base had led to a new surface.
    EXPECT_EQ(effect.GetSurface()->GetAlphaPlane()->GetRow(0)[0], 9);
    // Clear gives black and alpha 0; without a surface it answers 0.
    EXPECT_EQ(effect.Clear(), 1);
    EXPECT_EQ(effect.GetSurface()->GetAlphaPlane()->GetRow(0)[0], 0);
    CEffectSurface bare;
    EXPECT_EQ(bare.Clear(), 0);
}

}  // namespace
