// MPEG-1 layer III encoding of 16-bit PCM through libavcodec's LAME encoder: raw frames, no tags.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Constant bit rate in kbit/s. Empty when no encoder is available or it refuses the format.
std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, uint32_t kbps);

}  // namespace soundgen
