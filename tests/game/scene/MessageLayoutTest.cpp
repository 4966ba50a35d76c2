/*
 * Checks how message text becomes placed characters. AppendText splits a string into characters
 * and icons, adds them to the MessageText and gives them positions and colours. LayoutMessageText
 * is called again once ruby records are filled in, and it produces the ruby glyphs. The expected
 * numbers follow from the font set in SetUp, with its origin at (10, 20) and cells of 21 by 21, so
 * changing that font changes most of them.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/scene/MessageLayout.h"
#include "game/script/Script.h"

namespace {

// A full-width character takes more than one byte, so the string constructor that repeats a single
// char cannot build these texts.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class MessageLayout : public testing::Test {
protected:
    void SetUp() override {
        ClearMessageText(*text);
        std::memset(&font, 0, sizeof font);
        font.originX = 10;
        font.originY = 20;
        font.cellWidth = 21;
        font.cellHeight = 21;
        font.red = font.green = font.blue = 255;
        // The first icon added gets index 0, which the icon test relies on.
        script->GetIconList().Add("heart", "heart.bmp");
    }
    int32_t Append(const std::string& s, LONG right = 800) {
        RECT box = {0, 0, right, 200};
        // Starting at charCount makes repeated calls continue the same text. The result is the
        // number of characters added, not the total.
        return script->AppendText(*text, text->charCount, font, s.c_str(), box);
    }
    // The number of characters on each line, lines told apart by their y.
    std::vector<int> Lines() const {
        std::vector<int> lines;
        for (int32_t i = 0; i < text->charCount; ++i) {
            // A line feed is stored as a character too and counts on the line it ends, so "あ\nい"
            // gives 2 and 1.
            if (i == 0 || text->chars[i].y != text->chars[i - 1].y) lines.push_back(0);
            lines.back()++;
        }
        return lines;
    }
    // Final y of line k (from 0): 9 pixels below the bottom of the line above.
    int32_t LineY(int k) const { return font.originY + k * font.cellHeight + 9 * (k + 1); }

    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    std::unique_ptr<MessageText> text = std::make_unique<MessageText>();
    FontRecord font;
};

struct BreakCase {
    const char* name;
    std::string text;
    std::vector<int> lines;
    LONG right;
};

// A line breaks after 30 characters, but closing marks and icons that follow directly may stretch
// it to 32. The first line feed after an automatic break adds no line, even some characters later:
// 35 characters, a feed and 5 more give 30 and 11. The box edge can break earlier: characters
// stand 22 apart from x 10, so with the edge at 480 the 21st ends at 471 and the next would end at
// 493.
const BreakCase kBreaks[] = {
    {"FortyCharacters", Repeat("あ", 40), {30, 10}, 800},
    {"ExactlyThirty", Repeat("あ", 30), {30}, 800},
    {"ThirtyOne", Repeat("あ", 31), {30, 1}, 800},
    {"PeriodJoinsTheLine", Repeat("あ", 30) + "。" + Repeat("あ", 9), {31, 9}, 800},
    {"TwoClosingMarks", Repeat("あ", 30) + "。」" + Repeat("あ", 3), {32, 3}, 800},
    {"ThreeClosingMarksBreakAt32", Repeat("あ", 30) + "。」』あ", {32, 2}, 800},
    {"IconJoinsTheLine", Repeat("あ", 30) + "{heart}あ", {31, 1}, 800},
    {"MarkBeforeThe30thDoesNothing", Repeat("あ", 29) + "。" + Repeat("あ", 5), {30, 5}, 800},
    {"LineFeedBreaks", "あ\nい", {2, 1}, 800},
    {"LineFeedAfterAutoBreakAddsNoLine", Repeat("あ", 30) + "\n" + Repeat("い", 3), {30, 4}, 800},
    {"LineFeedTakenUpLater", Repeat("あ", 35) + "\n" + Repeat("い", 5), {30, 11}, 800},
    {"TwoLineFeedsAfterAutoBreak", Repeat("あ", 31) + "\n\nい", {30, 3, 1}, 800},
    {"HalfWidthCountsAsCharacters", std::string(40, 'a'), {30, 10}, 800},
    {"ChoiceBoxEdge", Repeat("あ", 25), {21, 4}, 480},
};

class MessageLayoutBreaks : public MessageLayout, public testing::WithParamInterface<BreakCase> {};

TEST_P(MessageLayoutBreaks, CharactersPerLine) {
    Append(GetParam().text, GetParam().right);
    EXPECT_EQ(Lines(), GetParam().lines);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MessageLayoutBreaks, testing::ValuesIn(kBreaks),
                         [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST_F(MessageLayout, PositionsAndExtents) {
    Append("あa\nい");
    const MessageChar* c = text->chars;
    EXPECT_EQ(c[0].x, 10);
    EXPECT_EQ(c[0].width, 21);
    // One pixel separates characters: 10 + 21 + 1 = 32. A half-width character is 21 / 2 = 10
    // wide, which puts the line feed at 32 + 10 + 1 = 43.
    EXPECT_EQ(c[1].x, 32);
    EXPECT_EQ(c[1].width, 10);
    EXPECT_EQ(c[2].width, 0);
    EXPECT_EQ(c[3].x, 10);
    EXPECT_EQ(c[0].y, LineY(0));
    EXPECT_EQ(c[2].y, LineY(0));
    EXPECT_EQ(c[3].y, LineY(1));
    EXPECT_EQ(text->right, 43);  // the line feed stands at 43 with width 0
    EXPECT_EQ(text->bottom, LineY(1) + 21);
}

TEST_F(MessageLayout, TenthLineKeepsItsTopAndNothingFollows) {
    Append(Repeat("あ\n", 11));
    ASSERT_EQ(text->charCount, 22);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(text->chars[2 * k].y, LineY(k)) << "line " << k;
    // The tenth line stays at 20 + 189 = 209, without the 9 pixel shifts the lines above it
    // received.
    int32_t tenthTop = font.originY + 9 * font.cellHeight;
    EXPECT_EQ(text->chars[18].y, tenthTop);
    EXPECT_EQ(text->chars[19].y, tenthTop);
    // Characters after the tenth line are stored and counted but get no position.
    EXPECT_EQ(text->chars[20].x, 0);
    EXPECT_EQ(text->chars[20].y, 0);
    // The extent ends with the ninth line, at 269 + 21 = 290.
    EXPECT_EQ(text->bottom, LineY(8) + 21);
}

TEST_F(MessageLayout, IconsAndTheirKeys) {
    Append("あ{heart}{none}い{heart");
    ASSERT_EQ(text->charCount, 5);
    const MessageChar* c = text->chars;
    EXPECT_STREQ(c[1].text, "■");
    EXPECT_EQ(c[1].isIcon, 1);
    EXPECT_EQ(c[1].iconIndex, 0);
    EXPECT_EQ(c[1].width, 21);
    EXPECT_EQ(c[2].isIcon, 1);
    // An unknown key still makes an icon character, with 255 in place of an index.
    EXPECT_EQ(c[2].iconIndex, 255);
    EXPECT_STREQ(c[3].text, "い");
    EXPECT_EQ(c[3].isIcon, 0);
    // An unclosed "{" takes the rest of the text as its key.
    EXPECT_EQ(c[4].isIcon, 1);
    EXPECT_EQ(c[4].iconIndex, 0);
}

TEST_F(MessageLayout, TrailingLeadByteIsOneHalfWidthCharacter) {
    // In Shift-JIS 0x82 opens a two-byte character, but the string ends there, so the byte is
    // stored alone.
    EXPECT_EQ(Append("あ\x82"), 2);
    EXPECT_STREQ(text->chars[1].text, "\x82");
    EXPECT_EQ(text->chars[1].width, 10);
}

TEST_F(MessageLayout, AppendStopsAt197Characters) {
    EXPECT_EQ(Append(std::string(190, 'a')), 190);
    // Only 7 of the 20 fit: 190 + 7 = 197.
    EXPECT_EQ(Append(Repeat("あ", 20)), 7);
    EXPECT_EQ(text->charCount, 197);
    EXPECT_EQ(Append("b"), 0);
    EXPECT_EQ(text->charCount, 197);
    EXPECT_EQ(text->speakerIndex, -1);
}

TEST_F(MessageLayout, ColourOfTheSpeakerOrTheFont) {
    script->GetGameData().GetSystemData().characterColours[2] = 0x00112233;
    font.red = 1;
    font.green = 2;
    font.blue = 3;
    Append("a");
    // The colour is fixed when a character is appended, so the first keeps the font's colour. The
    // speaker's colour holds red in its low byte: 0x00112233 gives red 0x33.
    text->speakerIndex = 2;
    Append("b");
    EXPECT_EQ(text->chars[0].red, 1);
    EXPECT_EQ(text->chars[0].blue, 3);
    EXPECT_EQ(text->chars[1].red, 0x33);
    EXPECT_EQ(text->chars[1].green, 0x22);
    EXPECT_EQ(text->chars[1].blue, 0x11);
}

TEST_F(MessageLayout, RubyOverTwoCharacters) {
    Append("漢字");
    RubyRecord& r = text->ruby[0];
    r.firstChar = 0;
    std::strcpy(r.text, "かん");
    // The base length counts bytes, so two full-width characters make 4.
    r.baseLength = 4;
    text->rubyCount = 1;
    LayoutMessageText(*text, font, RECT{0, 0, 800, 200});
    ASSERT_EQ(text->rubyGlyphCount, 2);
    int32_t baseX = text->chars[0].x;
    // The base spans 43 pixels. Two glyphs 7 wide at 3 and 32 leave 3 pixels before them and 4
    // after.
    EXPECT_EQ(text->GlyphAt(0).x, baseX + 3);
    EXPECT_EQ(text->GlyphAt(1).x, baseX + 32);
    EXPECT_EQ(text->GlyphAt(0).y, font.originY);
    EXPECT_EQ(text->GlyphAt(0).width, 7);
    EXPECT_STREQ(text->GlyphAt(1).glyph, "ん");
}

TEST_F(MessageLayout, RubyShapes) {
    struct Row {
        const char* ruby;
        int32_t baseLength;
        std::vector<int32_t> offsets;  // from the base character's x
    } rows[] = {
        {"る", 2, {7}},                  // one glyph centred: span 21
        {"るびい", 2, {0, 7, 14}},       // wider than its base: no gap, 21 / 2 - 21 / 2
        {"かん", 4, {3, 32}},
        {"", 2, {}},
    };
    for (const Row& r : rows) {
        // Append adds to what is there, so without the clear the second row would lay its ruby
        // over a longer text.
        ClearMessageText(*text);
        Append("漢字");
        text->ruby[0].firstChar = 0;
        std::strcpy(text->ruby[0].text, r.ruby);
        text->ruby[0].baseLength = r.baseLength;
        text->rubyCount = 1;
        LayoutMessageText(*text, font, RECT{0, 0, 800, 200});
        ASSERT_EQ(text->rubyGlyphCount, static_cast<int32_t>(r.offsets.size())) << r.ruby;
        for (size_t k = 0; k < r.offsets.size(); ++k)
            EXPECT_EQ(text->GlyphAt(static_cast<int32_t>(k)).x - text->chars[0].x, r.offsets[k]) << r.ruby << k;
    }
}

TEST_F(MessageLayout, RubyOnTheSecondLineStandsInItsBand) {
    Append(Repeat("あ", 32));
    text->ruby[0] = RubyRecord{31, "る", 2};
    text->rubyCount = 1;
    LayoutMessageText(*text, font, RECT{0, 0, 800, 200});
    ASSERT_EQ(text->rubyGlyphCount, 1);
    EXPECT_EQ(text->chars[31].y, LineY(1));
    // The first line ends at 29 + 21 = 50 and the second starts at 59, so the ruby at 50 fills the
    // 9 pixels between them.
    EXPECT_EQ(text->GlyphAt(0).y, LineY(1) - 9);
}

TEST_F(MessageLayout, RubyGlyphsStopAt64AndKeepTheirCount) {
    Append(Repeat("漢", 16));
    for (int i = 0; i < 16; ++i) {
        text->ruby[i].firstChar = i;
        std::strcpy(text->ruby[i].text, "あいうえおかき");
        text->ruby[i].baseLength = 2;
    }
    text->rubyCount = 16;
    LayoutMessageText(*text, font, RECT{0, 0, 800, 200});
    // Sixteen rubies of 7 glyphs would make 112. Nine of them use 63 places, which leaves one for
    // the tenth.
    EXPECT_EQ(text->rubyGlyphCount, 64);
    EXPECT_STREQ(text->GlyphAt(63).glyph, "あ");  // the 10th ruby's first glyph
    EXPECT_EQ(text->GlyphAt(63).y, font.originY);
    EXPECT_EQ(text->right, text->chars[15].x + 21);
}

}  // namespace
