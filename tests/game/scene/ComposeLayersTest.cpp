/*
 * Composes layer records into a small surface and checks single pixels or whole pictures against
 * the result. The pictures are tiny bitmaps built in memory and served from an archive, which also
 * holds the highlight table. A test fills records through Put or the CGameMain loaders, sorts the
 * order after changing priorities, then calls Compose or ComposeLayersHighlighted. The layers take
 * their surfaces from the image pool inside main, so slot reuse and reference counts are checked
 * here too.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/script/Script.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;
using scenetest::SamePixels;

// Colours as Pixel returns them, red in the high byte. kGrey is the 50, 50, 50 of bg.bmp.
constexpr uint32_t kGrey = 0x323232, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;

// Holds a zeroed scene state, a game main and a 40x30 target. Record 0 serves as the background
// and records 1 onward as the layer slots. Members are built in declaration order, so pict and
// script must stay above main, which receives pointers to both.
class ComposeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::memset(state.get(), 0, sizeof *state);
        // Zero will not do for these two fields: -1 is the mark for no picture, and equal
        // priorities of 100 leave the slot number to decide which layer is in front.
        for (LayerRecord& r : state->layers) {
            r.image = -1;
            r.priority = 100;
        }
        // The archive is set before the table is loaded, because highlight.csv is one of its
        // entries.
        script->SetScriptArchive(pict.Get());
        script->LoadHighlightCsv("highlight.csv");
        ASSERT_EQ(target.Create(40, 30, CDirectDrawSurface::kSystemMemory), 0);
    }
    // Record k gets the picture at (x, y); the order is sorted again.
    LayerRecord& Put(int k, const char* name, int32_t x = 0, int32_t y = 0) {
        // The reference lets a test go on changing the record. A new priority needs another
        // SortLayerOrder before composing; the tests change rate or used without one.
        LayerRecord& r = state->layers[k];
        main.LoadLayerImageRate100(r, name, pict.Get());
        r.x = x;
        r.y = y;
        SortLayerOrder(*state);
        return r;
    }
    void Compose() { main.ComposeLayers(&target, *state); }
    // A fresh black surface of the target's size.
    std::unique_ptr<CDirectDrawSurface> Black() {
        auto s = std::make_unique<CDirectDrawSurface>();
        s->Create(target.GetWidth(), target.GetHeight(), CDirectDrawSurface::kSystemMemory);
        s->FillRect(0, 0, s->GetWidth(), s->GetHeight(), 0, 0, 0);
        return s;
    }
    bool All(uint32_t colour) {
        for (int y = 0; y < target.GetHeight(); ++y)
            for (int x = 0; x < target.GetWidth(); ++x)
                if (Pixel(target, x, y) != colour) return false;
        return true;
    }

    // alpha.bmp is the picture with an alpha channel, which makes its layer kind 2, while the
    // others load as kind 0. nomask.bmp in the table and the nothere.bmp used by the tests are
    // left out on purpose, to exercise failed loads.
    ScriptArchive pict{{{"bg.bmp", Bmp(40, 30, 50, 50, 50)},
                        {"red.bmp", Bmp(10, 10, 255, 0, 0)},
                        {"green.bmp", Bmp(10, 10, 0, 255, 0)},
                        {"blue.bmp", Bmp(10, 10, 0, 0, 255)},
                        {"big.bmp", Bmp(20, 20, 0, 255, 0)},
                        {"alpha.bmp", Bmp(20, 20, 255, 0, 0, 255)},
                        {"half.bmp", Bmp(40, 30, 128, 128, 128)},
                        {"mask.bmp", Bmp(5, 10, 0, 0, 255)},
                        {"highlight.csv", "red.bmp,mask.bmp\r\ngreen.bmp,nomask.bmp\r\n"}}};
    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    std::unique_ptr<LayerState> state = std::make_unique<LayerState>();
    CGameMain main{script.get(), pict.Get()};
    CDirectDrawSurface target;
};

TEST_F(ComposeTest, NothingUsedComposesBlackAndRaisesTheRedrawFlag) {
    // A colour that is neither black nor a layer's, so an all-black target proves that composing
    // clears it first.
    target.FillRect(0, 0, 40, 30, 9, 9, 9);
    SortLayerOrder(*state);
    Compose();
    EXPECT_TRUE(All(kBlack));
    EXPECT_EQ(main.GetWindowsRedraw(), 1);

    // Lowered by hand to show that only the plain composition raises it; the highlighted one
    // leaves it at 0.
    main.SetWindowsRedraw(0);
    target.FillRect(0, 0, 40, 30, 9, 9, 9);
    main.ComposeLayersHighlighted(&target, *state);
    EXPECT_TRUE(All(kBlack));
    EXPECT_EQ(main.GetWindowsRedraw(), 0);
}

// A smaller priority lies nearer the front, equal ones put the higher slot in front, and -1 hides
// the layer.
TEST_F(ComposeTest, PrioritiesDecideWhatLiesInFront) {
    struct Row {
        const char* name;
        int32_t red, green, blue;  // priorities of slots 0, 1, 2 (records 1, 2, 3)
        uint32_t front;
    } rows[] = {
        {"equal: the highest slot in front", 100, 100, 100, kBlue},
        {"smaller value in front", 1, 100, 100, kRed},
        {"3, 2, 1: the last in front", 1, 2, 3, kRed},
        {"reversed", 3, 2, 1, kBlue},
        {"the front one hidden", 100, 100, -1, kGreen},
        {"all hidden shows the background", -1, -1, -1, kGrey},
    };
    Put(0, "bg.bmp");
    Put(1, "red.bmp", 5, 5);
    Put(2, "green.bmp", 5, 5);
    Put(3, "blue.bmp", 5, 5);
    for (const Row& r : rows) {
        state->layers[1].priority = r.red;
        state->layers[2].priority = r.green;
        state->layers[3].priority = r.blue;
        SortLayerOrder(*state);
        Compose();
        // The three 10x10 pictures at (5, 5) all cover (9, 9), so it shows the front one; (20, 20)
        // is touched by the background alone.
        EXPECT_EQ(Pixel(target, 9, 9), r.front) << r.name;
        EXPECT_EQ(Pixel(target, 20, 20), kGrey) << r.name;
    }
    // A background hidden behind nothing: the black fill shows.
    state->layers[0].priority = -1;
    // The hidden state is a priority, so it takes effect through the sorted order.
    SortLayerOrder(*state);
    Compose();
    EXPECT_EQ(Pixel(target, 20, 20), kBlack);
}

// Three different ways to draw nothing: a released picture leaves used at 1 with no image, an
// unused record still has its picture, and a file that is not found still takes a pool slot.
TEST_F(ComposeTest, RecordsWithoutAPictureOrUnusedDrawNothing) {
    LayerRecord& deleted = Put(1, "red.bmp");
    main.ReleaseLayerImage(deleted);
    EXPECT_EQ(deleted.used, 1);
    LayerRecord& unused = Put(2, "green.bmp");
    unused.used = 0;
    LayerRecord& missing = Put(3, "nothere.bmp");
    EXPECT_NE(missing.image, -1);
    Compose();
    EXPECT_TRUE(All(kBlack));
}

// The offset is subtracted from each position. Red at (0, 0) lands at (-5, 2) and is cut to
// columns 0 to 4; green at (20, 10) lands at (15, 12) and ends at (24, 21). The checks sit on both
// sides of those edges.
TEST_F(ComposeTest, TheBackgroundOffsetMovesEveryLayer) {
    Put(1, "red.bmp", 0, 0);
    Put(2, "green.bmp", 20, 10);
    state->backgroundX = 5;
    state->backgroundY = -2;
    Compose();
    EXPECT_EQ(Pixel(target, 4, 2), kRed);
    EXPECT_EQ(Pixel(target, 5, 2), kBlack);
    EXPECT_EQ(Pixel(target, 0, 1), kBlack);
    EXPECT_EQ(Pixel(target, 15, 12), kGreen);
    EXPECT_EQ(Pixel(target, 14, 12), kBlack);
    EXPECT_EQ(Pixel(target, 24, 21), kGreen);
    EXPECT_EQ(Pixel(target, 25, 21), kBlack);
}

// A rate becomes a scale where 1024 is full size, less one: 50 gives 512 - 1 = 511 and 200 gives
// 2047. The 20x20 picture shrinks toward its own corner at (4, 3).
TEST_F(ComposeTest, HalfRateWithAlphaKeepsTheTopLeftAtScale511) {
    LayerRecord& r = Put(1, "alpha.bmp", 4, 3);
    ASSERT_EQ(r.kind, 2);
    r.rate = 50;
    Compose();
    EXPECT_EQ(CGameMain::SmoothZoomScale(50), 511);
    EXPECT_EQ(CGameMain::SmoothZoomScale(200), 2047);
    auto expected = Black();
    expected->SmoothZoomBlt(4, 3, main.GetImagePool().GetSurface(r.image), 511);
    EXPECT_TRUE(SamePixels(target, *expected));
    EXPECT_NE(Pixel(target, 5, 4), kBlack);
    EXPECT_EQ(Pixel(target, 3, 2), kBlack);
    EXPECT_EQ(Pixel(target, 20, 20), kBlack);
}

// Without alpha the half-size picture sits at the other corner. At full size the layer would cover
// (4, 3) to (23, 22); at half rate (15, 14) and (22, 21) are filled while (4, 3) and (12, 11) stay
// black.
TEST_F(ComposeTest, HalfRateOpaqueKeepsTheBottomRight) {
    LayerRecord& r = Put(1, "big.bmp", 4, 3);
    ASSERT_EQ(r.kind, 0);
    r.rate = 50;
    Compose();
    EXPECT_EQ(Pixel(target, 22, 21), kGreen);
    EXPECT_EQ(Pixel(target, 15, 14), kGreen);
    EXPECT_EQ(Pixel(target, 12, 11), kBlack);
    EXPECT_EQ(Pixel(target, 4, 3), kBlack);
    EXPECT_EQ(Pixel(target, 24, 23), kBlack);
}

// Reversal inverts the finished picture, empty parts included: red turns to cyan and black to
// white. An overlay that is switched off or fails to load changes nothing and does not stop the
// reversal.
TEST_F(ComposeTest, OverlayAndReversal) {
    Put(1, "red.bmp", 0, 0);
    struct Row {
        const char* name;
        const char* overlay;
        int32_t overlayOn, reversal;
        uint32_t at0, at20;  // pixels (0, 0) and (20, 20)
    } rows[] = {
        {"switched off", "half.bmp", 0, 0, kRed, kBlack},
        {"missing picture: unchanged", "nothere.bmp", 1, 0, kRed, kBlack},
        {"missing picture, reversed", "nothere.bmp", 1, 1, 0x00FFFF, kWhite},
        {"reversal alone", "", 0, 1, 0x00FFFF, kWhite},
    };
    for (const Row& r : rows) {
        std::strcpy(state->overlay, r.overlay);
        state->overlayOn = r.overlayOn;
        state->reversal = r.reversal;
        Compose();
        EXPECT_EQ(Pixel(target, 0, 0), r.at0) << r.name;
        EXPECT_EQ(Pixel(target, 20, 20), r.at20) << r.name;
    }
    // Screen-blended over the whole picture, then inverted.
    std::strcpy(state->overlay, "half.bmp");
    state->overlayOn = 1;
    state->reversal = 1;
    Compose();
    // The same steps by hand: layer, screen blend, inversion.
    auto expected = Black();
    expected->Blt(0, 0, 10, 10, main.GetImagePool().GetSurface(state->layers[1].image), 0, 0, 0);
    CDirectDrawSurface overlay;
    ASSERT_EQ(overlay.Load("half.bmp", pict.Get()), 0);
    expected->ScreenBlt(0, 0, 40, 30, &overlay, 0, 0);
    expected->Invert();
    EXPECT_TRUE(SamePixels(target, *expected));
    // Guards the order. Black blended with 128 and then inverted is a mid grey, whereas inverting
    // first would give white, and a screen blend leaves white as it is.
    EXPECT_NE(Pixel(target, 20, 20), kWhite);
}

// A colour layer has an alpha plane but no file name, so the highlighted composition leaves it out
// once it is scaled, while the plain one draws it. The scaled alpha.bmp layer appears in both.
TEST_F(ComposeTest, SavePictureLeavesOutScaledLayersWithoutAlphaFromTheirFile) {
    LayerRecord& colour = state->layers[1];
    main.MakeColorLayer(colour, 10, 10, 0, 0, 255, 255);
    colour.rate = 50;
    LayerRecord& picture = Put(2, "alpha.bmp", 20, 10);
    picture.rate = 50;
    SortLayerOrder(*state);
    Compose();
    EXPECT_EQ(Pixel(target, 1, 1), kBlue);
    EXPECT_EQ(Pixel(target, 21, 11), kRed);
    main.ComposeLayersHighlighted(&target, *state);
    EXPECT_EQ(Pixel(target, 1, 1), kBlack);
    EXPECT_EQ(Pixel(target, 21, 11), kRed);
}

TEST_F(ComposeTest, HighlightedLayersAreVeiledThroughTheirMask) {
    Put(1, "red.bmp", 2, 2);
    Put(2, "green.bmp", 20, 2);  // its mask does not load
    // Has a mask that loads, so only its priority of -1 keeps both the picture and the white veil
    // off the target at (22, 17).
    LayerRecord& hidden = Put(3, "red.bmp", 20, 15);
    hidden.priority = -1;
    SortLayerOrder(*state);
    main.ComposeLayersHighlighted(&target, *state);
    // The mask is 5 wide: the left half of the layer turns white, the rest stays.
    EXPECT_EQ(Pixel(target, 2, 2), kWhite);
    EXPECT_EQ(Pixel(target, 6, 11), kWhite);
    EXPECT_EQ(Pixel(target, 7, 2), kRed);
    EXPECT_EQ(Pixel(target, 20, 2), kGreen);
    EXPECT_EQ(Pixel(target, 22, 17), kBlack);
    // Composing plainly afterwards shows red again, so the veil went onto the target and not into
    // the layer's own picture.
    Compose();
    EXPECT_EQ(Pixel(target, 2, 2), kRed);
}

// Opaque scaled layers past the right and bottom edges: the save picture narrows them, the
// sanitizers watch the blits stay inside the surfaces.
TEST_F(ComposeTest, ScaledLayersAtTheScreenEdges) {
    // Made the size of the real screen, because the positions below are set against its 800x600
    // edges.
    target.Release();
    ASSERT_EQ(target.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    struct Row {
        int32_t x, y, rate;
    } rows[] = {{790, 590, 200}, {795, 0, 50}, {0, 595, 150}, {805, 605, 200}, {-10, -10, 300}};
    // Nothing is compared in this loop; it passes when no blit leaves its surface. In the first
    // row the 20x20 picture doubles to 40x40 with only 10 columns and rows left, and the fourth
    // row lies wholly outside.
    for (const Row& r : rows) {
        LayerRecord& l = Put(1, "big.bmp", r.x, r.y);
        l.rate = r.rate;
        Compose();
        main.ComposeLayersHighlighted(&target, *state);
    }
    LayerRecord& l = Put(1, "big.bmp", 790, 590);
    l.rate = 100;
    main.ComposeLayersHighlighted(&target, *state);
    // At rate 100 the layer would reach (809, 609), so it must be cut at the edge yet still fill
    // the last pixel.
    EXPECT_EQ(Pixel(target, 799, 599), kGreen);
}

TEST_F(ComposeTest, LoadingALayerByItsOwnNameKeepsTheName) {
    LayerRecord& r = Put(1, "alpha.bmp");
    const int32_t old = r.image;
    // The name passed in is the record's own buffer, which the load also writes, so the name must
    // survive the old picture being given up.
    main.LoadLayerImage(r, r.file, pict.Get(), 0);
    EXPECT_STREQ(r.file, "alpha.bmp");
    EXPECT_NE(r.image, -1);
    EXPECT_EQ(main.GetImagePool().GetSurface(r.image)->GetWidth(), 20);
    EXPECT_EQ(r.kind, 2);
    // The new picture went to the lowest free slot, which the old one had just left.
    EXPECT_EQ(r.image, old);
    // One reference, not two: the reload dropped the old one before taking its own.
    EXPECT_EQ(main.GetImagePool().GetEntry(old)->refCount, 1);
    EXPECT_STREQ(main.GetImagePool().GetEntry(old)->name, "alpha.bmp");
}

TEST_F(ComposeTest, LoadLayerImageSetsKindRateAndGivesTheOldSlotBack) {
    struct Row {
        const char* name;
        const char* file;
        int32_t rateBefore, force100;
        int32_t kind, rate;
    } rows[] = {
        {"alpha picture, rate 0 becomes 100", "alpha.bmp", 0, 0, 2, 100},
        {"opaque picture keeps rate 50", "red.bmp", 50, 0, 0, 50},
        {"forced to 100", "red.bmp", 50, 1, 0, 100},
    };
    for (const Row& r : rows) {
        // A record outside the scene state. Its image is set to -1 so that the first load finds no
        // old slot to give back, and visible starts at 1 to show that loading clears it.
        LayerRecord rec{};
        rec.image = -1;
        rec.rate = r.rateBefore;
        rec.visible = 1;
        EXPECT_EQ(main.LoadLayerImage(rec, r.file, pict.Get(), r.force100), 1) << r.name;
        EXPECT_EQ(rec.kind, r.kind) << r.name;
        EXPECT_EQ(rec.rate, r.rate) << r.name;
        EXPECT_EQ(rec.used, 1) << r.name;
        EXPECT_EQ(rec.visible, 0) << r.name;
        const int32_t first = rec.image;
        main.LoadLayerImage(rec, "green.bmp", pict.Get(), 0);
        // The old slot is given back before the new picture takes the lowest free one.
        EXPECT_EQ(rec.image, first) << r.name;
        EXPECT_STREQ(main.GetImagePool().GetEntry(rec.image)->name, "green.bmp") << r.name;
        // Drops the last reference, so the next row begins with the slot free again.
        main.ReleaseLayerImage(rec);
        EXPECT_EQ(main.GetImagePool().GetEntry(first)->refCount, 0) << r.name;
    }
}

TEST_F(ComposeTest, AFullPoolLeavesTheLayerWithoutAPicture) {
    // Takes slots with 1x1 pictures until the pool answers -1, its sign that none is left.
    while (main.GetImagePool().AllocSolid(1, 1, 0, 0, 0) != -1) {
    }
    LayerRecord& r = Put(1, "red.bmp");
    // The record still counts as used and keeps its file name; only the picture is missing, so it
    // composes as nothing.
    EXPECT_EQ(r.image, -1);
    EXPECT_EQ(r.used, 1);
    EXPECT_STREQ(r.file, "red.bmp");
    Compose();
    EXPECT_TRUE(All(kBlack));
}

// Turning a picture layer into a colour layer clears its file name, remembers the fill colour and
// gives it an alpha plane of its own, hence kind 2.
TEST_F(ComposeTest, ColourLayersAndRelease) {
    LayerRecord& r = Put(1, "red.bmp");
    EXPECT_EQ(main.MakeColorLayer(r, 40, 30, 200, 100, 50, 128), 1);
    EXPECT_STREQ(r.file, "");
    EXPECT_EQ(std::vector<int>({r.fillColour[0], r.fillColour[1], r.fillColour[2]}),
              std::vector<int>({200, 100, 50}));
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.rate, 100);
    EXPECT_EQ(r.used, 1);
    CDirectDrawSurface* picture = main.GetImagePool().GetSurface(r.image);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetAlphaPlane()->GetWidth(), 40);
    // The last pixel of the 40x30 plane, which shows that the alpha fill reaches the far corner.
    EXPECT_EQ(picture->GetAlphaPlane()->GetRow(29)[39], 128);
    Compose();
    const uint32_t p = Pixel(target, 10, 10);
    // Red 200 at alpha 128 over black is about 200 * 128 / 255 = 100; the margin allows for
    // rounding in the blend and the pixel format.
    EXPECT_GT(p >> 16, 90u);
    EXPECT_LT(p >> 16, 110u);

    const int32_t slot = r.image;
    // Releasing frees the slot and resets the fill colour to white but leaves used at 1. The
    // second call, at the end, finds no picture and returns 0.
    EXPECT_EQ(main.ReleaseLayerImage(r), 1);
    EXPECT_EQ(r.image, -1);
    EXPECT_EQ(r.used, 1);
    EXPECT_EQ(std::vector<int>({r.fillColour[0], r.fillColour[1], r.fillColour[2]}),
              std::vector<int>({255, 255, 255}));
    EXPECT_EQ(main.GetImagePool().GetEntry(slot)->refCount, 0);
    EXPECT_EQ(main.ReleaseLayerImage(r), 0);
}

}  // namespace
