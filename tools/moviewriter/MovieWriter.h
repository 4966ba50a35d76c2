// Writes an MPEG-1 system stream (libavformat's "mpeg" muxer): MPEG-1 video at a fixed frame rate
// and, when sound is given, MP2 at 44100 Hz stereo.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moviewriter {

struct MovieSpec {
    int width = 160;
    int height = 120;
    int fps = 30;
    int frames = 30;
    // The fixed quantiser of every picture (2 is nearly lossless, 31 the coarsest).
    int quality = 2;
    // Interleaved 44100 Hz stereo; empty for a movie without sound.
    std::vector<int16_t> sound;
};

// Draws frame `index` into `rgb` (24-bit, red first, `stride` bytes a row).
using FramePainter = std::function<void(int index, uint8_t* rgb, int stride)>;

// False with the reason when a codec, the muxer or the file refuses.
bool WriteMovie(const std::string& path, const MovieSpec& movie, const FramePainter& paint, std::string* error);

}  // namespace moviewriter
