// Rebuilding the display from the state's records, as after a load: the pool comes back slot by
// slot, parts and tints are drawn again into the next state's pictures, a colour background
// turns opaque, and showing choices are registered again.
#include "tests/game/scene/ExecFixture.h"

namespace {

using exectest::ExecTest;
using exectest::Pixel;

class RestoreDisplay : public ExecTest {
protected:
    // The pool's table goes into the state, as the save screen does before writing, and the
    // display is rebuilt from it.
    void Restore() {
        std::memcpy(State().images, main.GetImagePool().GetEntries(), sizeof State().images);
        ASSERT_EQ(main.RestoreDisplay(), 1);
    }
};

TEST_F(RestoreDisplay, PartsAndTintsComeBackOnTheNextStatesPictures) {
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        int32_t record;
        int x, y;
        bool next;  // the next state's picture, else the current one's
    };
    const Row rows[] = {
        {"tint on a character", {"<ChrSet 1,chr.bmp>", "<ChrSetARGB 1,128,0,0,255>"}, 2, 5, 5, true},
        {"parts on a character", {"<ChrSet 0,chr.bmp>", "<ChrSetParts 0,parts.bmp,20,30>"}, 1, 22, 32, true},
        {"parts and tint shared with the current state",
         {"<ChrSet 2,chr.bmp>", "<ChrSetParts 2,parts.bmp,0,0>", "<ChrSetARGB 2,100,0,255,0>", "<UpDate Normal>"},
         3, 2, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const std::string& line : r.lines) Run(line);
        LayerRecord& record = r.next ? State().nextLayers.layers[r.record] : State().currentLayers.layers[r.record];
        const uint32_t colour = Pixel(*Picture(record), r.x, r.y);
        const uint8_t alpha = Alpha(Picture(record), r.x, r.y);
        Restore();
        EXPECT_EQ(Pixel(*Picture(record), r.x, r.y), colour);
        EXPECT_EQ(Alpha(Picture(record), r.x, r.y), alpha);
        EXPECT_NE(colour, 0xFF0000u);  // the untouched picture would be plain red
    }
}

TEST_F(RestoreDisplay, ABackgroundTintIsNotDrawnAgain) {
    Run("<BgSet bg.bmp>");
    Run("<BgSetARGB -1,128,0,0,255>");
    const LayerRecord& back = State().nextLayers.layers[0];
    ASSERT_NE(Pixel(*Picture(back), 5, 5), 0xC86432u);
    Restore();
    EXPECT_EQ(Pixel(*Picture(back), 5, 5), 0xC86432u);
}

TEST_F(RestoreDisplay, AColourBackgroundBecomesOpaqueAndKeepsItsColour) {
    Run("<BgSetColor 10,20,30>");
    Run("<UpDate Normal>");
    Run("<BgSetColor 40,50,60>");
    Restore();
    for (const LayerState* s : {&State().currentLayers, &State().nextLayers}) EXPECT_EQ(s->layers[0].kind, 0);
    EXPECT_EQ(Pixel(*Picture(State().nextLayers.layers[0]), 400, 300), 0x28323Cu);
    EXPECT_EQ(Pixel(*main.GetSceneSurface(1), 400, 300), 0x28323Cu);
    EXPECT_EQ(Pixel(*main.GetSceneSurface(0), 400, 300), 0x0A141Eu);
}

TEST_F(RestoreDisplay, ShowingTextChoicesAreRegisteredAgain) {
    Run("<SltAdd 0,A,one>");
    Run("<SltAdd 1,B,two>");
    Run("<SltRun>");
    State().choiceMode = 1;  // the game main's step sets it after the layout
    RECT before{};
    ASSERT_EQ(main.GetSelect().GetArea(1, &before), 0);
    main.GetSelect().ClearAreas();
    Restore();
    RECT after{};
    ASSERT_EQ(main.GetSelect().GetArea(1, &after), 0);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(RestoreDisplay, TheWindowsShowTheirTextsAndTheGameMainWordsStartOver) {
    const FontRecord& font = State().fonts[0];
    script->AppendText(State().messages[0], 0, font, "saved words", RECT{0, 0, 800, 200});
    main.GetHistory().GetWriteEntry().text.charCount = 1;
    main.GetHistory().Advance();
    CDirectDrawSurface* text = Picture(State().windowRecords[3]);
    ASSERT_NE(text, nullptr);
    text->FillRect(0, 0, 800, 200, 255, 255, 255);
    Restore();
    // The text image is drawn again from the page: cleared, then its characters.
    text = Picture(State().windowRecords[3]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Pixel(*text, 799, 199), 0u);
    EXPECT_EQ(main.IsPageWaiting(), 1);
    EXPECT_EQ(main.GetHistory().GetRingCount(), 0);
    EXPECT_EQ(main.GetSkip(), 0);
}

}  // namespace
