// The first MPEG-1 frame header of an MPEG audio file, after an optional ID3v2 tag, described as
// the layer III format ACM converts from.
#pragma once

#include <cstdint>

#include "platform/MmSystem.h"

class CMp3Header {
public:
    static constexpr uint32_t kMinSize = 129;

    // 0 parsed; 5 shorter than 129 bytes; 6 the ID3v2 tag leaves 128 bytes or fewer; 7 no 0xFF
    // after the tag; 8 not the sync and MPEG-1 bits; 1 the reserved layer, a reserved sampling
    // rate, or a free or invalid bit rate (no block size can be computed).
    uint32_t Parse(const uint8_t* data, uint32_t size);

    const MPEGLAYER3WAVEFORMAT& GetFormat() const { return m_format; }
    // From 4 bytes after the header; an ID3v1 "TAG" in the last 128 bytes is left out.
    const uint8_t* GetSource() const { return m_source; }
    uint32_t GetSourceLength() const { return m_sourceLength; }
    uint32_t GetHeaderOffset() const { return m_headerOffset; }
    uint32_t GetBitRate() const { return m_bitRate; }

private:
    MPEGLAYER3WAVEFORMAT m_format{};
    const uint8_t* m_source = nullptr;
    uint32_t m_sourceLength = 0;
    uint32_t m_headerOffset = 0;
    uint32_t m_bitRate = 0;
};
