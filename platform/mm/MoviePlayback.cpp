#include "platform/mm/MoviePlayback.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/DSound.h"
#include "platform/Headless.h"
#include "platform/Time.h"
#include "platform/mm/MovieDecoder.h"

namespace nuv::mm {

namespace {

std::atomic<int> g_synchronous{-1};  // -1: the backend decides

bool Synchronous() {
    const int v = g_synchronous.load();
    return v < 0 ? nuv::headless::Active() : v != 0;
}

constexpr uint32_t kRate = MovieDecoder::kRate;
constexpr uint32_t kBufferFrames = kRate;            // a second of sound
constexpr uint64_t kSoundAhead = kRate * 3 / 10;     // written ahead of what was heard
constexpr uint64_t kSoundChunk = kRate / 10;         // written at a time at most
constexpr size_t kQueued = 4;                        // pictures decoded ahead
// The mixer's output moves on in blocks (SDL's are 23 ms): the clock runs on between them by the
// timer, at most this far.
constexpr uint32_t kInterpolateMs = 30;
// A synchronous wait that lasts this long has lost its worker: the caller goes on.
constexpr int kWaitLimitMs = 5000;

}  // namespace

void SetMovieSynchronous(bool on) { g_synchronous = on ? 1 : 0; }

std::unique_ptr<MoviePlayback> MoviePlayback::Open(const std::string& hostPath, bool withSound) {
    std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(hostPath);
    if (!decoder) return nullptr;
    std::unique_ptr<MoviePlayback> p(new MoviePlayback);
    p->m_width = decoder->Width();
    p->m_height = decoder->Height();
    p->m_duration = decoder->Duration();
    p->m_frameLength = decoder->FrameLength();
    // No sound device (NUV_AUDIO=none): a silent movie on the timer.
    if (withSound && decoder->HasSound() && DirectSoundCreate(nullptr, &p->m_device, nullptr) == DS_OK) {
        p->m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL);
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, kRate, kRate * 4, 4, 16, 0};
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
        desc.dwBufferBytes = kBufferFrames * 4;
        desc.lpwfxFormat = &format;
        if (p->m_device->CreateSoundBuffer(&desc, &p->m_buffer, nullptr) != DS_OK) {
            p->m_buffer = nullptr;
            p->m_device->Release();
            p->m_device = nullptr;
        }
    }
    p->m_decoder = std::move(decoder);
    p->m_worker = std::thread(&MoviePlayback::Work, p.get());
    return p;
}

MoviePlayback::~MoviePlayback() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    if (m_buffer) {
        m_buffer->Stop();
        m_buffer->Release();
    }
    if (m_device) m_device->Release();
}

void MoviePlayback::Work() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        if (!SeekHandledLocked()) {
            const uint64_t seek = m_generation;
            if (m_seekTo < m_duration) {
                lock.unlock();
                m_decoder->Rewind();
                lock.lock();
            }
            m_handled = seek;  // a newer seek, come meanwhile, is carried out next time round
            m_ready.notify_all();
            continue;
        }
        bool worked = FillSound(lock);
        worked = DecodePicture(lock) || worked;
        // The sound's buffer needs filling as the mixer plays it, asked or not.
        if (!worked) m_wake.wait_for(lock, std::chrono::milliseconds(5));
    }
}

uint64_t MoviePlayback::PlayedLocked() const {
    return m_buffer ? nuv::dsound::PlayedFrames(m_buffer) - m_playedAtSeek : 0;
}

bool MoviePlayback::FillSound(std::unique_lock<std::mutex>& lock) {
    if (!m_buffer || !SeekHandledLocked()) return false;
    const uint64_t played = PlayedLocked();
    // Fallen behind (a stalled machine): what the mixer played meanwhile is gone.
    if (m_written < played) m_written = played;
    if (m_written - played >= kSoundAhead) return false;
    const uint64_t frames = std::min(kSoundChunk, kSoundAhead - (m_written - played));
    std::vector<int16_t> chunk(frames * 2, 0);
    if (!m_soundEnded) {
        const uint64_t seek = m_generation;
        int64_t skip = m_soundSkip;
        lock.unlock();
        bool ended = false;
        while (skip > 0 && !ended) {
            const size_t n = m_decoder->ReadSound(chunk.data(), std::min<uint64_t>(frames, static_cast<uint64_t>(skip)));
            ended = n == 0;
            skip -= static_cast<int64_t>(n);
        }
        const size_t got = ended ? 0 : m_decoder->ReadSound(chunk.data(), frames);
        std::fill(chunk.begin() + static_cast<ptrdiff_t>(got * 2), chunk.end(), int16_t{0});
        lock.lock();
        if (seek != m_generation) return true;
        m_soundSkip = skip;
        m_soundEnded = got < frames;
    }
    // The chunk into the ring, in one or two parts.
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    const DWORD at = static_cast<DWORD>(m_written % kBufferFrames) * 4;
    if (m_buffer->Lock(at, static_cast<DWORD>(frames * 4), &part1, &bytes1, &part2, &bytes2, 0) == DS_OK) {
        std::memcpy(part1, chunk.data(), bytes1);
        if (part2) std::memcpy(part2, reinterpret_cast<const uint8_t*>(chunk.data()) + bytes1, bytes2);
        m_buffer->Unlock(part1, bytes1, part2, bytes2);
    }
    m_written += frames;
    StartSoundLocked();
    return true;
}

void MoviePlayback::StartSoundLocked() {
    if (!m_buffer || !m_running || m_soundPlaying || m_written == 0) return;
    // A buffer that will not play (lost) leaves the clock where it is: the movie ends by a skip.
    m_buffer->Play(0, 0, DSBPLAY_LOOPING);
    m_soundPlaying = true;
    m_lastPlayed = PlayedLocked();
    m_lastPlayedMs = timeGetTime();
    m_ready.notify_all();
}

bool MoviePlayback::DecodePicture(std::unique_lock<std::mutex>& lock) {
    if (!SeekHandledLocked() || m_picturesEnded) return false;
    // Nobody takes the pictures (a modal box holds the user-interface thread): one that a later
    // due picture replaces is never shown, so the worker keeps pace with the clock.
    if (m_pending.size() >= kQueued && m_shownTime >= 0 && m_pending[1].time <= TimeLocked()) {
        m_spare.push_back(std::move(m_pending.front().pixels));
        m_pending.pop_front();
    }
    if (m_pending.size() >= kQueued) return false;
    const uint64_t seek = m_generation;
    Frame frame;
    if (!m_spare.empty()) {
        frame.pixels = std::move(m_spare.back());
        m_spare.pop_back();
    }
    lock.unlock();
    const bool decoded = m_decoder->NextFrame(&frame.pixels, &frame.time);
    lock.lock();
    if (seek == m_generation) {
        if (decoded) {
            m_pending.push_back(std::move(frame));
        } else {
            m_picturesEnded = true;
        }
        m_ready.notify_all();
    }
    if (!frame.pixels.empty()) m_spare.push_back(std::move(frame.pixels));
    return true;
}

bool MoviePlayback::SoundStartedLocked() const {
    return SeekHandledLocked() && (!m_buffer || !m_running || m_soundPlaying || m_soundEnded);
}

bool MoviePlayback::ReadyLocked(int64_t now) const {
    return SeekHandledLocked() && (m_picturesEnded || (!m_pending.empty() && m_pending.front().time > now));
}

void MoviePlayback::WaitLocked(std::unique_lock<std::mutex>& lock, bool (MoviePlayback::*ready)() const) {
    m_wake.notify_all();
    m_ready.wait_for(lock, std::chrono::milliseconds(kWaitLimitMs), [&] { return (this->*ready)(); });
}

int64_t MoviePlayback::Time() {
    std::lock_guard<std::mutex> lock(m_lock);
    return TimeLocked();
}

int64_t MoviePlayback::TimeLocked() {
    int64_t t = m_base;
    const uint32_t now = timeGetTime();
    if (!m_buffer) {
        if (m_running) t += static_cast<int64_t>(static_cast<uint32_t>(now - m_startMs)) * 10000;
    } else {
        const uint64_t played = PlayedLocked();
        if (played != m_lastPlayed) {
            m_lastPlayed = played;
            m_lastPlayedMs = now;
        }
        t += static_cast<int64_t>(played * 10000000 / kRate);
        if (m_running && m_soundPlaying) t += std::min<uint32_t>(now - m_lastPlayedMs, kInterpolateMs) * int64_t{10000};
    }
    m_lastTime = std::max(t, m_lastTime);
    return m_lastTime;
}

void MoviePlayback::SetRunning(bool running) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (running == m_running) return;
    if (!m_buffer) {
        if (running) {
            m_startMs = timeGetTime();
        } else {
            m_base = TimeLocked();
        }
    } else if (!running && m_soundPlaying) {
        m_base = TimeLocked() - static_cast<int64_t>(PlayedLocked() * 10000000 / kRate);
        m_buffer->Stop();
        m_soundPlaying = false;
    }
    m_running = running;
    StartSoundLocked();
    if (running && Synchronous()) WaitLocked(lock, &MoviePlayback::SoundStartedLocked);
}

void MoviePlayback::Seek(int64_t time) {
    std::unique_lock<std::mutex> lock(m_lock);
    time = std::max<int64_t>(0, time);
    ++m_generation;
    m_seekTo = time;
    m_base = time;
    m_lastTime = time;
    m_startMs = timeGetTime();
    for (Frame& f : m_pending) m_spare.push_back(std::move(f.pixels));
    m_pending.clear();
    const bool atEnd = time >= m_duration;
    m_picturesEnded = atEnd;
    if (!atEnd) m_shownTime = -1;
    if (m_buffer) {
        m_buffer->Stop();
        m_buffer->SetCurrentPosition(0);
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        if (m_buffer->Lock(0, kBufferFrames * 4, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER) == DS_OK) {
            std::memset(part1, 0, bytes1);
            m_buffer->Unlock(part1, bytes1, part2, bytes2);
        }
        m_playedAtSeek = nuv::dsound::PlayedFrames(m_buffer);
        m_written = 0;
        m_soundPlaying = false;
        m_soundEnded = atEnd;
        m_soundSkip = time * kRate / 10000000;
        m_lastPlayed = 0;
        m_lastPlayedMs = m_startMs;
    }
    if (atEnd) m_handled = m_generation;  // nothing for the worker to do
    if (Synchronous()) WaitLocked(lock, &MoviePlayback::SoundStartedLocked);
    m_wake.notify_all();
}

bool MoviePlayback::ShowDue() {
    std::unique_lock<std::mutex> lock(m_lock);
    const bool synchronous = Synchronous();
    int64_t now = TimeLocked();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
    for (;;) {
        // The latest picture that is due (the first after a seek is always due).
        Frame latest;
        bool took = false;
        while (!m_pending.empty() && (m_pending.front().time <= now || (m_shownTime < 0 && !took))) {
            if (took) m_spare.push_back(std::move(latest.pixels));
            latest = std::move(m_pending.front());
            m_pending.pop_front();
            took = true;
        }
        if (took) {
            if (!m_shown.empty()) m_spare.push_back(std::move(m_shown));
            m_shown = std::move(latest.pixels);
            m_shownTime = latest.time;
            m_wake.notify_all();
        }
        // After a seek the first picture is waited for even so: there is nothing else to show.
        if ((!synchronous && m_shownTime >= 0) || ReadyLocked(now)) break;
        if (m_ready.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    return !(m_picturesEnded && m_pending.empty() && now >= m_shownTime + m_frameLength);
}

}  // namespace nuv::mm
