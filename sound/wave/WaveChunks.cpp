/*
 * Locates the format and the samples of a WAVE block by letting mmio walk it as a memory file. The
 * format is copied out, while the data pointer leads into the caller's block, which must outlive
 * its use. Each Find first drops the previous result, and a failed one leaves both empty.
 */
#include "sound/wave/WaveChunks.h"

#include <algorithm>
#include <cstring>

#include "platform/Mmio.h"

namespace {
constexpr uint32_t kPcmFormatBytes = 16;
// Longer codec extras than any format we decode are not kept.
constexpr uint32_t kMaxFormatBytes = 1024;
}  // namespace

uint32_t CWaveChunks::Find(const void* block, uint32_t size) {
    m_format.clear();
    m_data = nullptr;
    m_dataSize = 0;
    // The length goes into a signed 32-bit LONG below, so larger blocks are refused.
    if (!block || size > 0x7FFFFFFFu) return kOpenFailed;
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = static_cast<char*>(const_cast<void*>(block));
    info.cchBuffer = static_cast<LONG>(size);
    HMMIO h = mmioOpenA(nullptr, &info, MMIO_READ);
    if (!h) return kOpenFailed;
    const auto* bytes = static_cast<const uint8_t*>(block);

    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) {
        mmioClose(h, 0);
        return kNotWave;
    }
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        mmioClose(h, 0);
        return kNoFormat;
    }
    uint32_t held = std::min<uint32_t>(chunk.cksize, size - chunk.dwDataOffset);
    if (held < kPcmFormatBytes) {
        mmioClose(h, 0);
        return kNoFormat;
    }
    held = std::min(held, kMaxFormatBytes);
    // A 16-byte PCM chunk lacks cbSize; the zeros up to 18 bytes make it read as 0.
    m_format.assign(std::max<uint32_t>(held, sizeof(WAVEFORMATEX)), 0);
    std::memcpy(m_format.data(), bytes + chunk.dwDataOffset, held);
    auto* format = reinterpret_cast<WAVEFORMATEX*>(m_format.data());
    uint32_t extra = held > sizeof(WAVEFORMATEX) ? held - sizeof(WAVEFORMATEX) : 0;
    // A 20-byte chunk has 2 bytes past the structure, so a cbSize of 32 becomes 2.
    if (format->cbSize > extra) format->cbSize = static_cast<WORD>(extra);
    // The next search runs forward from here, so a data chunk placed before the format is not
    // found.
    mmioAscend(h, &chunk, 0);

    chunk = {};
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        mmioClose(h, 0);
        m_format.clear();
        return kNoData;
    }
    mmioClose(h, 0);
    m_data = bytes + chunk.dwDataOffset;
    m_dataSize = std::min<uint32_t>(chunk.cksize, size - chunk.dwDataOffset);
    return kFound;
}
