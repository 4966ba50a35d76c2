/*
 * Draws the hill once, then gives the movie writer a callback that builds each frame from a copy
 * of it: the beams go on at a swinging angle and the pixels are packed as RGB bytes. The chime is
 * made in full beforehand, as interleaved stereo of the same length as the picture.
 */
#include "tools/demobuild/Movie.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/demobuild/Backgrounds.h"
#include "tools/moviewriter/MovieWriter.h"

namespace demobuild {
namespace {

constexpr int kFrames = 120;

// Three bell partials a second apart, each struck and ringing out.
std::vector<int16_t> Chime() {
    // 120 frames at 30 per second give 176400 sample pairs. The 30 has to match movie.fps, or
    // sound and picture end at different times.
    const int rate = 44100, frames = rate * kFrames / 30;
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    const double notes[] = {659.25, 783.99, 987.77};
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        for (int n = 0; n < 3; ++n) {
            const double t = static_cast<double>(i) / rate - n * 1.0;
            if (t < 0) continue;
            const double ring = std::exp(-2.2 * t);
            v += ring * (std::sin(2 * M_PI * notes[n] * t) + 0.4 * std::sin(2 * M_PI * notes[n] * 2.76 * t) * std::exp(-4 * t));
        }
        // The three notes together cannot pass about 1.53, so the sample stays under 13800 and
        // fits 16 bits without clamping.
        const auto s = static_cast<int16_t>(std::lround(9000 * v));
        pcm[2 * static_cast<size_t>(i)] = s;
        pcm[2 * static_cast<size_t>(i) + 1] = s;
    }
    return pcm;
}

}  // namespace

bool WriteLighthouseMovie(const std::string& path, std::string* error) {
    const Canvas base = Hill(true, false);
    moviewriter::MovieSpec movie;
    movie.width = 800;
    movie.height = 600;
    movie.fps = 30;
    movie.frames = kFrames;
    movie.quality = 4;
    movie.sound = Chime();
    return moviewriter::WriteMovie(path, movie, [&](int i, uint8_t* rgb, int stride) {
        // A new copy for each frame keeps the beams of earlier frames from piling up.
        Canvas frame = base;
        // A quarter turn back and forth over the four seconds.
        LighthouseBeams(frame, 0.8 * std::sin(2 * M_PI * i / kFrames));
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const Rgb c = frame.At(x, y);
                uint8_t* p = rgb + y * stride + 3 * x;
                // Clamped before the cast, since a value outside 0 to 255 would not survive in a
                // uint8_t.
                p[0] = static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, c.r))));
                p[1] = static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, c.g))));
                p[2] = static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, c.b))));
            }
    }, error);
}

}  // namespace demobuild
