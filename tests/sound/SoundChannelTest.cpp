/*
 * Plays a generated Ogg tone through a CSoundChannel and steps its fades on the headless clock, so
 * that volumes can be predicted to the unit. The fixture packs the tone and a junk entry into a
 * temporary archive and binds the channel to it. A frame advances the clock and then runs the
 * app's task list, which holds the channel while a fade is running. Volumes are mostly read from
 * the DirectSound buffer, where the effect of muting and of the stop at the target shows.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/app/NUVApp.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "platform/Headless.h"
#include "sound/channel/SoundChannel.h"
#include "tests/sound/SoundData.h"
#include "tests/sound/SoundTest.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

class SoundChannelTest : public SoundTest {
protected:
    // The app comes before the channel, because a fade puts the channel on the app's task list.
    void SetUp() override {
        SoundTest::SetUp();
        m_app = std::make_unique<CNUVApp>();
        g_pApp = m_app.get();
        ASSERT_EQ(m_app->GetSoundManager()->Init(nullptr), 0);
        // Static, so the three-second tone is encoded once for the whole run and not for every
        // test.
        static const auto music = sounddata::OggTone(3000);
        arcpack::ArchiveWriter writer(false);
        std::string error;
        ASSERT_TRUE(writer.Add("bgm01.ogg", music, &error)) << error;
        ASSERT_TRUE(writer.Add("junk.ogg", std::vector<uint8_t>(500, 0x33), &error)) << error;
        char path[] = "/tmp/nuv-bgm-XXXXXX";
        // mkstemp creates the file to reserve a unique name; the descriptor is closed because the
        // writer opens the path by itself.
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = path;
        ASSERT_TRUE(writer.WriteTo(m_path, &error)) << error;
        m_archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(m_archive.Open(m_path.c_str()), 1u);
        m_channel = std::make_unique<CSoundChannel>();
        m_channel->SetArchive(&m_archive);
    }
    // The channel goes before the app: its destruction takes it off the app's task and receiver
    // lists, which must still exist then.
    void TearDown() override {
        m_channel.reset();
        m_app.reset();
        std::remove(m_path.c_str());
        SoundTest::TearDown();
    }
    // One frame's phase 0 after `ms` of the clock.
    void Frame(DWORD ms) {
        nuv::headless::Advance(ms);
        m_app->GetTaskList()->Run(0);
        m_app->GetTaskList()->Run(1);
    }
    LONG Applied() {
        // Starts at 1, which no buffer can report since DirectSound volumes run from -10000 to 0,
        // so a failed read cannot pass for a real volume.
        LONG v = 1;
        m_channel->GetSoundBuffer()->GetBuffer()->GetVolume(&v);
        return v;
    }
    bool Listed() { return m_app->GetTaskList()->Contains(m_channel.get()); }

    std::unique_ptr<CNUVApp> m_app;
    CArchive m_archive;
    std::string m_path;
    std::unique_ptr<CSoundChannel> m_channel;
};

// The span is 5000 minus the target. Dividing it by the duration gives the volume per step,
// dividing the duration by it gives the milliseconds per step, and neither goes below 1. For -1400
// the span is 6400: over 1000 ms that is 6 per ms, over 20000 ms it is 1 every 3 ms.
TEST_F(SoundChannelTest, FadeStepsFromTargetAndDuration) {
    struct StepCase {
        int32_t target;
        uint32_t ms;
        int32_t span;
        uint32_t msPerStep, volumePerStep;
    };
    const StepCase cases[] = {
        {-1400, 1000, 6400, 1, 6}, {0, 1000, 5000, 1, 5}, {-1400, 20000, 6400, 3, 1}, {0, 1, 5000, 1, 5000},
        {-3000, 8000, 8000, 1, 1},
        // The ends of the range, as a damaged system.dat's volume words give them: the span saturates.
        {INT32_MIN, 1000, INT32_MAX, 1, 2147483}, {INT32_MAX, 1000, 5000 - INT32_MAX, 1000, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(m_channel->PlayFile(2, "bgm01.ogg", 1), 0);
        // Muted, a silent target fades too.
        m_channel->GetSoundBuffer()->SetMute(c.target < -5000 ? 1 : 0);
        m_channel->SetChannelVolume(c.target);
        m_channel->FadeOut(0, c.ms);
        EXPECT_EQ(m_channel->GetFadeSpan(), c.span);
        EXPECT_EQ(m_channel->GetMsPerStep(), c.msPerStep);
        EXPECT_EQ(m_channel->GetVolumePerStep(), c.volumePerStep);
    }
}

// The span of 6400 over 1000 ms gives 6 per ms, but the way from -5000 to -1400 is only 3600, so
// the fade is over after 600 ms.
TEST_F(SoundChannelTest, FadeInEndsBeforeItsDuration) {
    m_channel->SetChannelVolume(-1400);
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    EXPECT_EQ(Applied(), -5000);
    EXPECT_TRUE(Listed());
    Frame(300);
    EXPECT_EQ(Applied(), -5000 + 1800);
    // At 599 ms the volume is -1406, one step short, so the channel is still listed.
    Frame(299);
    EXPECT_TRUE(Listed());
    Frame(1);
    EXPECT_EQ(Applied(), -1400);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 1u);
}

// Frames that step past the target: the last step ends at the channel volume, never above it.
TEST_F(SoundChannelTest, FadeInEndsAtTheChannelVolumeWhenAFrameStepsPastIt) {
    struct OvershootCase {
        int32_t target;
        uint32_t ms, frame;
        std::vector<LONG> applied;  // after each frame, the last one at the end of the fade
    };
    const OvershootCase cases[] = {
        {-3500, 100, 33, {-3500}},             // one step of 85 per ms would give -2195
        {-1400, 1000, 333, {-3002, -1400}},    // then -1004
        {-4000, 20000, 1500, {-4250, -4000}},  // one step of 1 every 2 ms: then -3500
    };
    for (const OvershootCase& c : cases) {
        SCOPED_TRACE(c.target);
        m_channel->SetChannelVolume(c.target);
        ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, c.ms), 0);
        for (size_t i = 0; i < c.applied.size(); ++i) {
            Frame(c.frame);
            EXPECT_EQ(Applied(), c.applied[i]) << "frame " << i;
            EXPECT_EQ(Listed(), i + 1 < c.applied.size()) << "frame " << i;
        }
        // One more frame shows that the finished fade no longer moves the volume.
        Frame(c.frame);
        EXPECT_EQ(Applied(), c.target) << "and it stays there";
    }
}

// A duration of zero must not divide by zero or end inside FadeIn: the task stays listed while no
// time has passed and reaches the full volume with the first millisecond.
TEST_F(SoundChannelTest, FadeOfZeroMsEndsAtTheFirstMillisecond) {
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 0), 0);
    Frame(0);
    EXPECT_TRUE(Listed());
    Frame(1);
    EXPECT_EQ(Applied(), 0);
    EXPECT_FALSE(Listed());
}

// With the volume below -5000, where fades start, there is nothing to climb to, so the sound
// starts without a task.
TEST_F(SoundChannelTest, FadeInAtSilentVolumeJustPlays) {
    m_channel->SetChannelVolume(-6000);
    m_channel->SetFadeTarget(-6000);
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 1u);
}

// A span of 6000 over 500 ms gives 12 per ms. The way from -1000 to -5000 is 4000, so 333 ms reach
// -4996 and the 334th ends the fade.
TEST_F(SoundChannelTest, FadeOutHaltsAndRestoresTheChannelVolume) {
    m_channel->SetChannelVolume(-1000);
    ASSERT_EQ(m_channel->PlayFile(2, "bgm01.ogg", 1), 0);
    m_channel->GetSoundBuffer()->SetVolume(-1000);
    EXPECT_STREQ(m_channel->GetFileName(), "bgm01.ogg");
    m_channel->FadeOut(0, 500);
    Frame(200);
    EXPECT_EQ(Applied(), -1000 - 200 * 12);
    Frame(134);
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 0u);
    // The volume goes back to the channel's own once the sound has halted; otherwise a later
    // PlayLoaded would be inaudible.
    EXPECT_EQ(Applied(), -1000);
    EXPECT_STREQ(m_channel->GetFileName(), "");
    EXPECT_FALSE(Listed());
    // Halted, not unloaded: PlayLoaded resumes.
    EXPECT_EQ(m_channel->PlayLoaded(1), 0);
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 1u);
}

// Exactly -5000 already counts as silent: no task is listed and the sound stops within the call.
TEST_F(SoundChannelTest, FadeOutAtSilentVolumeStopsAtOnce) {
    ASSERT_EQ(m_channel->PlayFile(2, "bgm01.ogg", 1), 0);
    m_channel->SetChannelVolume(-5000);
    m_channel->FadeOut(1, 1000);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 0u);
}

// After 100 ms at 5 per ms the volume would be -4500; Stop jumps to the target, so the half-way
// volume does not stay on the buffer.
TEST_F(SoundChannelTest, StopDuringAFadeAppliesItsTarget) {
    m_channel->SetChannelVolume(-700);
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    Frame(100);
    m_channel->Stop();
    EXPECT_EQ(Applied(), -700);
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 0u);
}

// The fade covers 5000 at 50 per ms and so takes 100 ms: the first frame ends half-way, the second
// at 110 ms. The waiter is resumed at the end if FadeIn was given a wait of 1, and stays stopped
// with 0.
TEST_F(SoundChannelTest, WaiterResumesOnlyWhenAskedTo) {
    for (uint32_t wait : {1u, 0u}) {
        SCOPED_TRACE(wait);
        CWaitLink waiter;
        waiter.SetStopped(1);
        ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, wait, 100), 0);
        m_channel->GetWaitLink()->SetWaiter(&waiter);
        Frame(50);
        EXPECT_EQ(waiter.IsResume(), 0);
        Frame(60);
        EXPECT_FALSE(Listed());
        EXPECT_EQ(waiter.IsResume(), wait);
        // The waiter is a local of this loop, so the link must drop its pointer before the waiter
        // goes out of scope.
        m_channel->GetWaitLink()->SetWaiter(nullptr);
    }
}

// Muting holds the device at -10000 while the buffer keeps its own volume, which the fade goes on
// moving: 7 per ms, so 700 after 100 ms.
TEST_F(SoundChannelTest, MutedFadeKeepsTimeAndUnmuteAppliesTheLastVolume) {
    m_channel->GetSoundBuffer()->SetMute(1);
    m_channel->SetChannelVolume(-2000);
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    Frame(100);
    EXPECT_EQ(Applied(), -10000);
    EXPECT_EQ(m_channel->GetSoundBuffer()->GetVolume(), -5000 + 700);
    Frame(1000);
    EXPECT_FALSE(Listed());
    m_channel->GetSoundBuffer()->SetMute(0);
    EXPECT_EQ(Applied(), -2000);
    // At or below silence a muted channel still fades: its task runs.
    m_channel->GetSoundBuffer()->SetMute(1);
    m_channel->SetChannelVolume(-6000);
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    EXPECT_TRUE(Listed());
}

// A missing entry or an unbound archive returns 0 and just plays nothing, whereas an entry that is
// found but cannot be decoded returns -2. PlayLoaded returns -1 when there is no sound to play.
TEST_F(SoundChannelTest, LoadsThatCannotHappenLeaveTheChannelSilent) {
    EXPECT_EQ(m_channel->PlayFile(2, "missing.ogg", 1), 0);
    EXPECT_EQ(m_channel->GetSoundBuffer()->GetBuffer(), nullptr);
    EXPECT_EQ(m_channel->PlayFile(2, "junk.ogg", 1), -2);
    CSoundChannel unbound;
    EXPECT_EQ(unbound.PlayFile(2, "bgm01.ogg", 1), 0);
    EXPECT_STREQ(unbound.GetFileName(), "bgm01.ogg");
    EXPECT_EQ(unbound.PlayLoaded(1), -1);
    // LoadOnly leaves the sound ready but not playing until PlayLoaded starts it.
    EXPECT_EQ(m_channel->LoadOnly(2, "bgm01.ogg"), 0);
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 0u);
    EXPECT_EQ(m_channel->PlayLoaded(0), 0);
    EXPECT_EQ(m_channel->GetSoundBuffer()->IsPlaying(), 1u);
    m_channel->Unload();
    EXPECT_EQ(m_channel->GetSoundBuffer()->GetBuffer(), nullptr);
}

}  // namespace

namespace {

TEST_F(SoundChannelTest, AChannelGoneDuringAFadeLeavesNoTraces) {
    ASSERT_EQ(m_channel->FadeIn(2, "bgm01.ogg", 1, 0, 1000), 0);
    ASSERT_TRUE(Listed());
    // Kept for comparing addresses only; it is not dereferenced after the reset.
    CSoundChannel* gone = m_channel.get();
    m_channel.reset();
    EXPECT_FALSE(m_app->GetTaskList()->Contains(gone));
    for (CEventReceiver* r : m_app->GetWindow()->GetReceiverList()->GetReceivers()) EXPECT_NE(r, gone);
    // Running the phase once more would call into the destroyed channel if an entry had been left
    // behind.
    m_app->GetTaskList()->Run(0);
}

}  // namespace
