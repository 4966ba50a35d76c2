// A movie playing: a worker thread decodes the pictures ahead and keeps the sound's buffer in our
// mixer filled; the user-interface thread takes the picture due at the stream clock without waiting.
// The clock is the sound the mixer has played, or timeGetTime for a movie without sound (or when no
// sound device opens).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class IDirectSound;
class IDirectSoundBuffer;

namespace nuv::mm {

class MovieDecoder;

// Synchronous mode (the default under the headless backend, whose clock is virtual): picking the
// due picture and starting the clock wait for the worker, so every run shows the same pictures.
void SetMovieSynchronous(bool on);

class MoviePlayback {
public:
    // Null when the file is no movie (see MovieDecoder::Open). `withSound` plays its sound.
    static std::unique_ptr<MoviePlayback> Open(const std::string& hostPath, bool withSound);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int64_t Duration() const { return m_duration; }  // 100 ns units
    bool PlaysSound() const { return m_buffer != nullptr; }

    // The stream time, 100 ns units.
    int64_t Time();
    void SetRunning(bool running);
    // Past the duration: the end at once, nothing more decoded.
    void Seek(int64_t time);
    // The picture due now (at least the first one, waited for after a seek): false once the pictures have ended and the
    // clock is past the last one. Shown() holds it (BGRX) until the next call.
    bool ShowDue();
    const std::vector<uint8_t>& Shown() const { return m_shown; }
    int64_t ShownTime() const { return m_shownTime; }  // -1 before the first after a seek

private:
    struct Frame {
        std::vector<uint8_t> pixels;
        int64_t time = 0;
    };
    MoviePlayback() = default;
    void Work();
    // The worker's steps; each returns with the lock held and true when it did something.
    bool FillSound(std::unique_lock<std::mutex>& lock);
    bool DecodePicture(std::unique_lock<std::mutex>& lock);
    uint64_t PlayedLocked() const;
    int64_t TimeLocked();
    bool ReadyLocked(int64_t now) const;
    void StartSoundLocked();
    void WaitLocked(std::unique_lock<std::mutex>& lock, bool (MoviePlayback::*ready)() const);
    bool SeekHandledLocked() const { return m_handled == m_generation; }
    bool SoundStartedLocked() const;

    std::unique_ptr<MovieDecoder> m_decoder;  // the worker's after Open
    int m_width = 0;
    int m_height = 0;
    int64_t m_duration = 0;
    int64_t m_frameLength = 0;

    std::mutex m_lock;
    std::condition_variable m_wake;   // to the worker
    std::condition_variable m_ready;  // to the user-interface thread
    std::thread m_worker;
    bool m_quit = false;
    uint64_t m_generation = 0;  // one more for every seek
    uint64_t m_handled = 0;     // the seek the worker has carried out
    int64_t m_seekTo = 0;
    bool m_picturesEnded = false;
    std::deque<Frame> m_pending;
    std::vector<std::vector<uint8_t>> m_spare;

    // The clock.
    bool m_running = false;
    int64_t m_base = 0;       // time at the seek (or at the last stop, timer clock)
    uint32_t m_startMs = 0;   // timer clock: when it ran from m_base
    int64_t m_lastTime = 0;   // the clock never runs back
    uint64_t m_lastPlayed = 0;
    uint32_t m_lastPlayedMs = 0;

    // The sound: a looping buffer of our mixer, filled a little ahead of what it has played.
    IDirectSound* m_device = nullptr;
    IDirectSoundBuffer* m_buffer = nullptr;
    uint64_t m_playedAtSeek = 0;
    uint64_t m_written = 0;   // frames written since the seek
    int64_t m_soundSkip = 0;  // frames to drop after a seek into the movie
    bool m_soundEnded = false;
    bool m_soundPlaying = false;

    // The user-interface thread's.
    std::vector<uint8_t> m_shown;
    int64_t m_shownTime = -1;
};

}  // namespace nuv::mm
