// How long the frame loop's work takes, in real time without the frame pacing: every frame and
// the frames that a transition or screen effect draws. Written out at exit when asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFrameStats {
public:
    // Frames are recorded only when NUV_FRAME_STATS names a file: a long run keeps nothing.
    CFrameStats();
    // `pacedNs`: the display's total pacing time so far; `effect`: an effect draws this frame.
    void BeginFrame(int64_t pacedNs, bool effect);
    void EndFrame(int64_t pacedNs);

    // The p-th percentile (0..100) in microseconds, nearest rank; 0 without frames.
    static int64_t Percentile(std::vector<int64_t> us, int p);
    // "frames N", then p50/p90/p99/max lines for all frames and for the effect frames.
    std::string Report() const;
    // Writes Report to the file NUV_FRAME_STATS names.
    void WriteIfAsked() const;

    const std::vector<int64_t>& AllFrames() const { return m_all; }
    const std::vector<int64_t>& EffectFrames() const { return m_effect; }

private:
    std::string m_path;
    int64_t m_start = 0;
    int64_t m_pacedAtStart = 0;
    bool m_inEffect = false;
    std::vector<int64_t> m_all;
    std::vector<int64_t> m_effect;
};
