// UpDate InstantChange: the frames of InstantChange.csv on the back surface until their end
// times, the loops, the skip, the scene committed to the last frame, and the definition errors.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "screens/effects/InstantChangeEffect.h"
#include "screens/effects/SnowEffect.h"
#include "screens/effects/SnowParticle.h"
#include "tests/game/scene/StoryFixture.h"

namespace {

using storytest::Bmp;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0x404040;

class InstantChange : public storytest::StoryTest {
protected:
    CInstantChangeEffect* Effect() { return app->GetInstantChangeEffect(); }
    // The story shows bg.bmp, then plays `anim` with `loops`, then waits on a page.
    void PlayAnimation(const std::string& anim, int loops) {
        const std::string table =
            "two_枚数=2\r\ntwo_0=f0.bmp,100\r\ntwo_1=f1.bmp,300\r\n"
            "none_枚数=0\r\ngap_枚数=2\r\ngap_0=f0.bmp,100\r\n"
            "lost_枚数=2\r\nlost_0=f0.bmp,100\r\nlost_1=nothere.bmp,200\r\n"
            "huge_枚数=2147483647\r\nhuge_0=f0.bmp,100\r\n"
            "long_枚数=1\r\nlong_0=f0.bmp,100000\r\n";
        Effect()->GetTable().Parse(table.c_str(), static_cast<uint32_t>(table.size()));
        Play("<BgSet bg.bmp>\r\n<UpDate>\r\n<UpDate InstantChange," + anim + "," + std::to_string(loops) +
                 ">\r\n<WinFrame ON>\r\n<KW>\r\n",
             &pict);
    }
    uint32_t Scene0At(int x, int y) { return storytest::Pixel(*Main()->GetSceneSurface(0), x, y); }
    // Frames of 1 ms until the game main waits no more; the frames run.
    int MsUntilDone(int limit) {
        int ms = 0;
        while (Waiting() && ms < limit) {
            Frame(1);
            ++ms;
        }
        return ms;
    }

    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 0x40, 0x40, 0x40)},
                        {"f0.bmp", Bmp(800, 600, 255, 0, 0)},
                        {"f1.bmp", Bmp(800, 600, 0, 0, 255)},
                        {"yuki.bmp", Bmp(8, 8, 255, 255, 255)}}};
};

TEST_F(InstantChange, EndTimesCountFromTheStart) {
    PlayAnimation("two", 1);
    ASSERT_TRUE(FramesUntilWaiting(9));
    EXPECT_EQ(app->IsEffectRunning(), 1u);
    EXPECT_EQ(BackAt(400, 300), kRed);  // frame 0 drawn by the start
    // Frame 0 until 100 ms have passed, frame 1 until 300, then the end.
    int redMs = 0, blueMs = 0;
    while (Waiting() && redMs + blueMs < 1000) {
        Frame(1);
        if (!Waiting()) break;
        (BackAt(400, 300) == kRed ? redMs : blueMs) += 1;
    }
    EXPECT_EQ(redMs, 100);
    EXPECT_EQ(blueMs, 200);
    EXPECT_EQ(app->IsEffectRunning(), 0u);
    EXPECT_EQ(BackAt(400, 300), kBlue);
    EXPECT_EQ(Effect()->GetFrameCount(), 0);  // the pictures are freed
}

TEST_F(InstantChange, TheSceneIsTheLastFrameWithItsSeenFlagAndBalancedReferences) {
    PlayAnimation("two", 1);
    ASSERT_TRUE(FramesUntilWaiting(9));
    const LayerRecord& background = State().currentLayers.layers[0];
    EXPECT_EQ(std::string(background.file), "f1.bmp");
    EXPECT_EQ(background.rate, 100);
    EXPECT_EQ(State().nextLayers.layers[0].image, background.image);
    // Both states share the one slot of the last frame; the old background's slot is free.
    EXPECT_EQ(Main()->GetImagePool().GetEntry(background.image)->refCount, 2);
    int32_t pictures = 0;
    for (int32_t n = 0; n < CImagePool::kSlots; ++n) {
        const ImageEntry* e = Main()->GetImagePool().GetEntry(n);
        if (e->refCount > 0 && std::string(e->name) != CImagePool::kSolidName) ++pictures;
    }
    EXPECT_EQ(pictures, 1);
    for (const char* name : {"f0.bmp", "f1.bmp"})
        EXPECT_EQ(Settings().pictureSeen[pict.Get()->FindEntry(name)->ordinal], 1u) << name;
    EXPECT_EQ(Scene0At(400, 300), kBlue);
}

TEST_F(InstantChange, LaterLoopsLastAsLongAsTheFirst) {
    PlayAnimation("two", 2);
    ASSERT_TRUE(FramesUntilWaiting(9));
    // Two cycles of 300 ms (each end time passed by 1 ms), not one cycle and a race.
    EXPECT_EQ(MsUntilDone(2000), 602);
    EXPECT_EQ(BackAt(400, 300), kBlue);
}

TEST_F(InstantChange, LoopsZeroRepeatUntilAClickWhichEndsOnTheLastFrame) {
    PlayAnimation("two", 0);
    ASSERT_TRUE(FramesUntilWaiting(9));
    for (int i = 0; i < 100; ++i) Frame(33);
    EXPECT_TRUE(Waiting());
    // Back to frame 0 at a loop-back: the last frame is drawn again there.
    Send(WM_LBUTTONUP);
    Frame(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(BackAt(400, 300), kBlue);
    EXPECT_EQ(app->IsEffectRunning(), 0u);
}

TEST_F(InstantChange, AWrongDefinitionShowsItsCodeAndNothingWaits) {
    struct Row {
        const char* anim;
        const char* text;
    } rows[] = {
        {"missing", "InstantChange.csvの定義に誤りがあります。0ｘ00"},
        {"none", "InstantChange.csvの定義に誤りがあります。0ｘ00"},
        {"gap", "InstantChange.csvの定義に誤りがあります。0ｘ02"},
        {"lost", "InstantChange.csvの定義に誤りがあります。0ｘ01"},
        {"huge", "InstantChange.csvの定義に誤りがあります。0ｘ02"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.anim);
        TearDown();
        SetUp();
        PlayAnimation(r.anim, 1);
        for (int i = 0; i < 9; ++i) Frame();
        // The page's read-flag complaint aside (no read-flag table is set up here).
        std::vector<nuv::headless::MessageBoxRecord> boxes;
        for (const auto& b : nuv::headless::MessageBoxes())
            if (b.text.starts_with("InstantChange")) boxes.push_back(b);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(app->IsEffectRunning(), 0u);
        EXPECT_EQ(Effect()->GetFrameCount(), 0);
        EXPECT_TRUE(Main()->IsPageWaiting());  // the script went on to the page
    }
}

TEST_F(InstantChange, EffectsOffSkipTheAnimationAndItsCommit) {
    PlayAnimation("two", 1);
    Settings().effectsOff = 1;
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(std::string(State().currentLayers.layers[0].file), "bg.bmp");
    EXPECT_EQ(BackAt(400, 300), kGrey);
}

TEST_F(InstantChange, SnowOverTheAnimationLeavesNoTrail) {
    // The snow's scene picture is the back surface, and one frame lasts long: the animation puts
    // it back every update, so only this frame's flakes show.
    app->GetPictArchive()->SetKey(kArchiveIndexKey);
    ASSERT_EQ(app->GetPictArchive()->Open(pict.Path().c_str()), 1u);
    PlayAnimation("long", 1);
    CSnowEffect* snow = app->GetSnowEffect();
    ASSERT_TRUE(FramesUntilWaiting(9));
    snow->Start(300, Back(), "yuki.bmp", nullptr, 0);
    for (int i = 0; i < 150; ++i) Frame(33);
    ASSERT_TRUE(Waiting());
    // Every pixel off the frame lies under a flake drawn in this frame.
    std::vector<bool> under(800 * 600, false);
    int flakes = 0;
    for (CTask* p = snow->GetParticleList()->GetFirst(); p; p = snow->GetParticleList()->GetNextOf(p)) {
        const auto* flake = static_cast<CSnowParticle*>(p);
        if (!flake->IsVisible()) continue;
        const weather::Projection& at = flake->GetProjection();
        const int size = CSnowParticle::FlakeSize(at.scale);
        for (int y = std::max(0, at.y); y < std::min(600, at.y + size); ++y)
            for (int x = std::max(0, at.x); x < std::min(800, at.x + size); ++x) under[y * 800 + x] = true;
        ++flakes;
    }
    ASSERT_GT(flakes, 0);
    int trail = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) trail += BackAt(x, y) != kRed && !under[y * 800 + x];
    EXPECT_EQ(trail, 0);
}

TEST(InstantChangeTable, TheTableComesFromTheScriptArchiveOrEndsTheStart) {
    nuv::headless::Reset();
    CInstantChangeEffect effect;
    ScriptArchive without{{{"main.txt", "x"}}};
    EXPECT_EQ(effect.LoadTable(without.Get()), 0u);
    ASSERT_EQ(nuv::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(nuv::headless::MessageBoxes()[0].text, "InstantChange.csvのサイズ取得が出来ませんでした。");
    ScriptArchive with{{{"InstantChange.csv", "a_枚数 = 1\r\na_0=p.bmp,5,extra\r\n"}}};
    EXPECT_EQ(effect.LoadTable(with.Get()), 1u);
    EXPECT_EQ(effect.GetTable().GetString("a_枚数"), "1");
    EXPECT_EQ(effect.SplitFields(effect.GetTable().GetString("a_0").c_str()), 3);
    EXPECT_EQ(std::string(effect.GetField(0)), "p.bmp");
    EXPECT_EQ(std::string(effect.GetField(1)), "5");
}

}  // namespace
