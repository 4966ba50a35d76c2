/*
 * Runs single script command lines for choices, fonts, window settings and message text, then
 * checks the returned code and the script state they leave. Run hands the line to the parser
 * together with the fixture's state, so later lines in a test build on earlier ones: WinCurrent
 * picks the window whose font, settings or text the following commands change. The code depends on
 * the command, for instance 1 for SltAdd, 14 for WinClear and 21 for a refused line. The last test
 * calls ResetState directly instead of parsing a line.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/support/ScriptFixture.h"

namespace {

using ScriptTextCommands = ScriptFixture;

// An undeclared name used as an index evaluates to -1, so it is refused just as 5 is for choices,
// 16 for masks and 3 for windows.
TEST_F(ScriptTextCommands, UncheckedIndexesAndLongNamesGive21) {
    const char* lines[] = {
        "<SltAdd undeclared,x>", "<SltAdd 5,x>",        "<SltDel -1>",       "<SltDel 5>",
        "<SltMaskAdd 16,L,1,2,3>", "<SltMaskAdd nothing,L,1,2,3>", "<SltMaskDel 16>", "<WinCurrent 3>",
        "<WinCurrent undeclared>",
        "<SltAdd 0,LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL,text>",  // 33-byte label
        "<SltMaskSet FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF>", "<SceneSet SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS>",
        "<WinImage IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII>",
    };
    // One copy is enough for all the lines: the comparison after the loop covers the whole state,
    // so a partial write by a refused command shows up there.
    ScriptState before = *state;
    for (const char* line : lines) EXPECT_EQ(Run(line), 21) << line;
    EXPECT_EQ(std::memcmp(&before, state.get(), sizeof before), 0);
}

TEST_F(ScriptTextCommands, Choices) {
    EXPECT_EQ(Run("<SltAdd 1,go,行く>"), 1);
    // With two arguments the second is the text and the label stays empty; a label needs the
    // three-argument form.
    EXPECT_EQ(Run("<SltAdd 2,留まる>"), 1);
    EXPECT_STREQ(state->textChoices[1].label, "go");
    EXPECT_STREQ(state->textChoices[1].text, "行く");
    EXPECT_EQ(state->textChoices[1].index, 1);
    EXPECT_STREQ(state->textChoices[2].label, "");
    EXPECT_STREQ(state->textChoices[2].text, "留まる");
    // A text longer than the field is cut to 149 bytes, before a character.
    std::string longText;
    // At two bytes each, the 100 characters take 200 bytes. A cut at 149 would split the 75th, so
    // 74 whole characters remain, which is 148 bytes.
    for (int i = 0; i < 100; ++i) longText += "あ";
    EXPECT_EQ(Run("<SltAdd 0,L," + longText + ">"), 1);
    EXPECT_EQ(std::strlen(state->textChoices[0].text), 148u);
    EXPECT_EQ(Run("<SltDel 1>"), 1);
    EXPECT_EQ(state->textChoices[1].text[0], 0);
    EXPECT_EQ(Run("<SltDel ALL>"), 1);
    EXPECT_EQ(state->textChoices[2].text[0], 0);

    // The last three arguments land in single bytes, so only the low eight bits survive: 257
    // becomes 1 and -1 becomes 255.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Run("<SltMaskAdd " + std::to_string(i) + ",m,257,2,-1>"), 1);
    const ChoiceRecord& mask = state->maskChoices[15];
    EXPECT_EQ(mask.used, 1);
    EXPECT_EQ(mask.index, 15);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&mask);
    EXPECT_EQ(bytes[148], 1);
    EXPECT_EQ(bytes[149], 2);
    EXPECT_EQ(bytes[150], 255);
    // The word is matched in either case; SltDel took it as ALL above.
    EXPECT_EQ(Run("<SltMaskDel all>"), 1);
    for (const ChoiceRecord& r : state->maskChoices) EXPECT_EQ(r.used, 0);
    EXPECT_EQ(Run("<SltMaskSet mask.bmp>"), 1);
    EXPECT_STREQ(state->maskChoicePicture, "mask.bmp");
    EXPECT_EQ(Run("<SltMaskRun>"), 18);
    EXPECT_EQ(state->choiceRun, 1);
}

TEST_F(ScriptTextCommands, FontAndWindowSettings) {
    EXPECT_EQ(Run("<WinCurrent 2>"), 1);
    // The red value also keeps its low byte only, so 256 is stored as 0. The closing tag below
    // brings back 255.
    EXPECT_EQ(Run("<WinFontColor 256,1,2>"), 1);
    EXPECT_EQ(state->fonts[2].red, 0);
    EXPECT_EQ(state->fonts[2].blue, 2);
    EXPECT_EQ(Run("</WinFontColor>"), 1);
    EXPECT_EQ(state->fonts[2].red, 255);
    // The arguments are offsets from a base cell of 21, not sizes: 21+3 is 24 and 21-1 is 20. They
    // do not add up over calls, so 0,0 gives 21 again.
    EXPECT_EQ(Run("<WinFontSize 3,-1>"), 1);
    EXPECT_EQ(state->fonts[2].cellWidth, 24);
    EXPECT_EQ(state->fonts[2].cellHeight, 20);
    EXPECT_EQ(Run("<WinFontSize 0,0>"), 1);
    EXPECT_EQ(state->fonts[2].cellWidth, 21);
    EXPECT_EQ(state->fonts[2].cellHeight, 21);
    EXPECT_EQ(Run("<WinSetPry 1,2,259>"), 14);
    EXPECT_EQ(state->windowSettings[2].priority, 3);
    EXPECT_EQ(Run("<WinFrame on>"), 14);
    EXPECT_EQ(state->windowSettings[2].frame, 1u);
    // The whole word has to be "on", in either case. ONE merely starts with it, so it switches the
    // frame off, with the usual code.
    EXPECT_EQ(Run("<WinFrame ONE>"), 14);
    EXPECT_EQ(state->windowSettings[2].frame, 0u);
    EXPECT_EQ(Run("<WinDisplay ON>"), 1);
    EXPECT_EQ(state->winDisplay, 1u);
    EXPECT_EQ(Run("<WaitIcon On>"), 1);
    EXPECT_EQ(Run("<SysLock on>"), 1);
    EXPECT_EQ(state->waitIcon, 1u);
    EXPECT_EQ(state->sysLock, 1u);
}

TEST_F(ScriptTextCommands, TextIntoTheCurrentWindow) {
    EXPECT_EQ(Run("<WinNumber 1234567,x,Comma>"), 1);
    EXPECT_EQ(Run("<CR>"), 1);
    EXPECT_EQ(Run("<WinNumber -1>"), 1);
    const MessageText& m = state->messages[0];
    // 1,234,567 takes 9 entries, the line break 1, and -1 is printed as the unsigned 4294967295,
    // which takes 10. The next free entry is therefore 20.
    ASSERT_EQ(m.charCount, 9 + 1 + 10);
    EXPECT_STREQ(m.chars[1].text, ",");
    EXPECT_STREQ(m.chars[9].text, "\n");
    EXPECT_STREQ(m.chars[10].text, "4");

    // {star} takes a single entry between the two characters, so the count goes from 20 to 23.
    EXPECT_EQ(Run("<WinRubi 漢{star}字,かんじかんじかんじ>"), 1);
    EXPECT_EQ(m.rubyCount, 1);
    EXPECT_EQ(m.ruby[0].firstChar, 20);
    EXPECT_EQ(m.ruby[0].baseLength, 6);
    EXPECT_EQ(std::strlen(m.ruby[0].text), 14u);  // 15 bytes, cut before a character
    EXPECT_EQ(m.charCount, 23);
    // Only 15 more readings fit beside the first one, but the base character is still added each
    // time: 23+20 is 43.
    for (int i = 0; i < 20; ++i) Run("<WinRubi 字,じ>");
    EXPECT_EQ(m.rubyCount, 16);
    EXPECT_EQ(m.charCount, 43);
}

TEST_F(ScriptTextCommands, WinClearReplacesTheEntryAtTheWritePosition) {
    Run("<WinCurrent 1>");
    Run("<WinRubi 字,じ>");
    state->messages[1].speakerIndex = 4;
    // The window's text and speaker are copied to the backlog before they are cleared. The write
    // position does not move, so a second clear would overwrite the same entry.
    EXPECT_EQ(Run("<WinClear>"), 14);
    EXPECT_EQ(history->GetWriteIndex(), 0);
    EXPECT_EQ(history->GetRingCount(), 0);
    const HistoryEntry& e = history->GetEntry(0);
    EXPECT_EQ(e.window, 1u);
    EXPECT_EQ(e.text.charCount, 1);
    EXPECT_EQ(e.text.speakerIndex, 4);
    EXPECT_EQ(state->messages[1].charCount, 0);
    EXPECT_EQ(state->messages[1].speakerIndex, -1);
}

TEST_F(ScriptTextCommands, NewGameReset) {
    // The filler differs from the reset values expected below, so those checks pass only if
    // ResetState really wrote the field, and a kept field still shows the filler.
    std::memset(state.get(), 0x5A, sizeof *state);
    history->Advance();
    ASSERT_EQ(script->ResetState(*state), 1);
    EXPECT_EQ(state->currentWindow, 0x5A5A5A5A);  // kept
    EXPECT_EQ(state->waitIcon, 0x5A5A5A5Au);      // kept
    EXPECT_EQ(state->lineIndex, 0);
    EXPECT_EQ(state->scriptName[0], 0);
    EXPECT_EQ(state->callStackDepth, 0);
    EXPECT_EQ(state->messages[2].speakerIndex, -1);
    EXPECT_EQ(state->fonts[1].red, 255);
    EXPECT_EQ(state->fonts[1].cellWidth, 21);
    EXPECT_STREQ(state->fonts[1].face, "ＭＳ ゴシック");
    EXPECT_EQ(state->windowSettings[0].frame, 0u);
    // Clearing stops inside this array: byte 19 is the last one zeroed.
    EXPECT_EQ(state->windowSettings[0].reserved4[19], 0);
    EXPECT_EQ(state->windowSettings[0].reserved4[20], 0x5A);
    EXPECT_EQ(state->nextLayers.layers[50].image, -1);
    EXPECT_EQ(state->nextLayers.layers[50].priority, 100);
    EXPECT_EQ(state->currentLayers.layers[0].rate, 0);
    EXPECT_EQ(state->windowRecords[6].priority, -1);
    EXPECT_EQ(state->windowRecords[7].priority, 100);
    EXPECT_EQ(state->windowPosition, 1u);
    EXPECT_EQ(state->winDisplay, 0u);
    EXPECT_EQ(state->weatherMask[0], 0x5A);       // kept
    EXPECT_EQ(state->soundSlots[3].replay, 0u);
    EXPECT_EQ(history->GetRingCount(), 0);
}

}  // namespace
