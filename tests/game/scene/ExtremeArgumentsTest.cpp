// Script arguments at the ends of the 32-bit range: the commands store saturated values, and
// nothing downstream (layout, composition, drawing) computes past the range. Meant to run under
// UndefinedBehaviorSanitizer, where any overflow ends the test.
#include <climits>
#include <memory>
#include <string>

#include "game/data/ScriptState.h"
#include "game/data/SystemData.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;

// Kept as text because the values have to pass through the script's own number parsing.
constexpr const char* kMax = "2147483647";
constexpr const char* kMin = "-2147483648";

// Builds one script line, such as "<WinPos 1,2>" with its line end. The first argument follows a
// space and later ones a comma. The line end matters because Lines counts story lines by it.
std::string Line(const std::string& command, std::initializer_list<std::string> arguments) {
    std::string s = "<" + command;
    const char* separator = " ";
    for (const std::string& a : arguments) {
        s += separator + a;
        separator = ",";
    }
    return s + ">\r\n";
}

// Plays short stories made of extreme arguments on a real script and game main. The font and the
// pictures last for the whole test, while Play replaces the script archive, the script and the
// game main, so no state carries over from one story to the next.
class ExtremeArguments : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        font.Init();
    }
    // Runs the story on a fresh game main, page by page, drawing every frame, until it ends or
    // the frames run out.
    void Play(const std::string& story, bool looks = false) {
        // The game main holds a raw pointer to the script, so it must go before the script is
        // replaced.
        main.reset();
        script = std::make_unique<CScript>();
        main = std::make_unique<CGameMain>(script.get(), pict.Get());
        main->GetTextLayer().SetContext({&font, script.get(), nullptr});
        // The new script has no archive yet, so the old archive can be replaced here. The new one
        // must be set before StartScript opens main.txt.
        scripts = std::make_unique<ScriptArchive>(
            std::initializer_list<std::pair<std::string, std::string>>{{"main.txt", story}});
        script->SetScriptArchive(scripts->Get());
        script->GetGameData().AllocSaveBuffers();
        main->StartScript("main.txt");
        SystemData& settings = script->GetGameData().GetSystemData();
        settings.textSpeed = 0;
        // The anti-aliased and outlined looks with the shadow have sums of their own.
        settings.antialias = settings.outline = settings.shadow = looks ? 1 : 0;
        // Forty frames of 33 ms. A button release after every frame moves the story past its page
        // waits; a story that gets stuck fails the line check afterwards instead of looping
        // forever.
        for (int frame = 0; frame < 40; ++frame) {
            nuv::headless::Advance(33);
            main->Update();
            main->Draw();
            main->EventProc(nullptr, WM_LBUTTONUP, 0, 0);
        }
        // The story ran to its end.
        EXPECT_GE(State().lineIndex, Lines(story));
    }
    // Counts line ends, resuming two characters after each hit, so a story of two terminated lines
    // gives 2. Text after the last line end would not be counted.
    static int32_t Lines(const std::string& story) {
        int32_t n = 0;
        for (size_t at = story.find("\r\n"); at != std::string::npos; at = story.find("\r\n", at + 2)) ++n;
        return n;
    }
    ScriptState& State() { return *script->GetGameData().GetState(); }

    CFontDraw font;
    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 200, 100, 50)}, {"chr.bmp", Bmp(100, 100, 255, 0, 0, 255)}}};
    // The order of these three matters: members are destroyed in reverse, so the game main goes
    // first, then the script it points to, then the archive that script reads.
    std::unique_ptr<ScriptArchive> scripts;
    std::unique_ptr<CScript> script;
    std::unique_ptr<CGameMain> main;
};

TEST_F(ExtremeArguments, AreStoredSaturatedAndDrawnWithoutOverflow) {
    const std::string page = "漢字abc<KW>\r\n";
    const std::string ruby = Line("WinRubi", {"漢字", "かんじ"}) + "<KW>\r\n";
    // The magnitude of the smallest value, 2147483648, is one more than a 32-bit int can hold, so
    // printing its digits cannot rely on plain negation.
    const std::string number = Line("WinNumber", {kMin, "Full", "Comma"}) + Line("WinNumber", {kMax}) + "<KW>\r\n";
    // The rows that move the background against a character put the two at opposite ends on both
    // axes. Their distance, 2147483647 minus -2147483648, is 4294967295 and does not fit in 32
    // bits.
    struct Row {
        const char* what;
        std::string story;
    } rows[] = {
        {"WinPos at the top", Line("WinPos", {kMax, kMax}) + page},
        {"WinPos at the bottom", Line("WinPos", {kMin, kMin}) + page},
        {"WinSetPry", Line("WinSetPry", {kMax, kMin, kMax}) + page},
        {"ChrDel the last slot", Line("ChrSet", {"0", "chr.bmp"}) + Line("ChrDel", {kMax}) + Line("ChrDel", {kMin}) +
                                     "<UpDate Normal>\r\n" + page},
        {"BgSetXY against ChrSetXY",
         "<BgSet bg.bmp>\r\n" + Line("ChrSet", {"0", "chr.bmp"}) + Line("ChrSetXY", {"0", kMax, kMin}) +
             Line("BgSetXY", {kMin, kMax}) + "<UpDate Normal>\r\n" + page},
        {"BgSetXY against a zoomed character",
         "<BgSet bg.bmp>\r\n" + Line("ChrSet", {"0", "chr.bmp"}) + Line("ChrSetXY", {"0", kMin, kMax, "50"}) +
             Line("BgSetXY", {kMax, kMin}) + "<UpDate Normal>\r\n" + page},
        {"BgSetRate and BgSetXY", "<BgSet bg.bmp>\r\n" + Line("BgSetRate", {"300"}) + Line("BgSetXY", {kMax, kMax}) +
                                      "<UpDate Normal>\r\n" + page},
        {"WinFontSize at the top", Line("WinFontSize", {kMax, kMax}) + page + ruby + number},
        {"WinFontSize at the bottom", Line("WinFontSize", {kMin, kMin}) + page + ruby + number},
        {"WinRubi and WinNumber at the usual size", ruby + number},
    };
    for (const Row& r : rows) {
        // Each story is played with the plain text look and again with anti-aliasing, outline and
        // shadow. No pixels are compared: a row passes when the story reaches its end.
        for (bool looks : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (looks ? ", anti-aliased and outlined" : ""));
            Play(r.story, looks);
        }
    }
}

TEST_F(ExtremeArguments, SaturateWhereTheyAreStored) {
    // No WinCurrent is given, so WinPos and WinFontSize act on window 0. The closing page wait
    // keeps the story to the usual form.
    Play(Line("WinPos", {kMax, kMin}) + Line("WinSetPry", {kMax, kMin, "1"}) + Line("WinFontSize", {kMax, kMin}) +
         "<KW>\r\n");
    const WindowRecord* w = State().windowRecords;
    EXPECT_EQ(w[0].x, INT_MAX);
    EXPECT_EQ(w[0].y, INT_MIN);
    // The text offset of 46 would pass INT_MAX, so x stays there, whereas y has room and becomes
    // INT_MIN + 32.
    EXPECT_EQ(w[3].x, INT_MAX);
    EXPECT_EQ(w[3].y, INT_MIN + 32);
    // Ten times the argument is out of range, so window and text end up with the same priority at
    // either end. The ordinary argument 1 still gives 11 and 10.
    EXPECT_EQ(w[0].priority, INT_MAX);
    EXPECT_EQ(w[3].priority, INT_MAX);
    EXPECT_EQ(w[1].priority, INT_MIN);
    EXPECT_EQ(w[4].priority, INT_MIN);
    EXPECT_EQ(w[2].priority, 11);
    EXPECT_EQ(w[5].priority, 10);
    // The width is held at INT_MAX, while the height ends 21 above INT_MIN because adding to the
    // lowest value stays in range.
    EXPECT_EQ(State().fonts[0].cellWidth, INT_MAX);
    EXPECT_EQ(State().fonts[0].cellHeight, INT_MIN + 21);
}

}  // namespace
