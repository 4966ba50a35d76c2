// MPEG audio and non-PCM RIFF WAVE files of arbitrary bytes through the ACM stand-in: opened,
// sized and converted whole, as a static sound buffer is filled.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/acm/Acm.h"
#include "sound/wave/WaveChunks.h"

namespace {

void ConvertAll(CAcm& acm) {
    // acmStreamSize is a bound of our own; a source that claims more than a few seconds is not
    // worth converting here.
    if (!acm.IsOpen() || acm.GetDestSize() > (16u << 20)) return;
    // The block grows while the stream fills it (a variable bit rate), so the bound is its size.
    std::vector<uint8_t> pcm(acm.GetDestSize() + 1);
    acm.ConvertAll(pcm);
    if (acm.GetConvertedSize() > pcm.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 18) return 0;
    std::vector<uint8_t> block(data, data + size);
    const uint8_t* p = block.empty() ? nullptr : block.data();
    const auto n = static_cast<uint32_t>(block.size());
    {
        CAcm mp3;
        if (mp3.Open(p, n) == 0) ConvertAll(mp3);
    }
    CWaveChunks wave;
    if (p && wave.Find(p, n) == CWaveChunks::kFound && wave.GetFormat()->wFormatTag != WAVE_FORMAT_PCM) {
        CAcm acm;
        if (acm.OpenAcmStream(wave.GetFormat(), wave.GetData(), wave.GetDataSize()) == 0) ConvertAll(acm);
    }
    return 0;
}
