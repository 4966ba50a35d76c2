// The real timer thread against the user-interface thread: refills decode while the buffer is
// played, paused, stopped, released and destroyed. Run under ThreadSanitizer by make check.
#include <gtest/gtest.h>

#include <time.h>

#include <memory>

#include "platform/MmTimer.h"
#include "sound/buffer/SoundBuffer.h"
#include "tests/sound/SoundData.h"
#include "tests/sound/SoundTest.h"

namespace {

void RealSleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

using SoundStressTest = SoundDeviceTest;

TEST_F(SoundStressTest, PlayPausePlayStopReleaseWithTheRealTimer) {
    const auto file = sounddata::OggTone(700, 8000, 1);
    const auto size = static_cast<uint32_t>(file.size());
    nuv::mm::SetRealTimeTimers(250);  // refills every 2 ms
    CSoundBuffer steady;
    ASSERT_EQ(m_manager->CreateBuffer(&steady, file.data(), size, 2), 0u);
    ASSERT_EQ(steady.Play(1), 0u);
    CSoundBuffer cycled;
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(m_manager->CreateBuffer(&cycled, file.data(), size, 2), 0u);
        cycled.Play(i & 1);
        RealSleepMs(1);
        cycled.Pause();
        RealSleepMs(1);
        cycled.Play(1);
        RealSleepMs(2);
        cycled.Stop();
        cycled.Play(0);
        RealSleepMs(1);
        cycled.Release();
        // A buffer destroyed while its refill chain runs.
        auto doomed = std::make_unique<CSoundBuffer>();
        ASSERT_EQ(m_manager->CreateBuffer(doomed.get(), file.data(), size, 2), 0u);
        doomed->Play(1);
        RealSleepMs(i % 3);
        doomed.reset();
    }
    EXPECT_EQ(steady.IsPlaying(), 1u);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 1u);
    steady.Release();
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
}

}  // namespace
