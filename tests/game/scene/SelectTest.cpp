/*
 * Checks how CSelect stores, hits and steps through choice areas, matches mask colours and draws
 * the hover bands, then checks the cursor glide, the wait icon's frame counter and the drawing of
 * the message window. The CSelect tests fill areas or load a mask first and query afterwards,
 * since the answers depend on what was set before. The wait icon counts in static state, so its
 * test resets it at both ends. The message window test puts a counting host behind the draw task
 * and reads the counts after each draw.
 */
#include <memory>
#include <vector>

#include "engine/task/TaskList.h"
#include "game/scene/CursorGlide.h"
#include "game/scene/MesWinDraw.h"
#include "game/scene/Select.h"
#include "game/scene/WaitIcon.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;

class SelectTest : public HeadlessTest {
protected:
    CSelect select;
    // The red picture is 10 x 10, so x = 10 is the first column outside it.
    ScriptArchive pict{{{"red.bmp", Bmp(10, 10, 255, 0, 0)}, {"black.bmp", Bmp(4, 4, 0, 0, 0)}}};
};

TEST_F(SelectTest, AreasAreInclusiveAndOnlyPickableOnesHit) {
    EXPECT_EQ(select.SetArea(5, 0, 0, 1, 1, 2), 0);
    EXPECT_EQ(select.SetArea(-1, 0, 0, 1, 1, 2), 0);
    select.SetArea(0, 10, 10, 20, 20, CSelect::kShown);
    // Both areas cover the same rectangle, so a hit of 1 shows that area 0, which is only shown,
    // was passed over.
    select.SetArea(1, 10, 10, 20, 20, CSelect::kPickable);
    struct Case {
        int x, y, hit;
    } cases[] = {{10, 10, 1}, {20, 20, 1}, {21, 20, -1}, {20, 21, -1}, {9, 15, -1}};
    // Both corners belong to the area: 10,10 and 20,20 hit, while one pixel further, at 21 or 9,
    // misses.
    for (const Case& c : cases) {
        RECT r{};
        EXPECT_EQ(select.HitTestArea(c.x, c.y, &r), c.hit) << c.x << "," << c.y;
        if (c.hit == 1) {
            EXPECT_EQ(r.right, 20);
        }
    }
    RECT r{};
    // An area that is not pickable answers -1 just like an index outside the slots; only area 1
    // gives its rectangle.
    EXPECT_EQ(select.GetArea(0, &r), -1);
    EXPECT_EQ(select.GetArea(1, &r), 0);
    EXPECT_EQ(select.GetArea(5, &r), -1);
    select.ClearAreas();
    EXPECT_EQ(select.HitTestArea(15, 15, &r), -1);
}

TEST_F(SelectTest, DownSkipsUnpickableAndWraps) {
    select.SetArea(0, 0, 0, 1, 1, CSelect::kPickable);
    select.SetArea(1, 0, 0, 1, 1, CSelect::kShown);
    select.SetArea(2, 0, 0, 1, 1, CSelect::kPickable);
    struct Case {
        int current, direction, next;
    } cases[] = {{-1, 1, 0}, {0, 1, 2}, {2, 1, 0}, {0, -1, 2}, {2, -1, 0}};
    // From 0 downwards area 1 is skipped and 2 is next; from 2 the search wraps to 0. Direction -1
    // wraps the other way, from 0 to 2.
    for (const Case& c : cases)
        EXPECT_EQ(select.StepChoice(c.current, c.direction, 3), c.next) << c.current << " " << c.direction;
    EXPECT_EQ(select.FirstPickable(), 0);
}

TEST_F(SelectTest, FromNoChoiceTheKeysStartAtTheFirstWithALabel) {
    select.SetArea(0, 0, 0, 1, 1, CSelect::kShown);
    select.SetArea(1, 0, 0, 1, 1, CSelect::kPickable);
    // The choice -1 means none yet. Area 0 cannot be picked, so either direction lands on 1.
    EXPECT_EQ(select.StepChoice(-1, 1, 2), 1);
    EXPECT_EQ(select.StepChoice(-1, -1, 2), 1);
}

TEST_F(SelectTest, MaskHoverRestoresEveryBandAndHighlightsTheOneUnderThePointer) {
    // The archive holds the mask and also the white, fully opaque strip that lights a band.
    ScriptArchive hit{{{"hit.BMP", Bmp(800, 40, 255, 255, 255, 255)}, {"m.bmp", Bmp(4, 4, 0, 0, 0)}}};
    select.LoadMask("m.bmp", hit.Get());
    CDirectDrawSurface back, composed;
    ASSERT_EQ(back.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    ASSERT_EQ(composed.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    // Three colours tell the sources apart: red comes from the composed picture, white from the
    // highlight, and black is the untouched back surface.
    composed.FillRect(0, 0, 800, 600, 255, 0, 0);
    struct Case {
        int count, y;
        std::vector<int> bands;
        int lit;  // index into bands, -1 none
    } cases[] = {
        {3, 250, {194, 246, 295}, 1},
        {3, 285, {194, 246, 295}, 1},
        {3, 286, {194, 246, 295}, -1},  // bottom excluded
        {3, 194, {194, 246, 295}, 0},
        {2, 221, {221, 272}, 0},
        {2, 311, {221, 272}, 1},
        {-1, 250, {}, -1},
    };
    // Bands are 40 rows high: the one at 246 ends with row 285, so 286 lights nothing, and the one
    // at 272 still holds 311. A count of -1 draws no band.
    for (const Case& c : cases) {
        // Blackened again for each case, or the bands of the last one would still be there.
        back.FillRect(0, 0, 800, 600, 0, 0, 0);
        select.DrawMaskHover(&back, &composed, 10, c.y, c.count);
        for (size_t i = 0; i < c.bands.size(); ++i)
            EXPECT_EQ(scenetest::Pixel(back, 10, c.bands[i] + 1), static_cast<int>(i) == c.lit ? 0xFFFFFFu : 0xFF0000u)
                << c.count << " " << c.y << " " << c.bands[i];
        EXPECT_EQ(scenetest::Pixel(back, 10, 100), 0u);
        if (c.count < 0) {
            EXPECT_EQ(scenetest::Pixel(back, 10, 250), 0u);
        }
    }
}

TEST_F(SelectTest, NoPickableChoiceEndsTheSearch) {
    select.SetArea(0, 0, 0, 1, 1, CSelect::kShown);
    select.SetArea(1, 0, 0, 1, 1, CSelect::kShown);
    // With nothing to pick, the search must stop after going round instead of looping for ever.
    EXPECT_EQ(select.StepChoice(0, 1, 2), -1);
    EXPECT_EQ(select.StepChoice(-1, -1, 2), -1);
    EXPECT_EQ(select.FirstPickable(), -1);
}

TEST_F(SelectTest, ChoiceBoundsReachAtLeast452) {
    auto text = std::make_unique<MessageText>();
    ClearMessageText(*text);
    for (int i = 0; i < 5; ++i) text->chars[i] = MessageChar{0, "a", 0, 20, 24, i * 20, 30, 0, 0, 0, {}, 0, 0, 0};
    const RECT r = CSelect::ChoiceBounds(*text, 0, 5);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 30);
    // Five cells of 20 end at x = 100, yet the right edge is widened to 452. The bottom stays with
    // the text: 30 + 24 = 54.
    EXPECT_EQ(r.right, 452);
    EXPECT_EQ(r.bottom, 54);
}

TEST_F(SelectTest, MaskColoursLowerIndexWinsAndClearedGivesMinusOne) {
    select.LoadMask("black.bmp", pict.Get());
    EXPECT_EQ(select.HitTestMask(1, 1), -1);  // cleared ids are -1
    select.LoadMask("red.bmp", pict.Get());
    // Index 16 is refused with 0.
    EXPECT_EQ(select.SetMaskColor(16, 255, 0, 0), 0);
    select.SetMaskColor(7, 255, 0, 0);
    select.SetMaskColor(4, 255, 0, 0);
    // Entries 7 and 4 hold the same red; 4 wins although it was set later.
    EXPECT_EQ(select.HitTestMask(3, 3), 4);
    EXPECT_EQ(select.HitTestMask(10, 3), -1);
    EXPECT_EQ(select.HitTestMask(-1, 3), -1);
    select.ClearMaskColors();
    EXPECT_EQ(select.HitTestMask(3, 3), -1);
    select.LoadMask("missing.bmp", pict.Get());
    // Black is registered on purpose: a mask that failed to load must give no hit, not pass for a
    // black picture.
    select.SetMaskColor(0, 0, 0, 0);
    EXPECT_EQ(select.HitTestMask(0, 0), -1);
}

TEST_F(SelectTest, MaskNameComparesExactly) {
    struct Case {
        const char* name;
        int count;
    } cases[] = {{"sel2_mask.bmp", 2}, {"sel3_mask.bmp", 3}, {"SEL3_mask.bmp", -1}, {"sel3_mask.BMP", -1}, {"", -1}};
    // Upper and lower case count, in the name and in the extension alike.
    for (const Case& c : cases) EXPECT_EQ(CSelect::GetChoiceCount(c.name), c.count) << c.name;
}

TEST(CursorGlide, StraightLineIn200Ms) {
    CCursorGlide glide;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(glide.Step(0, &x, &y));
    glide.Start(0, 100, 200, 300, 0xFFFFFF00u);  // across the clock's wrap
    // After 50 of 200 ms a quarter of the way is done: 0 + 200 / 4 = 50 and 100 + 200 / 4 = 150.
    ASSERT_TRUE(glide.Step(0xFFFFFF00u + 50, &x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 150);
    // The step that reaches the end still answers true and gives the exact end point; the glide
    // stops running with it.
    ASSERT_TRUE(glide.Step(0xFFFFFF00u + 200, &x, &y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);
    EXPECT_FALSE(glide.IsRunning());
}

TEST(WaitIcon, ThreeFramesOfTenCalls) {
    CWaitIcon::Reset();
    int frames[31];
    // The frame is read before the advance, so frames[i] is the frame after i advances. The 31st
    // entry is needed to see the return to 0.
    for (int& f : frames) {
        f = CWaitIcon::GetFrame();
        CWaitIcon::Advance();
    }
    EXPECT_EQ(frames[9], 0);
    EXPECT_EQ(frames[10], 1);
    EXPECT_EQ(frames[20], 2);
    EXPECT_EQ(frames[30], 0);
    CWaitIcon::Reset();
}

// Answers with the values a test sets and counts the draw calls, so no real window is needed.
struct FakeHost : CMesWinHost {
    int32_t GetTaskState() const override { return state; }
    uint32_t GetWinDisplay() const override { return display; }
    void DrawWindows(CDirectDrawSurface*) override { ++windows; }
    void DrawWaitIcon(CDirectDrawSurface*) override { ++icons; }
    int32_t state = 1;
    uint32_t display = 1;
    int windows = 0, icons = 0;
};

TEST_F(SelectTest, MesWinDrawFollowsShownSuspendedAndState) {
    CMesWinDraw draw;
    FakeHost host;
    CDirectDrawSurface back;
    draw.SetHost(&host);
    draw.SetTarget(&back);
    draw.Draw();
    EXPECT_EQ(host.icons, 0);  // not started: not shown
    CTaskList list;
    draw.Start(&list);
    EXPECT_EQ(draw.GetPriority(), CMesWinDraw::kPriority);
    draw.SetShown(0);
    draw.Start(&list);  // refused by the list, but shown again
    EXPECT_EQ(draw.GetShown(), 1u);
    struct Case {
        uint32_t suspended, shown;
        int32_t state;
        uint32_t display;
        int windows, icons;
    } cases[] = {{0, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 0, 1}, {0, 1, 1, 0, 0, 1}, {0, 0, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}};
    // The windows need state 1 and display 1 as well, but the icon is drawn whenever the task is
    // shown and not suspended.
    for (const Case& c : cases) {
        // A fresh host sets both counters back to 0.
        host = FakeHost{};
        host.state = c.state, host.display = c.display;
        draw.SetSuspended(c.suspended);
        draw.SetShown(c.shown);
        draw.Draw();
        EXPECT_EQ(host.windows, c.windows);
        EXPECT_EQ(host.icons, c.icons);
    }
    // The list and the task are both locals, so the link is undone while both still exist.
    list.Unlink(&draw);
}

}  // namespace
