/*
 * Runs CSoundBuffer through a sound manager on the headless device, both as a static buffer
 * holding the whole PCM and as a stream that decodes into a one-second ring. Play arms a timer;
 * each firing refills the ring up to the play cursor and arms the next, until Pause, Stop, Release
 * or the end of the sound breaks the chain. Advance moves a virtual clock, so refills fall at
 * exact times; one test uses real-time timers to reach a race. Failures are also checked by the
 * text they leave in g_errorLog.
 */
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/log/ErrorLog.h"
#include "platform/Headless.h"
#include "platform/MmTimer.h"
#include "platform/Time.h"
#include "sound/acm/Acm.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundManager.h"
#include "tests/sound/SoundData.h"
#include "tests/sound/SoundTest.h"

namespace {

constexpr uint32_t kRing = 176400;           // one second of 44.1 kHz stereo
// The PCM played between two refills: 22050 frames of 4 bytes.
constexpr uint32_t kHalfSecond = 88200;

// An interrupted nanosleep stores the remaining time back in ts, so the loop sleeps on until the
// full time has passed.
void RealSleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

class SoundBufferTest : public SoundDeviceTest {
protected:
    // The last argument picks the kind: 2 makes a stream, 1 a static buffer. A failed ASSERT here
    // only returns from this helper; the calling test goes on.
    void Stream(CSoundBuffer& b, const std::vector<uint8_t>& file) {
        ASSERT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 0u);
    }
    // 52920 bytes of PCM, less than one ring: the prefill already uses up the whole source.
    static const std::vector<uint8_t>& Short() {
        static const auto file = sounddata::OggTone(300);
        return file;
    }
    // Four rings of PCM, enough for the prefill and several refills before the end comes.
    static const std::vector<uint8_t>& Long() {
        static const auto file = sounddata::OggTone(4000);
        return file;
    }
};

TEST_F(SoundBufferTest, StreamIsAOneSecondRingPrefilledAndListed) {
    CSoundBuffer b;
    Stream(b, Long());
    EXPECT_EQ(b.GetKind(), CSoundBuffer::kKindStream);
    EXPECT_EQ(b.GetRingSize(), kRing);
    EXPECT_EQ(b.GetWritePosition(), 0u);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 1u);
    EXPECT_EQ(b.IsPlaying(), 0u);
    // Nothing played yet: no refill.
    EXPECT_EQ(b.ReadStream(), 16u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
}

TEST_F(SoundBufferTest, RefillWritesUpToThePlayCursor) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(0), 0u);
    // The cursor is moved by hand and the clock stands still, so the timer stays out of it. The
    // first refill covers 0 to 40000; the second wraps, 136400 bytes to the ring's end and 1000
    // from its start.
    b.GetBuffer()->SetCurrentPosition(40000);
    EXPECT_EQ(b.ReadStream(), 1u);
    EXPECT_EQ(b.GetWritePosition(), 40000u);
    b.GetBuffer()->SetCurrentPosition(1000);
    EXPECT_EQ(b.ReadStream(), 1u);
    EXPECT_EQ(b.GetWritePosition(), 1000u);
}

TEST_F(SoundBufferTest, PlayTwiceSaysAlreadyPlaying) {
    CSoundBuffer b;
    // Without a created buffer Play answers 1. A second Play while playing answers 2 and must not
    // arm another timer.
    EXPECT_EQ(b.Play(0), 1u);
    Stream(b, Long());
    EXPECT_EQ(b.Play(0), 0u);
    EXPECT_EQ(b.Play(0), 2u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 1u);
}

TEST_F(SoundBufferTest, RefillsEveryHalfSecondOnTheTimer) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(0), 0u);
    nuv::headless::Advance(499);
    EXPECT_EQ(b.GetWritePosition(), 0u);
    nuv::headless::Advance(1);
    EXPECT_EQ(b.GetWritePosition(), kHalfSecond);
    nuv::headless::Advance(500);
    // After one second the cursor is back at 0. The refill ends exactly at the ring's end, and the
    // position is kept as 176400, not as 0.
    EXPECT_EQ(b.GetWritePosition(), kRing);
    EXPECT_EQ(nuv::mm::PendingTimers(), 1u);
}

TEST_F(SoundBufferTest, NonLoopingStreamStopsOnTheThirdEnd) {
    CSoundBuffer b;
    Stream(b, Short());
    ASSERT_EQ(b.Play(0), 0u);
    // The source ran out during the prefill, which is not counted. Each later refill finds the end
    // again; the third stops the buffer and sets the count back to 0.
    nuv::headless::Advance(500);
    EXPECT_EQ(b.GetEndCount(), 1u);
    nuv::headless::Advance(500);
    EXPECT_EQ(b.GetEndCount(), 2u);
    EXPECT_EQ(b.IsPlaying(), 1u);
    nuv::headless::Advance(500);
    EXPECT_EQ(b.IsPlaying(), 0u);
    EXPECT_EQ(b.GetEndCount(), 0u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    EXPECT_EQ(g_errorLog.GetLastText().rfind("CSoundBufferStream SILENCE!! but...", 0), 0u);
}

TEST_F(SoundBufferTest, LoopingSourceShorterThanARefillNeverEnds) {
    CSoundBuffer b;
    // 150 ms are 26460 bytes, so a half-second refill of 88200 has to run through the source more
    // than three times.
    const auto file = sounddata::OggTone(150);
    Stream(b, file);
    ASSERT_EQ(b.Play(1), 0u);
    for (int i = 0; i < 8; ++i) nuv::headless::Advance(500);
    EXPECT_EQ(b.IsPlaying(), 1u);
    EXPECT_EQ(b.GetEndCount(), 0u);
    // The ring holds the tone throughout: no stretch of silence as long as the gap a stop leaves.
    void *p1, *p2;
    DWORD n1, n2;
    // Locking the full ring from offset 0 gives one unbroken region, so scanning p1 alone covers
    // it all.
    ASSERT_EQ(b.GetBuffer()->Lock(0, kRing, &p1, &n1, &p2, &n2, 0), DS_OK);
    const auto* pcm = static_cast<const int16_t*>(p1);
    // A tone touches zero only briefly. 2000 samples are 1000 stereo frames, about 23 ms of
    // silence.
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < n1 / 2; ++i) {
        run = pcm[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    b.GetBuffer()->Unlock(p1, n1, p2, n2);
    EXPECT_LT(longest, 2000u);
}

// Every pause and resume used to add a refill chain.
TEST_F(SoundBufferTest, PauseAndResumeKeepOneRefillChain) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(1), 0u);
    for (int i = 0; i < 4; ++i) {
        // Pausing at 200 ms comes before the refill due at 500. The 400 ms that follow pass that
        // time, so a timer surviving the pause would have fired before Play arms a new one.
        nuv::headless::Advance(200);
        ASSERT_EQ(b.Pause(), 0u);
        EXPECT_EQ(b.ReadStream(), 13u);
        nuv::headless::Advance(400);
        ASSERT_EQ(b.Play(1), 0u);
        EXPECT_EQ(nuv::mm::PendingTimers(), 1u);
    }
    EXPECT_EQ(b.Pause(), 0u);
    // Pausing a buffer that is already paused answers 1.
    EXPECT_EQ(b.Pause(), 1u);
}

TEST_F(SoundBufferTest, PauseResumesWhereItPausedAndStopRewinds) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(0), 0u);
    nuv::headless::Advance(300);
    ASSERT_EQ(b.Pause(), 0u);
    DWORD paused = 0;
    b.GetBuffer()->GetCurrentPosition(&paused, nullptr);
    // 300 ms at 44100 Hz are 13230 frames of 4 bytes. The cursor must still stand there after
    // another 300 ms of paused time.
    EXPECT_EQ(paused, 13230u * 4);
    nuv::headless::Advance(300);
    ASSERT_EQ(b.Play(0), 0u);
    DWORD resumed = 0;
    b.GetBuffer()->GetCurrentPosition(&resumed, nullptr);
    EXPECT_EQ(resumed, paused);
    b.Stop();
    EXPECT_EQ(b.IsPlaying(), 0u);
    EXPECT_EQ(b.GetWritePosition(), 0u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    ASSERT_EQ(b.Play(0), 0u);
    // Starts at 1 so that the 0 checked below has to come from the call.
    DWORD restarted = 1;
    b.GetBuffer()->GetCurrentPosition(&restarted, nullptr);
    EXPECT_EQ(restarted, 0u);
}

// A Stop between the callback's first test and its lock used to be undone by the re-arm.
TEST_F(SoundBufferTest, StopWhileARefillWaitsForTheLockStaysStopped) {
    CSoundBuffer b;
    Stream(b, Long());
    nuv::mm::SetRealTimeTimers(100);  // the refill is due 5 ms after Play
    // The lock is taken before Play so that the callback cannot get through its refill before
    // Stop. Play and Stop run while this thread holds it, which works because a held lock can be
    // entered again.
    b.GetLock().Enter();
    ASSERT_EQ(b.Play(1), 0u);
    RealSleepMs(60);  // the callback has passed its test and waits for the lock
    b.Stop();
    b.GetLock().Leave();
    // Once the lock is free the callback goes on and must notice the stop. The wait is long enough
    // for a wrongly re-armed 5 ms timer to show itself.
    RealSleepMs(60);
    EXPECT_EQ(b.IsActive(), 0u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    EXPECT_EQ(b.IsPlaying(), 0u);
}

TEST_F(SoundBufferTest, VolumeOutOfRangeIsRefusedAndMuteKeepsIt) {
    CSoundBuffer b;
    Stream(b, Long());
    LONG applied = 0;
    struct VolumeCase {
        int32_t volume;
        uint32_t result;
        int32_t stored;
    };
    // DirectSound volumes run from -10000, silence, to 0, full. The rows build on each other: the
    // refused 1 and -10001 leave the -600 set before them both stored and applied.
    const VolumeCase cases[] = {{-600, 0, -600}, {1, 1, -600}, {-10001, 1, -600}, {-10000, 0, -10000}, {0, 0, 0}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(b.SetVolume(c.volume), c.result);
        EXPECT_EQ(b.GetVolume(), c.stored);
        b.GetBuffer()->GetVolume(&applied);
        EXPECT_EQ(applied, c.stored);
    }
    b.SetMute(1);
    b.GetBuffer()->GetVolume(&applied);
    EXPECT_EQ(applied, -10000);
    // While muted, a new volume is accepted and stored but the device stays at -10000. Play must
    // not lift the mute either; only SetMute(0) applies the -1200.
    EXPECT_EQ(b.SetVolume(-1200), 0u);
    b.GetBuffer()->GetVolume(&applied);
    EXPECT_EQ(applied, -10000);
    ASSERT_EQ(b.Play(0), 0u);
    b.GetBuffer()->GetVolume(&applied);
    EXPECT_EQ(applied, -10000);
    b.SetMute(0);
    b.GetBuffer()->GetVolume(&applied);
    EXPECT_EQ(applied, -1200);
}

TEST_F(SoundBufferTest, ReleaseEmptiesAndUnlists) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(1), 0u);
    b.Release();
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_EQ(b.GetKind(), CSoundBuffer::kKindNone);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    EXPECT_FALSE(b.GetOgg().IsOpen());
    // After Release the buffer answers like one that was never created.
    EXPECT_EQ(b.Play(0), 1u);
}

TEST_F(SoundBufferTest, LostStreamIsReleasedAndStaysSilent) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(1), 0u);
    nuv::dsound::InjectLoss(b.GetBuffer(), 2);
    // Going inactive leaves the lost buffer alone; the loss is handled when the application
    // becomes active again, and a stream is then released.
    m_manager->EventProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_NE(b.GetBuffer(), nullptr);
    m_manager->EventProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(b.GetBuffer(), nullptr);
    // The refill chain outlives the released buffer: the timer fires, ReadStream logs the missing
    // buffer and one timer is pending again.
    nuv::headless::Advance(500);
    EXPECT_EQ(g_errorLog.GetLastText(), "CSoundBuffer::ReadStream m_lpDSB がNULL");
    EXPECT_EQ(nuv::mm::PendingTimers(), 1u);
}

TEST_F(SoundBufferTest, RestoreGivesUpOnADeviceThatNeverComesBack) {
    CSoundBuffer b;
    Stream(b, Long());
    nuv::dsound::InjectLoss(b.GetBuffer(), 1000000);
    DWORD before = timeGetTime();
    EXPECT_EQ(b.RestoreIfLost(), 0u);
    EXPECT_EQ(b.GetBuffer(), nullptr);
    // Every try costs 10 ms of the clock, so the time passed shows that it stopped after exactly
    // kRestoreTries tries. With the buffer gone, the next call answers 1 at once.
    EXPECT_EQ(timeGetTime() - before, 10u * CSoundBuffer::kRestoreTries);
    EXPECT_EQ(b.RestoreIfLost(), 1u);
}

TEST_F(SoundBufferTest, LostStaticBufferIsReloadedFromItsFile) {
    auto wave = sounddata::PcmWave(soundgen::Tone(440, 22050, 1, 2205, 0.5), 1, 22050);
    char path[] = "/tmp/nuv-sound-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, wave.data(), wave.size()), static_cast<ssize_t>(wave.size()));
    close(fd);
    CSoundBuffer b;
    ASSERT_EQ(b.LoadStaticFromFile(CSoundManager::GetDirectSound(), path), 0u);
    EXPECT_EQ(b.GetKind(), CSoundBuffer::kKindStatic);
    IDirectSoundBuffer* first = b.GetBuffer();
    nuv::dsound::InjectLoss(first, 0);
    EXPECT_EQ(b.RestoreIfLost(), 0u);
    ASSERT_NE(b.GetBuffer(), nullptr);
    DWORD status = 0;
    b.GetBuffer()->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_BUFFERLOST, 0u);
    // The file has to stay until here, because restoring the lost buffer loads it again.
    std::remove(path);
}

// A null log means the text is not checked; pcmBytes counts only when result is 0.
struct StaticCase {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t result;
    uint32_t pcmBytes;  // of the created buffer, when created
    const char* log;
};

TEST_F(SoundBufferTest, StaticCreationByKindOfFile) {
    // 1000 stereo frames of 16 bits, 4000 bytes. Read as mono mu-law they are 4000 one-byte
    // samples, which become 8000 bytes of 16-bit PCM.
    const auto pcm = sounddata::Bytes(soundgen::Ramp(2, 1000));
    const auto fmt = sounddata::PcmFmt(2, 44100, 16);
    const StaticCase cases[] = {
        {"PCM WAVE", sounddata::Riff({{"fmt ", fmt}, {"data", pcm}}), 0, 4000, nullptr},
        {"lying data size plays what exists", sounddata::Riff({{"fmt ", fmt}, {"data", pcm, 1 << 30}}), 0, 4000,
         nullptr},
        {"no fmt", sounddata::Riff({{"data", pcm}}), 4, 0, "CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない"},
        {"short fmt", sounddata::Riff({{"fmt ", std::vector<uint8_t>(fmt.begin(), fmt.begin() + 12)}, {"data", pcm}}), 4,
         0, "CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない"},
        {"no data", sounddata::Riff({{"fmt ", fmt}}), 5, 0, "CSoundBuffer::CreateStaticSoundBuffer : データチャンクなさげ"},
        {"unknown tag", sounddata::Riff({{"fmt ", sounddata::Fmt(0x99, 2, 44100, 16, 4)}, {"data", pcm}}), 6, 0,
         "CSoundBuffer::非対応のWAVE FORMAT"},
        {"neither WAVE, MP3 nor Ogg", std::vector<uint8_t>(300, 0x11), 7, 0,
         "CSoundBuffer::CreateStaticSoundBuffer : Waveファイルでない"},
        {"mu-law WAVE through ACM", sounddata::Riff({{"fmt ", sounddata::Fmt(7, 1, 8000, 8, 1)}, {"data", pcm}}), 0, 8000,
         nullptr},
        {"Ogg", Short(), 0, 13230 * 4, nullptr},
    };
    for (const StaticCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer for each row, so a refused file cannot be mistaken for one that left an
        // earlier buffer in place.
        CSoundBuffer b;
        EXPECT_EQ(m_manager->CreateBuffer(&b, c.file.data(), static_cast<uint32_t>(c.file.size()), 1), c.result);
        if (c.log) {
            EXPECT_EQ(g_errorLog.GetLastText(), c.log);
        }
        if (c.result != 0) {
            EXPECT_EQ(b.GetBuffer(), nullptr);
            continue;
        }
        EXPECT_EQ(b.GetKind(), CSoundBuffer::kKindStatic);
        void *p1, *p2;
        DWORD n1 = 0, n2 = 0;
        // DSBLOCK_ENTIREBUFFER makes the lock ignore the size of 0 passed here, so n1 is the real
        // size of the device buffer.
        ASSERT_EQ(b.GetBuffer()->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n1, c.pcmBytes);
        b.GetBuffer()->Unlock(p1, n1, p2, n2);
    }
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0u);
}

TEST_F(SoundBufferTest, StaticPcmKeepsItsSamples) {
    const auto ramp = soundgen::Ramp(2, 1000);
    const auto file = sounddata::PcmWave(ramp, 2, 44100);
    CSoundBuffer b;
    ASSERT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 1), 0u);
    void *p1, *p2;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b.GetBuffer()->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::memcmp(p1, ramp.data(), 4000), 0);
    b.GetBuffer()->Unlock(p1, n1, p2, n2);
    // Played once it ends by itself.
    ASSERT_EQ(b.Play(0), 0u);
    // 1000 frames last about 22.7 ms, so 30 ms is past the end.
    nuv::headless::Advance(30);
    EXPECT_EQ(b.IsPlaying(), 0u);
}

TEST_F(SoundBufferTest, StreamedWaveGoesThroughThePcmBufferOfBlocks) {
    const auto ramp = soundgen::Ramp(2, 44100);
    const auto file = sounddata::PcmWave(ramp, 2, 44100);
    CSoundBuffer b;
    ASSERT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 0u);
    // For a PCM wave a chunk is one 4-byte frame, and the PCM buffer between file and ring holds
    // 32 of them, 128 bytes. The prefill passes through it many times, so the comparison below
    // would show a frame lost or repeated.
    EXPECT_EQ(b.GetMp3().GetChunkSize(), 4u);
    EXPECT_EQ(b.GetMp3().GetPcmSize(), 128u);
    // The prefill is the file's first second, in order.
    void *p1, *p2;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b.GetBuffer()->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::memcmp(p1, ramp.data(), kRing), 0);
    b.GetBuffer()->Unlock(p1, n1, p2, n2);
}

// Kept as it always was: a streamed MP3 whose compressed length is below 32 chunks of PCM is refused.
TEST_F(SoundBufferTest, ShortStreamedMp3IsRefused) {
    const auto file = sounddata::Mp3Tone(3000, 44100, 2, 128);
    ASSERT_FALSE(file.empty());
    CSoundBuffer b;
    EXPECT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 1u);
    EXPECT_EQ(g_errorLog.GetLastText(), "CSoundBuffer::CreateStreamSoundBuffer m_Mp3.Open error\n");
    // The same file plays as a static buffer.
    EXPECT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 1), 0u);
}

// The destination bound comes from the first header: a first frame far above the average bit rate
// makes it short of the whole PCM, which a static buffer still holds every frame of.
TEST_F(SoundBufferTest, AVariableBitRateMp3IsConvertedWholeAndItsShortStreamStillRefused) {
    const auto frames = sounddata::Mp3NoiseThenTone(3000);
    ASSERT_GT(frames.size(), 100u) << "no MP3 encoder";
    const auto file = sounddata::Joined(frames);
    // The first frame must be more than twice the average size; otherwise a bound reckoned from
    // its header would not fall short and the test would prove nothing.
    ASSERT_GT(frames[0].size(), 2 * file.size() / frames.size()) << "the first frame is not the larger";
    // The first frame is left out because the converted sound does not contain it. Each other
    // frame gives 1152 samples for each of the two channels.
    const auto expected = soundgen::DecodeMp3Frames({frames.begin() + 1, frames.end()});
    ASSERT_EQ(expected.size(), (frames.size() - 1) * 1152 * 2);
    CAcm bound;
    ASSERT_EQ(bound.Open(file.data(), static_cast<uint32_t>(file.size())), 0u);
    ASSERT_LT(bound.GetDestSize(), expected.size() * 2) << "the bound is not short";

    CSoundBuffer b;
    ASSERT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 1), 0u);
    void *p1, *p2;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b.GetBuffer()->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n1, expected.size() * 2);
    EXPECT_EQ(std::memcmp(p1, expected.data(), n1), 0);
    b.GetBuffer()->Unlock(p1, n1, p2, n2);
    // Streams are still sized by the bound: this one is below 32 chunks of PCM.
    EXPECT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 1u);
}

TEST_F(SoundBufferTest, StreamedMp3RefillsAcrossChunks) {
    // 320 kbit/s mono at 48 kHz: 32 chunks of PCM are 737280 bytes, about 18.4 s of this file.
    const auto file = sounddata::Mp3Tone(20000, 48000, 1, 320);
    ASSERT_FALSE(file.empty());
    CSoundBuffer b;
    ASSERT_EQ(m_manager->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 0u);
    // Ten frames of 144 * 320000 / 48000 = 960 bytes. They decode to 23040 bytes of PCM, so a
    // half-second refill of 48000 needs more than two chunks and has to carry on inside one.
    EXPECT_EQ(b.GetMp3().GetChunkSize(), 9600u);
    EXPECT_EQ(b.GetRingSize(), 96000u);
    ASSERT_EQ(b.Play(0), 0u);
    for (int i = 0; i < 6; ++i) nuv::headless::Advance(500);
    EXPECT_EQ(b.IsPlaying(), 1u);
    EXPECT_EQ(b.GetEndCount(), 0u);
}

// The first manager to go used to release the device under live buffers and timers.
TEST_F(SoundBufferTest, ManagerGoesAfterItsStreams) {
    CSoundBuffer b;
    Stream(b, Long());
    ASSERT_EQ(b.Play(1), 0u);
    // The manager goes while b is still playing and must release it first, stopping its timer. b
    // itself is destroyed later, when no device is left.
    m_manager.reset();
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    EXPECT_EQ(CSoundManager::GetDirectSound(), nullptr);
    EXPECT_EQ(nuv::dsound::LiveBuffers(), 0);
}

}  // namespace
