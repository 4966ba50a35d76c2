// One compressed source converted to PCM through ACM in a single step (static buffers: MPEG
// audio files and RIFF WAVE files that are not PCM).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Acm.h"

class CAcm {
public:
    CAcm();
    // An MPEG audio file whole: 5, 6, 7, 8 or 1 from the header (CMp3Header), else OpenAcmStream's
    // result for the layer III format and the frames from 4 bytes after the first header.
    virtual uint32_t Open(const void* data, uint32_t size);
    // 0 open; 1 no PCM suggestion; 2 the stream does not open; 3 no size; 4 a size of 0. The
    // format is copied; the data must outlive the stream.
    virtual uint32_t OpenAcmStream(const WAVEFORMATEX* source, const void* data, uint32_t size);
    // The whole source into `destination`, made at least GetDestSize bytes long first. That size is
    // a bound taken from the first frame, which a variable bit rate outgrows: while a conversion
    // fills the room it had, the block grows and the conversion goes on. GetConvertedSize is then
    // the whole PCM. 0; 1 not open; 2 prepare failed; 3 conversion failed.
    virtual uint32_t ConvertAll(std::vector<uint8_t>& destination);
    virtual ~CAcm();
    CAcm(const CAcm&) = delete;
    CAcm& operator=(const CAcm&) = delete;

    const WAVEFORMATEX* GetDestFormat() const { return m_open ? &m_destFormat : nullptr; }
    uint32_t GetDestSize() const { return m_open ? m_destSize : 0; }
    uint32_t GetConvertedSize() const { return m_converted; }
    uint32_t IsOpen() const { return m_open; }
    void Close();

protected:
    std::vector<uint8_t> m_sourceFormat;
    const uint8_t* m_sourceData = nullptr;
    uint32_t m_sourceSize = 0;
    WAVEFORMATEX m_destFormat{};
    HACMSTREAM m_stream = nullptr;
    ACMSTREAMHEADER m_header{};
    uint32_t m_destSize = 0;
    uint32_t m_converted = 0;
    MPEGLAYER3WAVEFORMAT m_mp3Format{};
    uint8_t m_open = 0;
};
