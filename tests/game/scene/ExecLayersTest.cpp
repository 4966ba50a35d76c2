/*
 * Checks the commands that change a layer's picture or drawing order: tints, parts, the seen flags
 * and character priorities. Commands edit the next state's records, whose image numbers lead to
 * surfaces in the game main's pool; UpDate makes the current state share those surfaces. Tests
 * therefore compare both the records and the pixels behind them. Record 0 is the background and
 * character slot n is record n + 1, so slot 2 is looked up as record 3.
 */
#include "tests/game/scene/ExecFixture.h"

namespace {

using exectest::ExecTest;
using exectest::Pixel;

// The colour of a one-colour picture after FadeToColor, by the blit family's own rule.
uint32_t Tinted(uint8_t r, uint8_t g, uint8_t b, uint8_t level, uint8_t tr, uint8_t tg, uint8_t tb) {
    // Blending through a real surface keeps the expected values in step with FadeToColor's
    // rounding. The tests then prove which picture, level and colour were used, not the blend
    // arithmetic itself.
    CDirectDrawSurface s;
    s.Create(1, 1, CDirectDrawSurface::kSystemMemory);
    s.FillRect(0, 0, 1, 1, r, g, b);
    s.FadeToColor(level, tr, tg, tb);
    return Pixel(s, 0, 0);
}

using LayerTint = ExecTest;

TEST_F(LayerTint, BothNamesTintAFreshCopyOfTheSlotsPictureAndNoteTheLayer) {
    struct Row {
        const char* name;
        const char* set;   // gives the layer its picture
        const char* tint;
        // Index into the layer array: slot -1 is the background at 0, slot 0 is 1, slot 2 is 3.
        int32_t record;
        uint32_t untinted;
        uint8_t level;
    } rows[] = {
        {"background by -1", "<BgSet bg.bmp>", "<BgSetARGB -1,128,0,0,255>", 0, 0xC86432, 128},
        {"character slot 2", "<ChrSet 2,chr.bmp>", "<ChrSetARGB 2,200,0,255,0>", 3, 0xFF0000, 200},
        {"BgSetARGB takes a slot too", "<ChrSet 0,chr.bmp>", "<BgSetARGB 0,64,255,255,255>", 1, 0xFF0000, 64},
        {"level 0 reloads untinted", "<ChrSet 1,chr.bmp>", "<ChrSetARGB 1,0,0,0,255>", 2, 0xFF0000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(Run(r.set), CScript::kLayer);
        Run("<UpDate Normal>");  // the current scene now shares the picture
        LayerRecord& next = State().nextLayers.layers[r.record];
        const LayerRecord& current = State().currentLayers.layers[r.record];
        // Sharing has to be established first, or the later check that the two images differ would
        // prove nothing about copying.
        ASSERT_EQ(next.image, current.image);
        ASSERT_EQ(Run(r.tint), CScript::kLayer);
        EXPECT_EQ(State().nextLayers.lastEdited, r.record);
        EXPECT_EQ(next.tintLevel, r.level);
        // Level 0 counts as no tint, yet the slot still gets a fresh picture, as the next check
        // requires for that row too.
        EXPECT_EQ(next.tint, r.level ? 1 : 0);
        ASSERT_NE(next.image, current.image) << "a picture the screen shows is never tinted";
        EXPECT_EQ(Pixel(*Picture(current), 5, 5), r.untinted);
        const uint32_t c = r.untinted;
        // Splits the packed colour back into bytes: 0xC86432 gives 200, 100 and 50. At level 0 the
        // reloaded picture must show the file's own colour.
        const uint32_t expected = r.level == 0 ? c
                                               : Tinted(c >> 16, c >> 8 & 255, c & 255, r.level, next.tintColour[0],
                                                        next.tintColour[1], next.tintColour[2]);
        EXPECT_EQ(Pixel(*Picture(next), 5, 5), expected);
        if (r.level) {
            // Guards against a fade that changes nothing, which would satisfy the comparison above
            // with both sides untinted.
            EXPECT_NE(expected, c);
        }
    }
}

// A layer made from a plain colour has no file to reload, so its image number and its colour 10,
// 20, 30 (0x0A141E) survive the tint command. An empty slot stores the level but stays unused with
// image -1. A slot out of range leaves even the last edited layer at 8.
TEST_F(LayerTint, AColourLayerKeepsItsColourAndAnEmptySlotTakesNoPicture) {
    Run("<BgSetColor 10,20,30>");
    const int32_t image = State().nextLayers.layers[0].image;
    Run("<BgSetARGB -1,128,255,0,0>");
    EXPECT_EQ(State().nextLayers.layers[0].image, image);
    EXPECT_EQ(Pixel(*Picture(State().nextLayers.layers[0]), 0, 0), 0x0A141Eu);
    Run("<ChrSetARGB 7,128,255,0,0>");
    EXPECT_EQ(State().nextLayers.layers[8].image, -1);
    EXPECT_EQ(State().nextLayers.layers[8].used, 0);
    EXPECT_EQ(State().nextLayers.layers[8].tintLevel, 128);
    Run("<ChrSetARGB 50,128,255,0,0>");  // no such slot
    EXPECT_EQ(State().nextLayers.lastEdited, 8);
}

using LayerParts = ExecTest;

// The 10 by 10 parts picture at 20,30 covers x 20 to 29 and y 30 to 39. The first two points are
// opposite corners inside it, the other three lie one pixel outside. Inside, alpha 77 replaces the
// character's 255 rather than being blended with it.
TEST_F(LayerParts, ThePartsPixelsAndAlphaAreDrawnIntoTheLayersPicture) {
    Run("<ChrSet 0,chr.bmp>");
    ASSERT_EQ(Run("<ChrSetParts 0,parts.bmp,20,30>"), CScript::kLayer);
    const LayerRecord& record = State().nextLayers.layers[1];
    const PartsRecord& parts = State().nextLayers.parts[1];
    EXPECT_EQ(std::string(parts.file), "parts.bmp");
    EXPECT_EQ(parts.x, 20);
    EXPECT_EQ(parts.y, 30);
    EXPECT_EQ(State().nextLayers.lastEdited, 1);
    CDirectDrawSurface* picture = Picture(record);
    struct Point {
        int x, y;
        uint32_t colour;
        uint8_t alpha;
    } points[] = {{20, 30, 0x0000FF, 77}, {29, 39, 0x0000FF, 77}, {19, 30, 0xFF0000, 255},
                  {30, 39, 0xFF0000, 255}, {25, 40, 0xFF0000, 255}};
    for (const Point& p : points) {
        EXPECT_EQ(Pixel(*picture, p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(ExecTest::Alpha(picture, p.x, p.y), p.alpha) << p.x << "," << p.y;
    }
}

TEST_F(LayerParts, DelClearsTheRecordButThePartsStayUntilThePictureIsLoadedAgain) {
    Run("<ChrSet 0,chr.bmp>");
    Run("<ChrSetParts 0,parts.bmp,20,30>");
    const int32_t image = State().nextLayers.layers[1].image;
    // Parts are drawn into the layer's own picture, so clearing the record cannot take the pixels
    // out again. The image number stays the same and blue remains at 25,35.
    Run("<ChrSetParts 0,del>");
    EXPECT_EQ(State().nextLayers.parts[1].file[0], '\0');
    EXPECT_EQ(State().nextLayers.parts[1].x, 0);
    EXPECT_EQ(State().nextLayers.layers[1].image, image);
    EXPECT_EQ(Pixel(*Picture(State().nextLayers.layers[1]), 25, 35), 0x0000FFu);
    // A tint at level 0 serves as a plain reload here. With the parts record empty, the
    // character's red comes back.
    Run("<ChrSetARGB 0,0,0,0,0>");
    EXPECT_EQ(Pixel(*Picture(State().nextLayers.layers[1]), 25, 35), 0xFF0000u);
}

TEST_F(LayerParts, AReloadForATintDrawsTheRecordsPartsAgainBeneathTheTint) {
    Run("<ChrSet 0,chr.bmp>");
    Run("<ChrSetParts 0,parts.bmp,20,30>");
    Run("<ChrSetARGB 0,100,0,255,0>");
    CDirectDrawSurface* picture = Picture(State().nextLayers.layers[1]);
    // The parts pixel is tinted as well, so the parts must be drawn before the fade. The alpha of
    // 77 passes through the fade unchanged.
    EXPECT_EQ(Pixel(*picture, 25, 35), Tinted(0, 0, 255, 100, 0, 255, 0));
    EXPECT_EQ(Pixel(*picture, 5, 5), Tinted(255, 0, 0, 100, 0, 255, 0));
    EXPECT_EQ(ExecTest::Alpha(picture, 25, 35), 77);
}

}  // namespace

namespace {

using SeenFlags = exectest::ExecTest;

TEST_F(SeenFlags, BgSetAndChrSetMarkThePicturesOrdinalInPictArc) {
    // The Pict archive holds bg.bmp, chr.bmp, parts.bmp, win.bmp and mask.bmp in that order.
    struct Row {
        const char* line;
        int32_t ordinal;  // -1: nothing marked
    } rows[] = {
        {"<BgSet bg.bmp>", 0},
        {"<ChrSet 0,chr.bmp>", 1},
        {"<ChrSet 3,MASK.BMP>", 4},
        {"<BgSet missing.bmp>", -1},
        {"<ChrSet 1,missing.bmp>", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Clears the marks of the row before, so exactly one entry, or none for a missing file,
        // may be set afterwards. The MASK.BMP row shows that the name is matched without regard to
        // case.
        std::memset(Settings().pictureSeen, 0, sizeof Settings().pictureSeen);
        Run(r.line);
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Settings().pictureSeen[i], i == r.ordinal ? 1u : 0u) << i;
    }
}

using ChrSetPry = exectest::ExecTest;

TEST_F(ChrSetPry, PlacesOnlySlotsZeroToFourAndHidesTheRestUntilANewScript) {
    // Argument k names the slot drawn k-th; a slot outside 0..4 is not placed.
    ASSERT_EQ(Run("<ChrSetPry 3,0,7,4,-1>"), CScript::kLayer);
    const LayerRecord* layers = State().nextLayers.layers;
    // A placed slot gets priority k + 1: slot 3 at k = 0 gets 1, slot 0 gets 2 and slot 4 at k = 3
    // gets 4. The refused slot 7 still uses up number 3. Slots that were not named get -1, while
    // the background keeps 100.
    const int32_t expected[8] = {100, 2, -1, -1, 1, 4, -1, -1};  // record 0 is the background
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(layers[k].priority, expected[k]) << "record " << k;
    for (int32_t k = 8; k < LayerState::kLayers; ++k) EXPECT_EQ(layers[k].priority, -1) << "record " << k;
    main.StartScript("main.txt");
    for (int32_t k = 0; k < LayerState::kLayers; ++k) EXPECT_EQ(State().nextLayers.layers[k].priority, 100) << k;
}

}  // namespace
