/*
 * Drives the DirectSound layer with the "null" audio setting and a clock that moves only when a
 * test advances it, so positions and samples can be compared exactly or nearly so. Each test makes
 * buffers through the fixture, fills them by Lock and Unlock, plays them, and then either advances
 * the clock and reads the cursors or mixes frames straight into an array. Failure paths cover lost
 * buffers, bad formats and an absent device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DSound.h"
#include "platform/Headless.h"
#include "tests/support/Headless.h"

namespace {

class DSoundTest : public HeadlessTest {
protected:
    void SetUp() override {
        // Must come before DirectSoundCreate: with "none" here the creation fails, as the last
        // test shows.
        setenv("NUV_AUDIO", "null", 1);
        HeadlessTest::SetUp();
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_ds, nullptr), DS_OK);
        ASSERT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Buffers are released before the device that made them.
        for (IDirectSoundBuffer* b : m_buffers) b->Release();
        m_ds->Release();
    }
    // Builds a PCM buffer and keeps it for TearDown to release, so tests must not release it
    // themselves. Block size and byte rate are derived: 2 channels of 16 bits give 4 bytes a
    // frame, and at 44100 Hz 176400 bytes a second. Returns null if creation failed.
    IDirectSoundBuffer* Make(uint16_t channels, uint32_t rate, uint16_t bits, DWORD bytes,
                             DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN) {
        WAVEFORMATEX f{WAVE_FORMAT_PCM, channels, rate, 0, static_cast<WORD>(channels * bits / 8), bits, 0};
        f.nAvgBytesPerSec = f.nBlockAlign * rate;
        DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        d.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        if (b) m_buffers.push_back(b);
        return b;
    }
    static void Fill(IDirectSoundBuffer* b, int16_t value, DWORD bytes) {
        void *p1, *p2;
        DWORD n1, n2;
        ASSERT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        // A lock from offset 0 does not wrap, so the first part holds all the bytes and the second
        // needs no filling.
        for (DWORD i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = value;
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }
    IDirectSound* m_ds = nullptr;
    std::vector<IDirectSoundBuffer*> m_buffers;
};

struct LockCase {
    DWORD offset, bytes;
    DWORD first, second;
};

TEST_F(DSoundTest, LockWrapsPastTheEnd) {
    IDirectSoundBuffer* b = Make(2, 44100, 16, 4000);
    // Offset 3000 with 2000 bytes leaves 1000 before the end of the 4000-byte buffer, and the
    // other 1000 start again at 0. The last case locks the whole buffer from near its end: 4
    // bytes, then 3996.
    const LockCase cases[] = {{0, 4000, 4000, 0}, {1000, 2000, 2000, 0}, {3000, 2000, 1000, 1000}, {3996, 4000, 4, 3996}};
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.offset);
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        EXPECT_EQ(n1, c.first);
        EXPECT_EQ(n2, c.second);
        EXPECT_EQ(p2 != nullptr, c.second != 0);
        std::memset(p1, 0x11, n1);
        if (p2) std::memset(p2, 0x22, n2);
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        // What was committed is what the next lock hands out.
        void *q1, *q2;
        DWORD m1, m2;
        ASSERT_EQ(b->Lock(0, 4000, &q1, &m1, &q2, &m2, 0), DS_OK);
        EXPECT_EQ(static_cast<uint8_t*>(q1)[c.offset], 0x11);
        if (c.second) {
            EXPECT_EQ(static_cast<uint8_t*>(q1)[0], 0x22);
        }
        b->Unlock(q1, m1, q2, m2);
    }
    void *p1, *p2;
    DWORD n1, n2;
    // An offset equal to the size is already outside, and a lock may not be longer than the
    // buffer.
    EXPECT_EQ(b->Lock(4000, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 4001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, CursorsFollowTheClockWithALead) {
    // One second of sound: 44100 frames of 4 bytes. After 1250 ms the play cursor has gone round
    // once and stands at 250 ms, byte 44100.
    IDirectSoundBuffer* b = Make(2, 44100, 16, 176400);
    DWORD play = 1, write = 1;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    nuv::headless::Advance(1000);
    nuv::headless::Advance(250);
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 44100u);  // a quarter second past the wrap
    // The write cursor leads by 662 frames, about 15 ms, or 2648 bytes.
    EXPECT_EQ(write, play + 662 * 4);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    nuv::headless::Advance(500);
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 44100u);
}

TEST_F(DSoundTest, OnceStopsAtTheEnd) {
    IDirectSoundBuffer* b = Make(1, 22050, 8, 2205);  // 100 ms
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    nuv::headless::Advance(99);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    // 101 ms in all. The buffer ends on its own, without a call to Stop, and the playing flag goes
    // with it.
    nuv::headless::Advance(2);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
}

TEST_F(DSoundTest, MixAppliesVolumeAndPan) {
    struct GainCase {
        LONG volume, pan;
        double left, right;
    };
    // Volume and pan count hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.501.
    // Pan only weakens the opposite side, so -2000 leaves the left alone and takes the right down
    // 20 dB to 0.1. -10000 counts as silence.
    const GainCase cases[] = {
        {0, 0, 1.0, 1.0}, {-600, 0, 0.501, 0.501}, {-10000, 0, 0.0, 0.0}, {0, -2000, 1.0, 0.1}, {0, 600, 0.501, 1.0},
    };
    IDirectSoundBuffer* b = Make(2, 44100, 16, 44100 * 4);
    Fill(b, 10000, 44100 * 4);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.volume * 100000 + c.pan);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        int16_t out[64];
        nuv::dsound::MixForTest(out, 32);
        // Samples alternate left and right, so 10 and 11 are the two sides of frame 5. The margin
        // of 12 covers the rounded gains.
        EXPECT_NEAR(out[10], 10000 * c.left, 12);
        EXPECT_NEAR(out[11], 10000 * c.right, 12);
    }
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
}

TEST_F(DSoundTest, MixResamplesAndSums) {
    IDirectSoundBuffer* a = Make(1, 22050, 16, 22050 * 2);
    IDirectSoundBuffer* c = Make(1, 8000, 8, 8000);
    Fill(a, 20000, 22050 * 2);
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(c->Lock(0, 8000, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memset(p1, 0xFF, n1);  // 8-bit unsigned: +127 steps
    c->Unlock(p1, n1, p2, n2);
    a->Play(0, 0, DSBPLAY_LOOPING);
    c->Play(0, 0, DSBPLAY_LOOPING);
    int16_t out[2 * 441];
    nuv::dsound::MixForTest(out, 441);
    // The 8-bit sample counts from 128: (255 - 128) * 256 = 32512. The sum 52512 is over the
    // 16-bit limit and is held at 32767 instead of wrapping.
    EXPECT_EQ(out[200], 32767);  // 20000 + 32512 clips
    c->Stop();
    nuv::dsound::MixForTest(out, 441);
    EXPECT_EQ(out[201], 20000);
    // 10 ms at 44.1 kHz moved the 22.05 kHz buffer on by 110 frames each time.
    DWORD play = 0;
    a->GetCurrentPosition(&play, nullptr);
    // Each mix takes 220.5 source frames. The half frame must carry over, so that two mixes make
    // 441 frames of 2 bytes, 882 in all.
    EXPECT_EQ(play, 2u * 441);
}

TEST_F(DSoundTest, LostBufferRefusesUntilRestored) {
    IDirectSoundBuffer* b = Make(2, 44100, 16, 4000);
    b->Play(0, 0, DSBPLAY_LOOPING);
    // The 1 makes one Restore fail before the next succeeds. While lost, the status shows neither
    // playing nor looping.
    nuv::dsound::InjectLoss(b, 1);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    void *p1, *p2;
    DWORD n1, n2;
    EXPECT_EQ(b->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
}

TEST_F(DSoundTest, CreationChecksFormatAndLevel) {
    DSBUFFERDESC primary{};
    primary.dwSize = 36;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* p = nullptr;
    ASSERT_EQ(m_ds->CreateSoundBuffer(&primary, &p, nullptr), DS_OK);
    WAVEFORMATEX good{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    WAVEFORMATEX bad{0x55, 2, 44100, 16000, 1, 0, 0};
    // The primary buffer is created without a format and gets it here.
    EXPECT_EQ(p->SetFormat(&good), DS_OK);
    EXPECT_EQ(p->SetFormat(&bad), DSERR_BADFORMAT);
    p->Release();
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwBufferBytes = 1000;
    d.lpwfxFormat = &bad;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_BADFORMAT);
    d.lpwfxFormat = &good;
    // Less than one 4-byte frame.
    d.dwBufferBytes = 2;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(b, nullptr);
}

TEST_F(DSoundTest, NoneMeansNoDevice) {
    setenv("NUV_AUDIO", "none", 1);
    // Starts as a non-null value so that the test can tell that a failed creation clears it.
    IDirectSound* none = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &none, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(none, nullptr);
    setenv("NUV_AUDIO", "null", 1);
}

}  // namespace
