// Ogg Vorbis files of arbitrary bytes through the project's memory callbacks: opened on the
// caller's block, decoded a little past its end with a loop back to the start, and sought.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/ogg/OggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // A copy of exactly the input, so that any read past it is caught.
    std::vector<uint8_t> block(data, data + size);
    COggVorbis ogg;
    if (ogg.Open(block.empty() ? nullptr : block.data(), static_cast<uint32_t>(block.size())) != 0) return 0;
    uint8_t pcm[8192];
    for (int i = 0; i < 16; ++i)
        if (ogg.Decode(pcm, sizeof pcm, i < 8 ? 1 : 0) == COggVorbis::kEndOfSource && i >= 8) break;
    ogg.SeekMs(0);
    ogg.Decode(pcm, 100, 0);
    ogg.Close();
    return 0;
}
