// MPEG-1 layer III encoding of 16-bit PCM through libavcodec's LAME encoder: raw frames, no tags.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// One element per frame, in order. Constant bit rate in kbit/s, or 0 for LAME's variable bit rate.
// Empty when no encoder is available or it refuses the format.
std::vector<std::vector<uint8_t>> EncodeMp3Frames(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels,
                                                  uint32_t kbps);
// The frames one after the other.
std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, uint32_t kbps);

// libavcodec's own decoding of `frames`, each a packet, as interleaved 16-bit PCM (floats rounded
// to the nearest step and clipped): what the tests compare the ACM stand-in with.
std::vector<int16_t> DecodeMp3Frames(const std::vector<std::vector<uint8_t>>& frames);

}  // namespace soundgen
