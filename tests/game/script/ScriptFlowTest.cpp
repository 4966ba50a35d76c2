/*
 * Runs small scripts from an in-memory archive through the parser and checks the codes returned,
 * the jump and return stack, and the flags for pages already read. SetUp installs the archive and
 * the flag table and only then loads main.txt. From there a test either calls ParseLine until code
 * 20 ends the story, or hands Run one command and looks at the story state. A jump or return that
 * fails gives 21, one that goes through gives 16.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/support/ScriptArchive.h"
#include "tests/game/support/ScriptFixture.h"

namespace {

// A read-flag table as kidoku.dat holds it: the files in archive order with their page counts.
std::vector<uint8_t> ReadFlagTable(const std::vector<std::pair<std::string, uint32_t>>& files) {
    // The layout is a 4-byte count, then 32 bytes for each file (28 of name, 4 of zero), then for
    // each file the 4-byte offset of its first flag, then the flags and 16 more zero bytes.
    // Numbers are little-endian. For page counts 3, 1 and 0 the offsets are 0, 3 and 4, the flags
    // begin at 4 + 36 * 3 = 112 and the table has 132 bytes.
    std::vector<uint8_t> t;
    auto put = [&t](uint32_t v) {
        for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(files.size()));
    for (const auto& f : files) {
        std::string name = f.first;
        name.resize(28, '\0');
        t.insert(t.end(), name.begin(), name.end());
        put(0);
    }
    uint32_t sum = 0;
    for (const auto& f : files) {
        put(sum);
        sum += f.second;
    }
    t.resize(t.size() + sum + 16, 0);
    return t;
}

const char kMain[] =
    "<SceneSet 第一話>\r\n"
    "Hello\r\n"
    "<KW>\r\n"
    "<TW 100>\r\n"
    "<WinImage win.bmp>\r\n"
    "<SndPlay bgm01,a.ogg>\r\n"
    "<RenderSet>\r\n"
    "<BgSet bg.bmp>\r\n"
    "<UpDate Cross,500>\r\n"
    "<RenderUpdate>\r\n"
    "<WinFrame ON>\r\n"
    "<NoSuch>\r\n"
    "<JumpR sub,sub.txt>\r\n"
    "【ボブ】\r\n"
    "<SltAdd 0,L,choice>\r\n"
    "<SltRun>\r\n"
    "<SltMaskRun>\r\n"
    "<Jump nowhere,missing.txt>\r\n"
    "#\r\n";
const char kSub[] =
    "[sub]\r\n"
    "<Return>\r\n";

class ScriptFlow : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        script->SetScriptArchive(arc.Get());
        script->GetGameData().SetReadFlagTable(ReadFlagTable({{"flags.txt", 3}, {"main.txt", 1}, {"sub.txt", 0}}));
        ASSERT_EQ(script->LoadScriptFile(*state, "main.txt"), 1);
    }
    // Runs lines until the story ends; the codes met.
    std::vector<int32_t> RunToEnd() {
        std::vector<int32_t> codes;
        for (int i = 0; i < 200; ++i) {
            codes.push_back(script->ParseLine(*state));
            if (codes.back() == 20) break;
        }
        return codes;
    }
    const uint8_t* Flags() {
        const std::vector<uint8_t>& t = script->GetGameData().GetReadFlagTable();
        return t.data() + 4 + 36 * 3;
    }

    // empty.txt holds a single NUL, so the file has a size of 1 but its text is empty; that
    // separates it from a file that cannot be found.
    ScriptArchive arc{{{"main.txt", kMain},
                       {"sub.txt", kSub},
                       {"flags.txt", "a\r\n<KW>\r\nb\r\n<KW>\r\nc\r\n<KW>\r\n#"},
                       {"empty.txt", std::string(1, '\0')}}};
};

TEST_F(ScriptFlow, EveryLineCodeOfTheStory) {
    std::vector<int32_t> codes = RunToEnd();
    std::set<int32_t> met(codes.begin(), codes.end());
    // A set drops order and repeats: it says that each of these codes came up and no other. The
    // jump to missing.txt gives the 21 and raises the only message box.
    EXPECT_EQ(met, (std::set<int32_t>{0, 1, 2, 3, 6, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22}));
    EXPECT_STREQ(state->sceneName, "第一話");
    EXPECT_STREQ(state->windowSettings[0].picture, "win.bmp");
    EXPECT_EQ(state->windowSettings[0].frame, 1u);
    EXPECT_EQ(state->choiceRun, 1);
    EXPECT_STREQ(state->textChoices[0].label, "L");
    EXPECT_EQ(state->callStackDepth, 0);
    EXPECT_STREQ(state->scriptName, "main.txt");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "スクリプトサイズが取得できませんでした");
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
}

TEST_F(ScriptFlow, FailedJumpKeepsTheRunningScript) {
    int32_t tokens = script->GetSource().GetTokenCount();
    state->lineIndex = 7;
    EXPECT_EQ(Run("<Jump start,missing.txt>"), 21);
    EXPECT_STREQ(state->scriptName, "main.txt");
    EXPECT_EQ(state->lineIndex, 7);
    EXPECT_EQ(script->GetSource().GetTokenCount(), tokens);
    EXPECT_EQ(Run("<JumpR start," + std::string(40, 'n') + ">"), 21);  // cannot be a script name
    EXPECT_STREQ(state->scriptName, "main.txt");
    EXPECT_EQ(Run("<Jump start,empty.txt>"), 16);  // an empty script, not the old tokens
    EXPECT_STREQ(state->scriptName, "empty.txt");
    EXPECT_EQ(script->GetSource().GetTokenCount(), 0);
}

TEST_F(ScriptFlow, JumpRAndReturn) {
    // Run leaves the line index alone, so the 4 set here is what gets stacked and what Return
    // brings back.
    state->lineIndex = 4;
    EXPECT_EQ(Run("<JumpR sub,sub.txt>"), 16);
    EXPECT_STREQ(state->scriptName, "sub.txt");
    EXPECT_EQ(state->callStackDepth, 1);
    EXPECT_STREQ(state->callStackNames[0], "main.txt");
    EXPECT_EQ(state->callStackLines[0], 4);
    EXPECT_EQ(state->lineIndex, 0);
    EXPECT_EQ(Run("<Return>"), 16);
    EXPECT_STREQ(state->scriptName, "main.txt");
    EXPECT_EQ(state->lineIndex, 4);
    EXPECT_EQ(state->callStackDepth, 0);
    EXPECT_TRUE(Boxes().empty());

    EXPECT_EQ(Run("<Return>"), 21);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "JumpRのスタック数とReturnが一致しません。");
    EXPECT_EQ(Boxes()[0].caption, "ERROR");

    // A failed reload still uses up the entry.
    std::strcpy(state->callStackNames[0], "missing.txt");
    state->callStackDepth = 1;
    EXPECT_EQ(Run("<Return>"), 21);
    EXPECT_EQ(state->callStackDepth, 0);
}

TEST_F(ScriptFlow, CallStackHoldsNinetyNineCalls) {
    // A label is added with its brackets but named without them in a jump. Setting the depth to 98
    // stands for 98 calls, so the next one fills the last entry, index 98, and the one after it is
    // refused with the depth still 99.
    script->GetSource().GetLabels().Add("[here]", 3);
    state->callStackDepth = 98;
    state->lineIndex = 9;
    EXPECT_EQ(Run("<JumpR here>"), 16);
    EXPECT_EQ(state->callStackDepth, 99);
    EXPECT_EQ(state->lineIndex, 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Run("<JumpR here>"), 21);
    EXPECT_EQ(state->callStackDepth, 99);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "JumpRのスタック数がオーバーしました。");
    EXPECT_EQ(Run("<JumpClear>"), 1);
    EXPECT_EQ(state->callStackDepth, 0);
    EXPECT_EQ(state->callStackNames[98][0], 0);
}

TEST_F(ScriptFlow, JumpToAMissingLabel) {
    state->lineIndex = 6;
    EXPECT_EQ(Run("<Jump nowhere>"), 16);
    EXPECT_EQ(state->lineIndex, 6);
    // A missing label leaves the line where it is, 6 in the running script above, but here loading
    // sub.txt has put it at 0 first.
    EXPECT_EQ(Run("<Jump nowhere,sub.txt>"), 16);
    EXPECT_EQ(state->lineIndex, 0);
    EXPECT_EQ(Run("<Jump sub,>"), 16);  // an empty file: the current script
    EXPECT_STREQ(state->scriptName, "sub.txt");
}

TEST_F(ScriptFlow, KwMarksPagesRead) {
    ASSERT_EQ(script->LoadScriptFile(*state, "flags.txt"), 1);
    CGameData& data = script->GetGameData();
    EXPECT_EQ(data.GetReadFileIndex(), 0);
    std::vector<int32_t> codes = RunToEnd();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2), 3);
    // Pages 1 and 2; the last page stands right before "#" and has no flag.
    EXPECT_EQ(Flags()[1], 1);
    EXPECT_EQ(Flags()[2], 1);
    EXPECT_EQ(Flags()[3], 0);
    EXPECT_EQ(data.GetPageRead(), 0u);
    EXPECT_EQ(history->GetRingCount(), 3);

    // The record is found in any letter case.
    ASSERT_EQ(script->LoadScriptFile(*state, "FLAGS.TXT"), 1);
    EXPECT_EQ(data.GetReadFileIndex(), 0);
    // The second reading stops at its first <KW>. That page was flagged in the first run, so it
    // now counts as read, where the first run ended with 0.
    for (int32_t code = 0; code != 2;) code = script->ParseLine(*state);
    EXPECT_EQ(data.GetPageRead(), 1u);
    EXPECT_EQ(state->messages[0].pageStart, state->messages[0].charCount);
}

}  // namespace
