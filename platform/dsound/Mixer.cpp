/*
 * Sums the playing buffers into 16-bit stereo and moves their positions on as output is consumed.
 * Either SDL's callback pulls through Mix, or, with no SDL output, PumpLocked mixes as many frames
 * as the clock says have passed and discards them. One lock guards the buffer list, the positions
 * and the clock state; methods ending in Locked expect the caller to hold it.
 */
#include "platform/dsound/Mixer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Headless.h"
#include "platform/Time.h"
#include "platform/dsound/SdlOutput.h"
#include "platform/dsound/SoftBuffer.h"

namespace nuv::dsound {

namespace {
constexpr uint32_t kChunkFrames = 1024;
// A longer gap of the clock (a suspended process, a test's jump) only moves the cursors on.
constexpr uint32_t kMaxMixedFrames = 2 * Mixer::kRate;
}  // namespace

Mixer& Mixer::Get() {
    // Never destroyed: buffers may be released during the exit of the process.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

void Mixer::RemoveLocked(SoftBuffer* buffer) {
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

void Mixer::MixLocked(int16_t* out, uint32_t frames) {
    if (m_acc.size() < frames * kChannels) m_acc.resize(frames * kChannels);
    std::fill(m_acc.begin(), m_acc.begin() + frames * kChannels, 0);
    for (SoftBuffer* b : m_buffers) {
        if (b->IsPlayingLocked()) b->MixLocked(m_acc.data(), frames);
    }
    // Sums are kept in 32 bits and limited only here: two buffers at 30000 add up to 60000 and
    // come out as 32767.
    for (uint32_t i = 0; i < frames * kChannels; ++i) {
        int32_t v = m_acc[i];
        out[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(m_lock);
    MixLocked(out, frames);
}

void Mixer::PumpLocked() {
    if (m_sdl) return;
    DWORD now = timeGetTime();
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_lastClock = now;
        m_clockCarry = 0;
        return;
    }
    // Unsigned subtraction gives the right gap even when the millisecond clock wraps to zero.
    DWORD elapsed = now - m_lastClock;
    m_lastClock = now;
    // The clock was set back (a headless reset): start again from here.
    if (elapsed > 0x80000000u) {
        m_clockCarry = 0;
        return;
    }
    // The remainder, in thousandths of a frame, is carried so that short pumps lose nothing: 1 ms
    // gives 44 frames and a carry of 100, and ten such calls give 441.
    uint64_t total = static_cast<uint64_t>(elapsed) * kRate + m_clockCarry;
    uint64_t frames = total / 1000;
    m_clockCarry = static_cast<uint32_t>(total % 1000);
    if (frames == 0) return;
    if (m_scratch.size() < kChunkFrames * kChannels) m_scratch.resize(kChunkFrames * kChannels);
    uint64_t mixed = std::min<uint64_t>(frames, kMaxMixedFrames);
    for (uint64_t done = 0; done < mixed;) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(kChunkFrames, mixed - done));
        MixLocked(m_scratch.data(), n);
        done += n;
    }
    for (uint64_t left = frames - mixed; left > 0;) {
        // Steps of at most 2^28 frames fit the 32-bit count and keep the 32.32 arithmetic in
        // SkipFrames from overflowing.
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(left, 0x10000000u));
        for (SoftBuffer* b : m_buffers) {
            if (b->IsPlayingLocked()) b->MixLocked(nullptr, n);
        }
        left -= n;
    }
}

bool Mixer::OpenDevice() {
    const char* choice = std::getenv("NUV_AUDIO");
    std::string mode = choice ? choice : "";
    // Refused before the device is counted, so a failed open must not be paired with CloseDevice.
    if (mode == "none") return false;
    bool wantSdl = mode == "sdl" || (mode.empty() && !nuv::headless::Active());
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_devices++ > 0) return true;
    if (wantSdl) {
        // The callback can run as soon as SDL starts, and it needs this lock in Mix.
        lock.unlock();
        bool opened = OpenSdlOutput(*this);
        lock.lock();
        if (opened) {
            m_sdl = true;
        } else {
            std::fprintf(stderr, "dsound: no audio device opened; sound goes to the null device\n");
        }
    }
    m_clockStarted = false;
    return true;
}

void Mixer::CloseDevice() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_devices == 0 || --m_devices > 0) return;
    if (m_sdl) {
        m_sdl = false;
        m_clockStarted = false;
        // SDL waits for its callback, which takes the lock.
        lock.unlock();
        CloseSdlOutput();
    }
}

}  // namespace nuv::dsound
