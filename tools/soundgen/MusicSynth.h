// Music-like PCM synthesised in code: chords that change every half second with their overtones,
// a plucked attack on each chord, and a little noise, so that an encoder spends about as many bits
// on it as on real music (a pure tone costs a Vorbis encoder almost nothing).
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Interleaved 16-bit samples; the channels differ slightly, as a stereo mix does. The same
// arguments give the same samples.
std::vector<int16_t> Music(uint32_t rate, uint32_t channels, uint32_t frames, uint32_t seed);

}  // namespace soundgen
