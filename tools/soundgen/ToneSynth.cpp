/*
 * Fills interleaved buffers with simple computed signals: a sine under a linear fade, and a
 * counter that wraps.
 */
#include "tools/soundgen/ToneSynth.h"

#include <cmath>

namespace soundgen {

std::vector<int16_t> Tone(double frequency, uint32_t rate, uint32_t channels, uint32_t frames, double amplitude) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    const double step = 2.0 * M_PI * frequency / rate;
    // 220 frames at 44100 Hz. A rate below 200 gives 0, and then neither fade applies, so nothing
    // is divided by zero.
    const uint32_t edge = rate / 200;  // 5 ms
    for (uint32_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < edge) envelope = static_cast<double>(i) / edge;
        if (frames - i < edge) envelope = static_cast<double>(frames - i) / edge;
        // An amplitude of at most 1 keeps the product within int16_t.
        auto v = static_cast<int16_t>(std::lround(32767.0 * amplitude * envelope * std::sin(step * i)));
        for (uint32_t c = 0; c < channels; ++c) pcm[static_cast<size_t>(i) * channels + c] = v;
    }
    return pcm;
}

std::vector<int16_t> Ramp(uint32_t channels, uint32_t frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    // Sample 32767 is followed by -32768, and sample 65536 is 0 again, so in stereo the pattern
    // repeats after 32768 frames.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(static_cast<uint16_t>(i & 0xFFFF));
    return pcm;
}

}  // namespace soundgen
