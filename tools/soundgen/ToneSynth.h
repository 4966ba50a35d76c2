// Tones synthesised in code: the sounds of the tests, the benchmarks and the demo.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Interleaved 16-bit samples of a sine at `frequency` Hz, every channel alike, with a short
// fade at both ends so that a tone starts and stops without a click.
std::vector<int16_t> Tone(double frequency, uint32_t rate, uint32_t channels, uint32_t frames, double amplitude);
// A frame-numbered ramp: sample i of channel c is (i * channels + c) mod 65536 as signed. Tests
// recognise any position of the decoded stream by it.
std::vector<int16_t> Ramp(uint32_t channels, uint32_t frames);

}  // namespace soundgen
