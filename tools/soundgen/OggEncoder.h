// Ogg Vorbis encoding of 16-bit PCM through libvorbisenc.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Variable bit rate at `quality` (-0.1 to 1.0). Empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, float quality);

}  // namespace soundgen
