/*
 * Feeds lines to the script parser and checks the code returned, the command name and the argument
 * slots left behind. Run hands over one line directly, while ParseLine takes the next token from
 * the script source, so the tests that step through lines first fill the source with AddToken.
 * Japanese text takes two bytes a character, and the length limits checked here are in bytes.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/support/ScriptFixture.h"

namespace {

using ScriptParse = ScriptFixture;

// The name ends at a blank or at ">", so "<Mov,a,5>" is one unknown name and gives 0. Blanks
// around an argument are dropped. Parentheses around a whole argument go too, as "(a>1)" becomes
// "a>1", and the ">" inside them does not close the command, but "x(1)" keeps its own. An empty
// place beside a comma counts as an argument. Letter case does not matter for finding a command,
// and the name is kept as written.
TEST_F(ScriptParse, CommandLines) {
    struct Row {
        const char* line;
        int32_t code;
        const char* name;
        std::vector<std::string> args;
    } rows[] = {
        {"<KW>", 2, "KW", {}},
        {"<KW >", 2, "KW", {""}},
        {"<kw>", 2, "kw", {}},
        {"<Mov a, 5>", 1, "Mov", {"a", "5"}},
        {"<Mov  a , 5 >", 1, "Mov", {"a", "5"}},
        {"<If L,(a>1),&,b==2>", 0, "If", {"L", "a>1", "&", "b==2"}},
        {"<If L,( a > 1 ))>", 16, "If", {"L", "a>1"}},
        {"<Mov a,x(1)>", 1, "Mov", {"a", "x(1)"}},
        {"<Jump L,>", 16, "Jump", {"L", ""}},
        {"<Rain ,,x>", 1, "Rain", {"", "", "x"}},
        {"<Mov,a,5>", 0, "Mov,a,5", {}},
        {"<KW", 21, "", {}},
        {"<Mov a,5", 21, "Mov", {"a"}},
        {"<Mov a,", 21, "Mov", {"a"}},
        {"<If L,(a>1", 21, "If", {"L"}},
        {"<NoSuchCommand>", 0, "NoSuchCommand", {}},
        {"<bgset x>", 11, "bgset", {"x"}},
        {"<UpDate Cross,500>", 12, "UpDate", {"Cross", "500"}},
        {"<RenderSet>", 10, "RenderSet", {}},
        {"<RenderUpdate>", 13, "RenderUpdate", {}},
        {"<MoviePlay m>", 9, "MoviePlay", {"m"}},
        {"<Rain 1>", 1, "Rain", {"1"}},
        {"<TW 500>", 3, "TW", {"500"}},
        {"<TitleReturn>", 14, "TitleReturn", {}},
    };
    for (const Row& r : rows) {
        script->ParseLine(*state);  // clears the name and the slots as every line does
        EXPECT_EQ(Run(r.line), r.code) << r.line;
        EXPECT_STREQ(script->GetCommandName(), r.name) << r.line;
        if (r.code != 21) {
            EXPECT_EQ(Arguments(), r.args) << r.line;
        }
    }
}

TEST_F(ScriptParse, ArgumentsAreBounded) {
    std::string line = "<Rain ";
    // Seventy numbers and the long text make 71 arguments; the first 64 are kept, so the last
    // slot, 63, holds "63".
    for (int i = 0; i < 70; ++i) line += std::to_string(i) + ",";
    line += std::string(300, 'x') + ">";
    EXPECT_EQ(Run(line), 1);
    EXPECT_EQ(script->GetArgumentCount(), 64);
    EXPECT_STREQ(script->GetArgument(63), "63");

    EXPECT_EQ(Run("<Rain " + std::string(300, 'y') + ">"), 1);
    EXPECT_EQ(std::string(script->GetArgument(0)), std::string(259, 'y'));
    // A long double-byte argument is cut before a character, not inside one.
    std::string wide;
    // Each character is two bytes: 129 of them make 258, and a 130th would need 260 where 259 fit.
    for (int i = 0; i < 150; ++i) wide += "あ";
    EXPECT_EQ(Run("<Rain " + wide + ">"), 1);
    EXPECT_EQ(std::string(script->GetArgument(0)).size(), 258u);
}

TEST_F(ScriptParse, SpeakerLines) {
    SystemData& system = script->GetGameData().GetSystemData();
    // Every slot gets a name first, because an empty slot matches the empty speaker, as slot 5
    // shows further down.
    for (int i = 0; i < SystemData::kCharacters; ++i) std::snprintf(system.characterNames[i], 260, "n%d", i);
    std::strcpy(system.characterNames[0], "アリス");
    std::strcpy(system.characterNames[2], "ボブ");
    struct Row {
        const char* line;
        const char* name;
        int32_t index;
    } rows[] = {
        {"【ボブ】", "ボブ", 2},
        {"【】", "", -1},
        {"【ボブ", "ボブ", 2},
        {"【ボブさん】", "ボブさん", -1},
        {"【ー】", "ー", -1},  // a trail byte equal to "[" is part of the name
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Run(r.line), 19) << r.line;
        EXPECT_STREQ(script->GetCommandName(), "名前");
        EXPECT_STREQ(script->GetArgument(0), r.name);
        EXPECT_STREQ(state->messages[0].speakerName, r.name);
        EXPECT_EQ(state->messages[0].speakerIndex, r.index) << r.line;
    }
    EXPECT_EQ(Run("あいう"), 0);
    system.characterNames[5][0] = 0;  // an empty name matches an empty speaker
    EXPECT_EQ(Run("【】"), 19);
    EXPECT_EQ(state->messages[0].speakerIndex, 5);

    std::string longName = "【";
    for (int i = 0; i < 20; ++i) longName += "い";
    // Twenty characters are 40 bytes. The message keeps the first 30 bytes, while the argument
    // keeps all 40.
    EXPECT_EQ(Run(longName + "】"), 19);
    EXPECT_EQ(std::strlen(state->messages[0].speakerName), 30u);
    EXPECT_EQ(std::strlen(script->GetArgument(0)), 40u);
}

TEST_F(ScriptParse, LinesByTheirFirstByte) {
    CScriptSource& source = script->GetSource();
    source.AddToken("こんにちは", 1);
    source.AddToken("【ボブ】", 1);
    source.AddToken("", 2);
    source.AddToken(std::string(1023, 'z'), 3);
    source.AddToken("<KW" + std::string(1000, ' ') + ">", 4);
    source.AddToken("#", 5);
    // Zeroed so that the 46 found after the speaker line must have been set by parsing.
    state->windowRecords[3].x = 0;
    EXPECT_EQ(script->ParseLine(*state), 1);
    EXPECT_EQ(state->messages[0].charCount, 5);
    EXPECT_EQ(script->ParseLine(*state), 22);
    EXPECT_EQ(state->windowRecords[3].x, 46);
    EXPECT_EQ(state->windowRecords[3].y, 432);
    EXPECT_EQ(script->ParseLine(*state), 1);  // an empty text line
    EXPECT_EQ(script->ParseLine(*state), 1);  // cut to the 511-byte line buffer
    EXPECT_EQ(script->ParseLine(*state), 21);  // its ">" fell past the line buffer
    EXPECT_EQ(script->IsStoryEnded(), 0u);
    EXPECT_EQ(script->ParseLine(*state), 20);
    EXPECT_EQ(script->IsStoryEnded(), 1u);
}

TEST_F(ScriptParse, RunningPastTheLastLineEndsTheStory) {
    script->GetSource().AddToken("text", 1);
    EXPECT_EQ(script->ParseLine(*state), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(script->ParseLine(*state), 20);
    // The index stops at 1, the number of tokens, so repeated calls keep giving 20.
    EXPECT_EQ(state->lineIndex, 1);
    EXPECT_EQ(script->IsStoryEnded(), 1u);
}

}  // namespace
