// An Ogg Vorbis file in memory decoded to 16-bit PCM through vorbisfile with memory callbacks;
// loops by seeking to the first sample and gives silence after the end.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>

#include "platform/MmSystem.h"
#include "sound/lock/SoundLock.h"

class COggVorbis {
public:
    static constexpr uint32_t kLeftoverSize = 4096;
    static constexpr uint32_t kEndOfSource = 99;

    COggVorbis();
    virtual ~COggVorbis();
    COggVorbis(const COggVorbis&) = delete;
    COggVorbis& operator=(const COggVorbis&) = delete;

    // On the caller's block, which must outlive the decoder: 0; 1 null; 2 no "OggS"; 3 refused.
    uint32_t Open(const void* data, uint32_t size);
    // On a copy of the block: 0; 1 null or refused; 2 no "OggS".
    uint32_t OpenCopy(const void* data, uint32_t size);
    // Exactly `bytes` into `destination`: 0 served from the leftover, 1 decoded, 99 the source
    // ended and the rest is zeros.
    uint32_t Decode(void* destination, uint32_t bytes, uint32_t loop);
    int SeekMs(uint32_t ms);
    void ClearLeftover();
    void Close();
    uint32_t IsOpen() const { return m_open; }
    uint32_t GetPcmSize() const { return m_open ? m_pcmSize : 0; }
    const WAVEFORMATEX* GetFormat() const { return m_open ? &m_format : nullptr; }
    uint32_t GetLeftoverCount() const { return m_leftoverCount; }

    // The memory file of the callbacks.
    size_t read_memory(void* destination, size_t size, size_t count);
    int fseek_memory(ogg_int64_t offset, int origin);
    int close_memory();
    long tell_memory() const;

    static size_t ReadThunk(void* destination, size_t size, size_t count, void* source);
    static int SeekThunk(void* source, ogg_int64_t offset, int origin);
    static int CloseThunk(void* source);
    static long TellThunk(void* source);

private:
    uint32_t OpenOn(const uint8_t* data, uint32_t size, bool owned);
    void Reset();

    uint32_t m_pcmSize = 0;
    uint32_t m_open = 0;
    uint32_t m_dataSize = 0;
    uint32_t m_position = 0;
    const uint8_t* m_data = nullptr;
    WAVEFORMATEX m_format{};
    uint32_t m_ownsData = 0;
    OggVorbis_File m_file{};
    uint8_t m_leftover[kLeftoverSize] = {};
    uint32_t m_leftoverCount = 0;
    int m_section = 0;
    CSoundLock m_lock{CSoundLock::kDecoder};
};
