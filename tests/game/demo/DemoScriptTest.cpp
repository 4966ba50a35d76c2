// The demo story played on the script side alone, once through each side of its choice: every
// line of main.txt and lamp.txt runs on one of the two paths, none gives an error or names an
// unknown command, every jump lands on its label, every file a line names is in its archive,
// and the tables that go with it load and agree with the pictures.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/script/NameTable.h"
#include "game/script/Script.h"
#include "screens/effects/FallingObject.h"
#include "screens/effects/InstantChangeEffect.h"
#include "tests/engine/file/TempDir.h"
#include "tests/support/Headless.h"

namespace {

constexpr const char* kScripts[] = {"main.txt", "lamp.txt"};

struct Play {
    std::set<std::pair<std::string, int32_t>> visited;  // script name, token index
    std::vector<int32_t> codes;
    std::vector<std::string> problems;
    std::set<std::string> effects;  // "UpDate kind" and "Effect kind" as they ran
    int32_t route = -1, mood = -1, lamps = -1, cleared = -1;
    std::string lastScript;
    int32_t callDepth = -1;
};

class DemoScriptTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        CArchive* all[] = {&scripts, &pict, &bgm, &se, &voice};
        const char* names[] = {"Script.arc", "Pict.arc", "Bgm.arc", "Se.arc", "Voice.arc"};
        for (int i = 0; i < 5; ++i) {
            all[i]->SetKey(kArchiveIndexKey);
            ASSERT_EQ(all[i]->Open((std::string(NUV_DEMO_DIR) + "/" + names[i]).c_str()), 1u) << names[i];
        }
        base = dir.File("");
    }

    // A script object set up as start-up sets it: tables, names, read flags, sound channels.
    std::unique_ptr<CScript> MakeScript() {
        auto script = std::make_unique<CScript>();
        script->SetScriptArchive(&scripts);
        script->SetHistory(&history);
        EXPECT_EQ(script->LoadNumCsv("num.csv"), 1);
        EXPECT_EQ(script->LoadIconListCsv("iconlist.csv"), 1);
        EXPECT_EQ(script->LoadHighlightCsv("highlight.csv"), 1);
        EXPECT_EQ(script->LoadNamePlateCsv("name_plate.csv"), 1);
        CNameTable names;
        names.SetArchive(&scripts);
        EXPECT_EQ(names.Load(script->GetGameData().GetSystemData()), 1);
        EXPECT_TRUE(script->GetGameData().LoadReadFlags(base.c_str(), &scripts));
        for (int n = 0; n < CScript::kSoundChannels; ++n)
            script->GetSoundChannel(n)->SetArchive(n < 2 ? &bgm : n < CScript::kFirstVoiceChannel ? &se : &voice);
        return script;
    }

    static bool Has(const CArchive& archive, const char* name) { return archive.FindEntry(name) != nullptr; }

    // The story from its first line to "#", taking choice `pick` at every text choice and leaving
    // `chosen` in "SEL_PID" at every parameter screen, as the screen would.
    Play PlayThrough(int pick, int32_t chosen = 0) {
        Play play;
        auto script = MakeScript();
        auto state = std::make_unique<ScriptState>();
        script->ResetState(*state);
        if (script->LoadScriptFile(*state, "main.txt") != 1) {
            play.problems.push_back("main.txt does not load");
            return play;
        }
        auto where = [&](const std::string& name, int32_t line) { return name + " token " + std::to_string(line); };
        for (int steps = 0; steps < 5000; ++steps) {
            const std::string name = state->scriptName;
            const int32_t line = state->lineIndex;
            play.visited.insert({name, line});
            const int32_t code = script->ParseLine(*state);
            play.codes.push_back(code);
            const std::string command = script->GetCommandName();
            auto arg = [&](int n) { return std::string(script->GetArgument(n)); };
            auto problem = [&](const std::string& what) { play.problems.push_back(where(name, line) + ": " + what); };
            if (code == CScript::kError) problem("error line " + command);
            if (code == CScript::kNext && command != "If") problem("unknown command " + command);
            if ((command == "Jump" || command == "JumpR" || command == "If") && code == CScript::kJumped &&
                script->GetSource().GetLabels().Find(arg(0)) != state->lineIndex)
                problem("no label " + arg(0));
            if (command == "If" && code == CScript::kNext && !script->GetSource().GetLabels().Contains(arg(0)))
                problem("no label " + arg(0));
            if ((command == "BgSet" || command == "WinImage") && !Has(pict, arg(0).c_str())) problem("no picture " + arg(0));
            if (command == "ChrSet" && !Has(pict, arg(1).c_str())) problem("no picture " + arg(1));
            if (command == "UpDate" || command == "Effect") play.effects.insert(command + " " + arg(0));
            if (command == "UpDate") {
                // The mask or pattern picture of the kinds that read one.
                const std::string kind = arg(0);
                const std::string file = kind == "AlphaC" ? arg(1)
                                         : kind == "ImageCross" || kind == "ImageBlind" || kind == "ImageCross2" ||
                                                   kind == "Pattern"
                                             ? arg(2)
                                             : "";
                if (!file.empty() && !Has(pict, file.c_str())) problem("no mask " + file);
            }
            if (command == "UpDate" && arg(0) == "Scroll2" && !Has(pict, arg(9).c_str())) problem("no picture " + arg(9));
            if (command == "WeatherMask" && arg(0) != "OFF" && !Has(pict, arg(0).c_str())) problem("no mask " + arg(0));
            if (command == "Snow" && arg(0) == "ON" && !Has(pict, arg(1).empty() ? "yuki.bmp" : arg(1).c_str()))
                problem("no flake " + arg(1));
            // The install folder's Movie folder holds the movie, as MoviePlay looks for it there.
            if (command == "MoviePlay" && !std::filesystem::is_regular_file(std::filesystem::path(NUV_DEMO_DIR) / "Movie" / arg(0)))
                problem("no movie " + arg(0));
            if (command == "SndPlay" && arg(1) != "BUF") {
                const std::string ch = arg(0);
                const CArchive& archive = ch.rfind("bgm", 0) == 0 ? bgm : ch.rfind("se", 0) == 0 ? se : voice;
                if (!Has(archive, arg(1).c_str())) problem("no sound " + arg(1));
            }
            if (code == CScript::kSpeakerLine) {
                int32_t x = 0, y = 0;
                const MessageText& text = state->messages[state->currentWindow];
                if (!script->FindNamePlate(text.speakerName, &x, &y)) problem("no name chip for " + arg(0));
                if (text.speakerIndex < 0) problem("no name.csv row for " + arg(0));
            }
            if (code == CScript::kPageWait || code == CScript::kTimedWait) {
                const MessageText& text = state->messages[state->currentWindow];
                for (int32_t i = 0; i < text.charCount; ++i) {
                    char file[32] = {};
                    if (text.chars[i].isIcon &&
                        (!script->GetIconList().GetFile(text.chars[i].iconIndex, file) || !Has(pict, file)))
                        problem("an icon without its picture");
                }
            }
            if (code == CScript::kTextChoice) {
                const ChoiceRecord& choice = state->textChoices[pick];
                if (state->textChoices[0].text[0] == '\0' || state->textChoices[1].text[0] == '\0') problem("not two choices");
                if (script->JumpToLabel(*state, choice.label) != 1) problem(std::string("no label ") + choice.label);
            }
            if (command == "PlayStart") {
                CVariableTable& v = script->GetVariables();
                const int32_t offered = v.Get("A_00_CMD") + v.Get("A_01_CMD") + v.Get("A_03_CMD");
                if (v.Get("SEL_CID") != 0 || offered != 3) problem("not three commands for the first heroine");
                if (v.Set("SEL_PID", chosen) != 1) problem("no SEL_PID");
            }
            if (code == CScript::kEndOfStory) break;
        }
        CVariableTable& v = script->GetVariables();
        play.route = v.Get("route");
        play.mood = v.Get("mood");
        play.lamps = v.Get("lamps");
        play.cleared = v.Get("g_clear_flg");
        play.lastScript = state->scriptName;
        play.callDepth = state->callStackDepth;
        return play;
    }

    TempDir dir;
    std::string base;
    CArchive scripts, pict, bgm, se, voice;
    CHistory history;
};

TEST_F(DemoScriptTest, TheTablesLoadAndAgreeWithThePictures) {
    auto script = MakeScript();
    // Every inline icon has its picture; the chips lie inside the name-chip sheet.
    CIconList& icons = script->GetIconList();
    for (const char* key : {"heart", "lamp"}) {
        char file[32] = {};
        ASSERT_TRUE(icons.GetFile(icons.Find(key), file)) << key;
        EXPECT_TRUE(Has(pict, file)) << file;
    }
    CDIB chips;
    ASSERT_EQ(chips.Read("NAMECHIP.BMP", &pict), CDIB::kRead);
    const SystemData& system = script->GetGameData().GetSystemData();
    for (const char* speaker : {"ルカ", "ミオ", "灯守"}) {
        int32_t x = -1, y = -1;
        ASSERT_TRUE(script->FindNamePlate(speaker, &x, &y)) << speaker;
        EXPECT_LE(x + 56, chips.GetWidth());
        EXPECT_LE(y + 32, chips.GetHeight());
        EXPECT_TRUE(std::any_of(std::begin(system.characterNames), std::end(system.characterNames),
                                [&](const char* n) { return std::string(n) == speaker; }));
    }
    for (const char* variable : {"g_clear_flg", "mood", "route", "lamps"}) EXPECT_EQ(script->GetVariables().Get(variable), 0) << variable;
    char mask[32] = {};
    ASSERT_EQ(script->FindHighlight("bg_dusk.bmp", mask), 1);
    EXPECT_TRUE(Has(pict, mask));
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
}

// The scrolls travel over pictures larger than the screen, as far as the script takes them.
TEST_F(DemoScriptTest, TheScrollBackgroundsAreLargerThanTheScreen) {
    struct Row {
        const char* picture;
        int width, height;
    } rows[] = {{"bg_slope.bmp", 800, 1200}, {"bg_town_wide.bmp", 1600, 600}};
    for (const Row& r : rows) {
        CDIB dib;
        ASSERT_EQ(dib.Read(r.picture, &pict), CDIB::kRead) << r.picture;
        EXPECT_EQ(dib.GetWidth(), r.width) << r.picture;
        EXPECT_EQ(dib.GetHeight(), r.height) << r.picture;
    }
}

// The weather's pictures and the animation's frames are there, the leaf strips as wide as their
// cells, the frames in their order of end times.
TEST_F(DemoScriptTest, TheWeatherPicturesAndTheAnimationFramesAreThere) {
    for (const LeafType& type : CFallingObject::kLeafTypes) {
        CDIB strip;
        ASSERT_EQ(strip.Read(type.picture, &pict), CDIB::kRead) << type.picture;
        EXPECT_GE(strip.GetWidth(), type.cellWidth * type.frames) << type.picture;
        EXPECT_GE(strip.GetHeight(), type.cellHeight) << type.picture;
    }
    for (const char* name : {"yuki.bmp", "bg_street_mask.bmp"}) EXPECT_TRUE(Has(pict, name)) << name;
    CInstantChangeEffect animation;
    ASSERT_EQ(animation.LoadTable(&scripts), 1u);
    const int32_t frames = std::atoi(animation.GetTable().GetString("lamps_on_枚数").c_str());
    ASSERT_EQ(frames, 4);
    uint32_t lastEnd = 0;
    for (int32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(animation.SplitFields(animation.GetTable().GetString(("lamps_on_" + std::to_string(i)).c_str()).c_str()), 2);
        EXPECT_TRUE(Has(pict, animation.GetField(0))) << animation.GetField(0);
        EXPECT_GT(static_cast<uint32_t>(std::atoi(animation.GetField(1))), lastEnd);
        lastEnd = static_cast<uint32_t>(std::atoi(animation.GetField(1)));
    }
    EXPECT_EQ(std::string(animation.GetField(0)), "bg_street_lit3.bmp");
}

// The cells the game main task and the choice tester cut from the system pictures hold something.
TEST_F(DemoScriptTest, EveryCellOfTheSystemPicturesIsDrawn) {
    struct Cell {
        const char* picture;
        int x, y, width, height;
    } cells[] = {
        {"WIN_PARTS.BMP", 0, 200, 80, 16},   {"WIN_PARTS.BMP", 80, 200, 80, 16},  {"WIN_PARTS.BMP", 160, 200, 80, 16},
        {"WIN_PARTS.BMP", 240, 200, 80, 16}, {"WIN_PARTS.BMP", 320, 200, 80, 16}, {"WIN_PARTS.BMP", 0, 216, 80, 16},
        {"WIN_PARTS.BMP", 80, 216, 80, 16},  {"WIN_PARTS.BMP", 160, 216, 80, 16}, {"WIN_PARTS.BMP", 240, 216, 80, 16},
        {"WIN_PARTS.BMP", 320, 216, 80, 16}, {"WIN_PARTS.BMP", 400, 200, 24, 24}, {"WIN_PARTS.BMP", 424, 200, 24, 24},
        {"WIN_PARTS.BMP", 448, 200, 24, 24}, {"hit.BMP", 0, 0, 800, 40},          {"icon_heart.bmp", 0, 0, 25, 25},
        {"icon_lamp.bmp", 0, 0, 25, 25},
        // The backlog's scroll arrows (pressed in the second column), thumb rows and voice icons.
        {"WIN_PARTS.BMP", 0, 232, 20, 20},   {"WIN_PARTS.BMP", 0, 252, 20, 20},   {"WIN_PARTS.BMP", 0, 272, 20, 20},
        {"WIN_PARTS.BMP", 0, 292, 20, 20},   {"WIN_PARTS.BMP", 20, 232, 20, 20},  {"WIN_PARTS.BMP", 20, 252, 20, 20},
        {"WIN_PARTS.BMP", 20, 272, 20, 20},  {"WIN_PARTS.BMP", 20, 292, 20, 20},  {"WIN_PARTS.BMP", 0, 312, 20, 5},
        {"WIN_PARTS.BMP", 40, 232, 20, 20},  {"WIN_PARTS.BMP", 40, 252, 20, 20},
    };
    for (const Cell& cell : cells) {
        CDIB dib;
        ASSERT_EQ(dib.Read(cell.picture, &pict), CDIB::kRead) << cell.picture;
        ASSERT_TRUE(dib.HasAlpha()) << cell.picture;
        ASSERT_LE(cell.x + cell.width, dib.GetWidth());
        ASSERT_LE(cell.y + cell.height, dib.GetHeight());
        // Opaque enough to see, and transparent somewhere so that the scene shows round it.
        int seen = 0, clear = 0;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                const uint8_t a = dib.GetAlphaPlane()->GetRow(y)[x];
                seen += a >= 128;
                clear += a == 0;
            }
        EXPECT_GT(seen, 0) << cell.picture << " " << cell.x << "," << cell.y;
        EXPECT_GT(clear, 0) << cell.picture << " " << cell.x << "," << cell.y;
    }
}

TEST_F(DemoScriptTest, EveryMaskNoiseAndBlurKindRunsOnBothPaths) {
    // The parameter screen's choices: polish (0) on the alley, oil (1) on the avenue, then the
    // rest (3) and the end button (11).
    const Play alley = PlayThrough(0, 0), avenue = PlayThrough(1, 1), rest = PlayThrough(0, 3), none = PlayThrough(1, 11);
    for (const char* kind : {"UpDate ImageCross", "UpDate ImageBlind", "UpDate ImageCross2", "UpDate AlphaC",
                             "UpDate Pattern", "UpDate NoiseC", "Effect Blur", "Effect Blur2"}) {
        EXPECT_TRUE(alley.effects.count(kind)) << kind;
        EXPECT_TRUE(avenue.effects.count(kind)) << kind;
    }
}

// The masks cover the screen where the effect lays them over it, hold both ends of the scale,
// and the glow strip has eight 100 x 100 cells whose last is nearly clear (it stays on screen).
TEST_F(DemoScriptTest, TheMasksAndTheGlowStripHoldWhatTheirEffectsNeed) {
    for (const char* name : {"mask_fog.bmp", "mask_rays.bmp", "mask_edge.bmp", "mask_flame.bmp"}) {
        CAlphaPlane mask;
        ASSERT_EQ(mask.LoadFromBmp(name, &pict), 0) << name;
        if (std::string(name) != "mask_flame.bmp") {
            EXPECT_EQ(mask.GetWidth(), 800) << name;
            EXPECT_EQ(mask.GetHeight(), 600) << name;
        }
        const uint8_t* data = mask.GetData();
        const auto [low, high] = std::minmax_element(data, data + mask.GetWidth() * mask.GetHeight());
        EXPECT_LE(*low, 16) << name;
        EXPECT_GE(*high, 240) << name;
    }
    CDIB strip;
    ASSERT_EQ(strip.Read("pt_glow.bmp", &pict), CDIB::kRead);
    ASSERT_TRUE(strip.HasAlpha());
    EXPECT_EQ(strip.GetWidth(), 800);
    EXPECT_EQ(strip.GetHeight(), 100);
    for (int k = 0; k < 8; ++k) {
        int peak = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = k * 100; x < k * 100 + 100; ++x) peak = std::max<int>(peak, strip.GetAlphaPlane()->GetRow(y)[x]);
        if (k < 7) {
            EXPECT_GE(peak, 48) << "cell " << k;
        } else {
            EXPECT_LE(peak, 32) << "the last cell";
        }
    }
}

TEST_F(DemoScriptTest, MainRunsToTheEndWithoutAnErrorLine) {
    // The parameter screen's choices: polish (0) on the alley, oil (1) on the avenue, then the
    // rest (3) and the end button (11).
    const Play alley = PlayThrough(0, 0), avenue = PlayThrough(1, 1), rest = PlayThrough(0, 3), none = PlayThrough(1, 11);
    for (const Play* play : {&alley, &avenue, &rest, &none}) {
        for (const std::string& p : play->problems) ADD_FAILURE() << p;
        ASSERT_FALSE(play->codes.empty());
        EXPECT_EQ(play->codes.back(), CScript::kEndOfStory);
        for (int32_t code : {CScript::kSound, CScript::kPageWait, CScript::kTimedWait, CScript::kLayer, CScript::kEffect,
                             CScript::kWindowImage, CScript::kWindow, CScript::kTextChoice, CScript::kSpeakerLine})
            EXPECT_NE(std::find(play->codes.begin(), play->codes.end(), code), play->codes.end()) << code;
        // The round trip through lamp.txt came back to main.txt.
        EXPECT_EQ(play->lastScript, "main.txt");
        EXPECT_EQ(play->callDepth, 0);
        EXPECT_EQ(play->cleared, 1);
    }
    // Each path shows the moving and distorting kinds.
    for (const Play* play : {&alley, &avenue})
        for (const char* kind : {"UpDate Zoom", "UpDate ZoomR", "UpDate Raster", "UpDate Whirl", "UpDate Water",
                                 "UpDate Scroll", "UpDate Scroll2", "Effect Water", "Effect Rotate", "Effect Shake"})
            EXPECT_TRUE(play->effects.count(kind)) << kind;
    // The choice set its variable, and the branches after it differ.
    EXPECT_EQ(alley.route, 1);
    EXPECT_EQ(avenue.route, 2);
    EXPECT_EQ(alley.mood, 2);
    EXPECT_EQ(avenue.mood, 0);
    EXPECT_EQ(alley.lamps, 12);
    // Between them the two paths run every line of both scripts.
    std::set<std::pair<std::string, int32_t>> visited;
    for (const Play* play : {&alley, &avenue, &rest, &none}) visited.insert(play->visited.begin(), play->visited.end());
    for (const char* name : kScripts) {
        auto script = MakeScript();
        auto state = std::make_unique<ScriptState>();
        ASSERT_EQ(script->LoadScriptFile(*state, name), 1) << name;
        const int32_t tokens = script->GetSource().GetTokenCount();
        for (int32_t i = 0; i < tokens; ++i) {
            std::string text;
            int32_t number = 0;
            script->GetSource().GetToken(i, &text, &number);
            EXPECT_TRUE(visited.count({name, i})) << name << " line " << number << " never runs: " << text;
            if (text[0] == '#') break;  // the empty rest of the last line
        }
    }
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
}

}  // namespace
