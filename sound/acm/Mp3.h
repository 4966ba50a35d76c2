// A stream converted chunk by chunk through ACM into a PCM buffer that the streaming buffer's
// refills take their bytes from: an MPEG audio file (ten frames per chunk) or any RIFF WAVE (one
// block per chunk).
#pragma once

#include <cstdint>
#include <vector>

#include "sound/acm/Acm.h"
#include "sound/lock/SoundLock.h"

class CMp3 : public CAcm {
public:
    static constexpr uint32_t kPcmChunks = 32;

    CMp3();
    ~CMp3() override;

    // Copies the file, opens it and fills the PCM buffer: 0; Open's code; 1 when the copy cannot
    // be made or the source is shorter than the PCM buffer (32 chunks of PCM).
    uint32_t OpenStream(const void* data, uint32_t size);
    // 0; 2 no memory file; 4 no fmt chunk; 5 no data chunk (RIFF WAVE); 1 not an MPEG-1 file;
    // else OpenAcmStream's code.
    uint32_t Open(const void* data, uint32_t size) override;
    // `bytes` of PCM into `destination`: the fill's code, or 99 when the source ran out (the rest
    // is silence).
    uint32_t CopyPcm(void* destination, uint32_t bytes, uint32_t loop);
    void Rewind();
    // 1 when not open; 0.
    uint32_t Close();

    // 0 a piece converted and the source used up (end flag set); 2 no room for another chunk;
    // 3 a conversion gave nothing.
    uint32_t Fill(uint32_t loop);
    uint32_t GetChunkSize() const { return m_chunkSize; }
    uint32_t GetValidSize() const { return m_valid; }
    uint32_t GetPcmSize() const { return m_pcmSize; }
    uint32_t GetSourceLength() const { return m_sourceLength; }
    uint32_t IsEnd() const { return m_end; }

private:
    const uint8_t* NextChunk(uint32_t chunkSize, uint32_t* length);
    uint32_t ConvertChunk(const uint8_t* piece, uint32_t length, uint8_t* destination, uint32_t* produced);

    uint32_t m_consumed = 0;
    uint32_t m_end = 0;
    uint32_t m_chunkSize = 0;
    uint32_t m_valid = 0;
    std::vector<uint8_t> m_file;
    const uint8_t* m_source = nullptr;
    uint32_t m_sourceLength = 0;
    uint32_t m_sourcePosition = 0;
    std::vector<uint8_t> m_pcm;
    uint32_t m_pcmSize = 0;
    CSoundLock m_lock{CSoundLock::kDecoder};
};
