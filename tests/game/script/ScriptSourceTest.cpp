/*
 * Cuts script text into tokens with line numbers and into labels, and compares both with
 * written-out lists. Cut parses a text and reads tokens until GetToken refuses the index; LabelsOf
 * copies the label table. The table of cases runs as one parameterised test, and the tests after
 * it cover lookup, long texts and what a second Parse, an empty text or Clear does to the earlier
 * contents.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/script/ScriptSource.h"

namespace {

using Tokens = std::vector<std::pair<std::string, int>>;
using Labels = std::vector<std::pair<std::string, int>>;

// Cuts a copy of the text held in a buffer of exactly its size, so that the sanitizers catch
// any read past the terminating NUL.
Tokens Cut(const std::string& text, CScriptSource* source) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    EXPECT_EQ(source->Parse(buffer.data()), 1);
    Tokens tokens;
    std::string t;
    int32_t line = 0;
    for (int32_t i = 0; source->GetToken(i, &t, &line); ++i) tokens.emplace_back(t, line);
    return tokens;
}

Labels LabelsOf(const CScriptSource& source) {
    Labels labels;
    const CScriptLabels& l = source.GetLabels();
    for (int32_t i = 0; i < l.GetCount(); ++i) labels.emplace_back(l.GetName(i), l.GetIndex(i));
    return labels;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. In a string a \x escape swallows the hex digits that follow, which is why a literal
// is split before a "b".
struct Case {
    const char* name;
    std::string text;
    Tokens tokens;
    Labels labels;
};

// "ー" is 81 5B and "‐" 81 5D: their trail bytes are "[" and "]".
const Case kCases[] = {
    {"TextThenCommandLine", "text\r\n<KW>", {{"text", 1}, {"", 2}, {"<KW>", 2}}, {}},
    {"LongVowelIsNoLabel", "ラーメン", {{"ラーメン", 1}}, {}},
    {"TrailBracketDoesNotCloseLabel", "[a\x81\x5D" "b]x", {{"x", 1}}, {{"a\x81\x5D" "b", 0}}},
    {"GreaterInsideParentheses", "<If (a>1),L>", {{"<If (a>1),L>", 1}}, {}},
    {"OneParenClosesAll", "<A (x(y)>z)>", {{"<A (x(y)>", 1}, {"z)>", 1}}, {}},
    {"LabelBeforeFirstToken", "[start]\r\n<KW>", {{"<KW>", 2}}, {{"start", 0}}},
    {"LineCommentBeforeText", "// note\r\ntext", {{"text", 2}}, {}},
    {"BlockCommentBeforeText", "/* a\r\nb */text", {{"text", 2}}, {}},
    {"CommentLineAfterText", "a\r\n// c\r\nb", {{"a", 1}, {"", 2}, {"b", 3}}, {}},
    {"SlashSplitsText", "a/b", {{"a", 1}, {"/b", 1}}, {}},
    {"SlashAtTheEnd", "a/", {{"a", 1}, {"/", 1}}, {}},
    {"BlanksBeforeCommand", "  <KW>", {{"  ", 1}, {"<KW>", 1}}, {}},
    {"SpeakerAfterText", "a【名】b", {{"a", 1}, {"【名】", 1}, {"b", 1}}, {}},
    {"SpeakerLine", "【名】\r\n本文", {{"【名】", 1}, {"本文", 2}}, {}},
    {"UnterminatedSpeaker", "a\r\n【名前", {{"a", 1}, {"【名前", 2}}, {}},
    {"TrailingLeadByte", "ab\x82", {{"ab\x82", 1}}, {}},
    {"TrailingLeadByteAfterCommand", "<KW>\x82", {{"<KW>", 1}, {"\x82", 1}}, {}},
    {"LeadByteHidesCommand", "a\x82<KW>", {{"a\x82<KW>", 1}}, {}},
    {"BareCarriageReturnSkipsNextByte", "a\rbc", {{"a", 1}, {"c", 2}}, {}},
    {"CarriageReturnAtTheEnd", "a\r", {{"a", 1}, {"", 2}}, {}},
    {"TopLevelCarriageReturnAtTheEnd", "<KW>\r", {{"<KW>", 1}}, {}},
    {"LoneLineFeedIsText", "a\nb", {{"a\nb", 1}}, {}},
    {"CommandSpansLines", "<A\r\nb>\r\nc", {{"<A\r\nb>", 1}, {"c", 2}}, {}},
    {"UnclosedCommandDropped", "a\r\n<KW", {{"a", 1}, {"", 2}}, {}},
    {"UnclosedLabelDropped", "a\r\n[lab", {{"a", 1}, {"", 2}}, {}},
    {"UnclosedBlockComment", "a\r\n/* b", {{"a", 1}, {"", 2}}, {}},
    {"LineCommentAtTheEnd", "// only", {}, {}},
    {"DuplicateLabelFirstWins", "[a]x\r\n[a]y", {{"x", 1}, {"", 2}, {"y", 2}}, {{"a", 0}}},
    {"EndOfStory", "#", {{"#", 1}}, {}},
};

class ScriptSourceCut : public testing::TestWithParam<Case> {};

TEST_P(ScriptSourceCut, TokensAndLabels) {
    CScriptSource source;
    EXPECT_EQ(Cut(GetParam().text, &source), GetParam().tokens);
    EXPECT_EQ(LabelsOf(source), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptSourceCut, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ScriptSource, DuplicateLabelFindsTheFirstDefinition) {
    CScriptSource source;
    Cut("[a]x\r\n[a]y", &source);
    // The tokens are "x", an empty one and "y", so the second "[a]" would have been 2. Names are
    // matched with their letter case.
    EXPECT_EQ(source.GetLabels().Find("a"), 0);
    EXPECT_EQ(source.GetLabels().Contains("a"), 1);
    EXPECT_EQ(source.GetLabels().Contains("A"), 0);
    EXPECT_EQ(source.GetLabels().Find("b"), -1);
}

TEST(ScriptSource, EmptyTextKeepsThePreviousScript) {
    CScriptSource source;
    Cut("[l]<KW>", &source);
    // An empty text is refused with 0 and clears nothing, unlike a call to Clear.
    EXPECT_EQ(source.Parse(""), 0);
    EXPECT_EQ(source.GetTokenCount(), 1);
    EXPECT_EQ(source.GetLabels().Find("l"), 0);
}

TEST(ScriptSource, ParseReplacesTokensAndLabels) {
    CScriptSource source;
    Cut("[old]a", &source);
    EXPECT_EQ(Cut("b", &source), (Tokens{{"b", 1}}));
    EXPECT_EQ(source.GetLabels().Find("old"), -1);
}

TEST(ScriptSource, GetTokenOutsideLeavesOutputs) {
    CScriptSource source;
    Cut("a", &source);
    std::string text = "keep";
    int32_t line = 7;
    EXPECT_FALSE(source.GetToken(-1, &text, &line));
    EXPECT_FALSE(source.GetToken(1, &text, &line));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(line, 7);
}

// Token and label texts grow as far as the script takes them.
TEST(ScriptSource, LongTokensAndLabelsStayWhole) {
    std::string longArg(5000, 'x');
    std::string longName(1000, 'n');
    CScriptSource source;
    // The command is token 0 and the line break after it adds none, so the label points at token
    // 1, the speaker text, which is kept although it is not closed.
    Tokens tokens = Cut("<A (" + longArg + ")>\r\n[" + longName + "]【" + longArg, &source);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].first, "<A (" + longArg + ")>");
    EXPECT_EQ(tokens[1].first, "【" + longArg);
    EXPECT_EQ(source.GetLabels().Find(longName), 1);
}

TEST(ScriptSource, UnbalancedParenthesisRunsToTheEndAndIsDropped) {
    CScriptSource source;
    // The ">" stands inside the open parenthesis and does not close the command, which therefore
    // reaches the end of the text unclosed.
    EXPECT_EQ(Cut("a<B (" + std::string(3000, 'y') + ">", &source), (Tokens{{"a", 1}}));
}

TEST(ScriptSource, ClearEmptiesTokensAndLabels) {
    CScriptSource source;
    Cut("[l]a", &source);
    source.Clear();
    EXPECT_EQ(source.GetTokenCount(), 0);
    EXPECT_EQ(source.GetLabels().GetCount(), 0);
    // A token added by hand after Clear takes index 0 and keeps the line number given.
    source.AddToken("<KW>", 3);
    std::string t;
    int32_t line = 0;
    ASSERT_TRUE(source.GetToken(0, &t, &line));
    EXPECT_EQ(t, "<KW>");
    EXPECT_EQ(line, 3);
}

}  // namespace
