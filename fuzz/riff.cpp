// The RIFF WAVE reader over mmio and the MPEG frame-header parser on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Mmio.h"
#include "sound/acm/Mp3Header.h"
#include "sound/wave/WaveChunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // A copy of exactly the input, so that any read past it is caught.
    std::vector<uint8_t> block(data, data + size);
    const uint8_t* p = block.empty() ? nullptr : block.data();
    auto n = static_cast<uint32_t>(block.size());

    CWaveChunks wave;
    if (wave.Find(p, n) == CWaveChunks::kFound) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < wave.GetDataSize(); i += 64) sum += wave.GetData()[i];
        volatile uint32_t kept = sum + wave.GetFormat()->cbSize;
        (void)kept;
    }
    CMp3Header header;
    if (header.Parse(p, n) == 0 && header.GetSourceLength() > 0) {
        volatile uint8_t last = header.GetSource()[header.GetSourceLength() - 1];
        (void)last;
    }
    // Every chunk of the block, as a walk without a form to match.
    if (p) {
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = reinterpret_cast<char*>(block.data());
        info.cchBuffer = static_cast<LONG>(n);
        if (HMMIO h = mmioOpenA(nullptr, &info, MMIO_READ)) {
            MMCKINFO ck{};
            for (int i = 0; i < 64 && mmioDescend(h, &ck, nullptr, 0) == 0; ++i) mmioAscend(h, &ck, 0);
            mmioClose(h, 0);
        }
    }
    return 0;
}
