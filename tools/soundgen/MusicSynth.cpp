/*
 * Builds every sample by adding sines for the notes of the current chord, scaling them by a decay
 * that restarts with each chord, and mixing in pseudo-random noise. The noise generator advances
 * once per sample of each channel, so the order of the loops affects the output.
 */
#include "tools/soundgen/MusicSynth.h"

#include <cmath>

namespace soundgen {

std::vector<int16_t> Music(uint32_t rate, uint32_t channels, uint32_t frames, uint32_t seed) {
    // Four chords of four notes (semitones above A 220 Hz), a chord every half second.
    static const int kChords[4][4] = {{0, 4, 7, 12}, {-3, 0, 4, 9}, {-7, -3, 0, 5}, {-5, -1, 2, 7}};
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    // At 44100 Hz a chord lasts 22050 frames; the fallback of 1 keeps the divisions below from
    // dividing by zero.
    const uint32_t chordFrames = rate / 2 ? rate / 2 : 1;
    uint32_t noise = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < frames; ++i) {
        const int (&chord)[4] = kChords[(i / chordFrames) % 4];
        const double t = static_cast<double>(i) / rate;
        const double sinceChord = static_cast<double>(i % chordFrames) / rate;
        const double pluck = std::exp(-6.0 * sinceChord);
        for (uint32_t c = 0; c < channels; ++c) {
            double v = 0;
            for (int n = 0; n < 4; ++n) {
                // Twelve semitones double 220 Hz to 440 Hz; the second channel is tuned 0.2%
                // higher, to 440.88 Hz.
                const double f = 220.0 * std::pow(2.0, chord[n] / 12.0) * (1.0 + 0.002 * c);
                // The fundamental and three overtones, the upper ones fading faster after the attack.
                for (int h = 1; h <= 4; ++h) v += std::sin(2.0 * M_PI * f * h * t) * (0.5 + pluck) / (h * h);
            }
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.15;
            // With these gains the sum stays below about 0.8, so the clip below matters only if
            // they are raised.
            const double s = 0.08 * v + hiss * (0.3 + pluck);
            pcm[static_cast<size_t>(i) * channels + c] =
                static_cast<int16_t>(std::lround(32767.0 * std::fmax(-1.0, std::fmin(1.0, s))));
        }
    }
    return pcm;
}

}  // namespace soundgen
