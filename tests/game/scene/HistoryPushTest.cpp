/*
 * Checks how the script copies the current window's page into the backlog ring. Each test writes
 * characters into a script state through AppendText, calls PushHistoryPage and reads the entry
 * back from the history that SetUp attached to the script. Script, state and history are used on
 * their own, with no application or window around them. The cases are a page that starts partway
 * through the text, a ring that has wrapped, and a page start beyond the text.
 */
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/script/Script.h"

namespace {

class HistoryPush : public testing::Test {
protected:
    void SetUp() override {
        // The memset has to come before ClearMessageText and the cell sizes, or it would wipe what
        // they set.
        std::memset(state.get(), 0, sizeof *state);
        for (MessageText& m : state->messages) ClearMessageText(m);
        for (FontRecord& f : state->fonts) {
            f.cellWidth = 21;
            f.cellHeight = 21;
        }
        script->SetHistory(history.get());
    }
    void Write(int window, const std::string& s) {
        script->AppendText(state->messages[window], state->messages[window].charCount, state->fonts[window], s.c_str(),
                           RECT{0, 0, 800, 200});
    }

    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    std::unique_ptr<CHistory> history = std::make_unique<CHistory>();
    std::unique_ptr<ScriptState> state = std::make_unique<ScriptState>();
};

TEST_F(HistoryPush, CopiesThePageFromItsStart) {
    state->currentWindow = 1;
    state->fonts[1].originX = 100;
    Write(1, "あいうえお");
    MessageText& page = state->messages[1];
    page.pageStart = 2;
    page.speakerIndex = 3;
    std::strcpy(page.speakerName, "名前");
    std::strcpy(page.voices[2], "v001.ogg");
    page.ruby[0] = RubyRecord{0, "る", 2};
    page.rubyCount = 1;

    script->PushHistoryPage(*state);

    ASSERT_EQ(history->GetRingCount(), 1);
    EXPECT_EQ(history->GetWriteIndex(), 1);
    const HistoryEntry& e = history->GetEntry(0);
    EXPECT_EQ(e.window, 1u);
    EXPECT_EQ(e.font.originX, 100);
    EXPECT_EQ(e.text.charCount, 3);
    EXPECT_STREQ(e.text.chars[0].text, "う");
    EXPECT_STREQ(e.text.chars[2].text, "お");
    // Laid out again from the window's origin.
    EXPECT_EQ(e.text.chars[0].x, 100);
    EXPECT_EQ(e.text.speakerIndex, 3);
    EXPECT_STREQ(e.text.speakerName, "名前");
    EXPECT_STREQ(e.text.voices[2], "v001.ogg");
    // Ruby keeps its index, which counts from the window's first character.
    EXPECT_EQ(e.text.rubyCount, 1);
    EXPECT_EQ(e.text.ruby[0].firstChar, 0);
    EXPECT_EQ(e.text.rubyGlyphCount, 1);
    // Each 21 pixel cell is followed by a gap of 1, so the third character starts at 100 + 44 =
    // 144 and ends at 165.
    EXPECT_EQ(e.text.right, 100 + 2 * 22 + 21);
}

TEST_F(HistoryPush, RingKeepsTheLast100) {
    state->currentWindow = 0;
    for (int i = 0; i < 150; ++i) {
        ClearMessageText(state->messages[0]);
        Write(0, std::to_string(i));
        script->PushHistoryPage(*state);
    }
    EXPECT_EQ(history->GetRingCount(), 100);
    EXPECT_EQ(history->GetWriteIndex(), 50);
    // The oldest page is the 51st pushed.
    int oldest = (history->GetWriteIndex() - history->GetRingCount() + 100) % 100;
    // The index works out as (50 - 100 + 100) % 100 = 50, the entry that the next push would
    // overwrite; it holds the text "50".
    EXPECT_STREQ(history->GetEntry(oldest).text.chars[0].text, "5");
    EXPECT_STREQ(history->GetEntry(oldest).text.chars[1].text, "0");
}

TEST_F(HistoryPush, PageStartPastTheCountPushesAnEmptyPage) {
    state->currentWindow = 2;
    Write(2, "ab");
    // Only two characters exist, so 2 - 50 would be negative; the count must come out as 0, and
    // the push still takes a ring entry.
    state->messages[2].pageStart = 50;
    script->PushHistoryPage(*state);
    EXPECT_EQ(history->GetEntry(0).text.charCount, 0);
    EXPECT_EQ(history->GetRingCount(), 1);
}

}  // namespace
