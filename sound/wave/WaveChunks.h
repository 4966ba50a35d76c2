// The "fmt " and "data" chunks of a RIFF WAVE block, found through mmio and bounded by the block.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/MmSystem.h"

class CWaveChunks {
public:
    static constexpr uint32_t kFound = 0;
    static constexpr uint32_t kOpenFailed = 2;
    static constexpr uint32_t kNotWave = 3;
    static constexpr uint32_t kNoFormat = 4;
    static constexpr uint32_t kNoData = 5;

    // kNoFormat also for a fmt chunk shorter than the 16 bytes of a PCM format. A data chunk that
    // claims more than the block holds is cut to what the block holds.
    uint32_t Find(const void* block, uint32_t size);

    // A copy of the fmt chunk, at least a whole WAVEFORMATEX (zeros past the chunk), cbSize cut to
    // the bytes the chunk holds.
    const WAVEFORMATEX* GetFormat() const { return reinterpret_cast<const WAVEFORMATEX*>(m_format.data()); }
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetDataSize() const { return m_dataSize; }

private:
    std::vector<uint8_t> m_format;
    const uint8_t* m_data = nullptr;
    uint32_t m_dataSize = 0;
};
