/*
 * Streams a compressed file as PCM: the file is copied into memory and decoded piece by piece into
 * a buffer that readers empty from the front. OpenStream sets this up, Open finds the source and
 * sizes one piece, Fill decodes until no further piece fits, and CopyPcm takes bytes out and fills
 * up again. The first m_valid bytes of m_pcm are the decoded ones not yet read. The lock is taken
 * again by nested calls, so it must allow re-entry by its owner.
 */
#include "sound/acm/Mp3.h"

#include <cstring>
#include <new>

#include "engine/log/ErrorLog.h"
#include "sound/acm/Mp3Header.h"
#include "sound/wave/WaveChunks.h"

CMp3::CMp3() = default;

CMp3::~CMp3() { Close(); }

uint32_t CMp3::OpenStream(const void* data, uint32_t size) {
    Close();
    try {
        m_file.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    } catch (const std::bad_alloc&) {
        OutputDebugStringA("CSoundBuffer:CreateStreamSoundBuffer メモリたりまへん\n");
        return 1;
    }
    uint32_t result = Open(m_file.data(), size);
    if (result != 0) {
        Close();
        // Close returns early when no stream is open, so the file copy is dropped here.
        m_file.clear();
        return result;
    }
    uint64_t pcmSize = static_cast<uint64_t>(kPcmChunks) * GetDestSize();
    // Compressed bytes against PCM bytes: short streams are refused, as they always were.
    if (m_sourceLength < pcmSize) {
        Close();
        return 1;
    }
    CSoundLockGuard guard(m_lock);
    m_pcmSize = static_cast<uint32_t>(pcmSize);
    m_pcm.assign(m_pcmSize, 0);
    m_valid = 0;
    m_consumed = 0;
    m_end = 0;
    m_sourcePosition = 0;
    Fill(0);
    return 0;
}

// Tries a RIFF WAVE file first and an MPEG header otherwise. 2, 4 and 5 report a broken WAVE file
// and 1 an unreadable header, but OpenAcmStream's own results use some of the same numbers.
uint32_t CMp3::Open(const void* data, uint32_t size) {
    CSoundLockGuard guard(m_lock);
    CWaveChunks wave;
    uint32_t found = wave.Find(data, size);
    if (found == CWaveChunks::kOpenFailed) return 2;
    if (found == CWaveChunks::kNoFormat) return 4;
    if (found == CWaveChunks::kNoData) return 5;
    if (found == CWaveChunks::kFound) {
        const WAVEFORMATEX* format = wave.GetFormat();
        // A block size of 0 would give empty pieces and no progress.
        if (format->nBlockAlign == 0) return 4;
        m_chunkSize = format->nBlockAlign;
        m_source = wave.GetData();
        m_sourceLength = wave.GetDataSize();
        m_sourcePosition = 0;
        // Opened for one piece and not the whole source, so GetDestSize is the PCM bound of a
        // piece.
        return OpenAcmStream(format, m_source, m_chunkSize);
    }
    CMp3Header header;
    if (header.Parse(static_cast<const uint8_t*>(data), size) != 0) return 1;
    m_mp3Format = header.GetFormat();
    // A piece is ten blocks: with an nBlockSize of 417 it has 4170 bytes.
    m_chunkSize = 10u * m_mp3Format.nBlockSize;
    m_source = header.GetSource();
    m_sourceLength = header.GetSourceLength();
    m_sourcePosition = 0;
    return OpenAcmStream(&m_mp3Format.wfx, m_source, m_chunkSize - 4);
}

// Hands out a pointer into the source and moves on. With 10000 bytes, pieces of 4170 and a
// position of 8340 the length is 1660; after that it is 0.
const uint8_t* CMp3::NextChunk(uint32_t chunkSize, uint32_t* length) {
    uint32_t left = m_sourcePosition < m_sourceLength ? m_sourceLength - m_sourcePosition : 0;
    *length = left < chunkSize ? left : chunkSize;
    const uint8_t* piece = m_source + m_sourcePosition;
    m_sourcePosition += *length;
    return piece;
}

// The caller must have room for the size ACM names for this piece. On an error `produced` stays 0,
// which is what Fill tests instead of the result.
uint32_t CMp3::ConvertChunk(const uint8_t* piece, uint32_t length, uint8_t* destination, uint32_t* produced) {
    *produced = 0;
    if (!IsOpen()) return 1;
    DWORD destLength = 0;
    if (acmStreamSize(m_stream, length, &destLength, ACM_STREAMSIZEF_SOURCE) != 0) return 4;
    m_header = {};
    m_header.cbStruct = sizeof m_header;
    m_header.pbSrc = const_cast<BYTE*>(piece);
    m_header.cbSrcLength = length;
    m_header.pbDst = destination;
    m_header.cbDstLength = destLength;
    if (acmStreamPrepareHeader(m_stream, &m_header, 0) != 0) return 2;
    MMRESULT converted = acmStreamConvert(m_stream, &m_header, 0);
    acmStreamUnprepareHeader(m_stream, &m_header, 0);
    if (converted != 0) return 3;
    *produced = m_header.cbDstLengthUsed;
    return 0;
}

// Returns 2 when the buffer has no room for another piece, which is the usual outcome, 3 when
// nothing was decoded, and 0 at the end of the source or without a buffer.
uint32_t CMp3::Fill(uint32_t loop) {
    CSoundLockGuard guard(m_lock);
    while (!m_pcm.empty()) {
        // Asks for room for a full piece: with a buffer of 400000 and a bound of 100000, decoding
        // goes on at 300000 valid bytes and stops at 300001.
        if (static_cast<uint64_t>(m_valid) + GetDestSize() > m_pcmSize) return 2;
        uint32_t length = 0;
        const uint8_t* piece = NextChunk(m_chunkSize, &length);
        uint32_t produced = 0;
        ConvertChunk(piece, length, m_pcm.data() + m_valid, &produced);
        if (produced == 0) return 3;
        // A short piece is the last one. Without looping, the rest of the buffer becomes zeros
        // that count as valid; with looping, the next Fill starts from the beginning of the
        // source.
        if (length < m_chunkSize) {
            g_errorLog.Print("Mp3Fileの終端に来てるもよう");
            m_valid += produced;
            m_end = 1;
            if (!loop) {
                std::memset(m_pcm.data() + m_valid, 0, m_pcmSize - m_valid);
                m_valid = m_pcmSize;
            } else {
                m_sourcePosition = 0;
            }
            return 0;
        }
        m_valid += produced;
        m_consumed += length;
    }
    return 0;
}

// Returns 99 when the data ran out and the rest was zeroed, otherwise the result of the last Fill,
// so 2 is no failure here.
uint32_t CMp3::CopyPcm(void* destination, uint32_t bytes, uint32_t loop) {
    auto* out = static_cast<uint8_t*>(destination);
    m_lock.Enter();
    // Serves a request larger than the stock in parts: with 3000 valid and 5000 wanted, 3000 are
    // copied, the buffer is filled again and 2000 remain.
    while (m_valid < bytes) {
        g_errorLog.Print("CMp3::CopyPcmで有効なバッファサイズより大きいサイズを要求された ValidSize %d demandSize %d",
                         static_cast<int>(m_valid), static_cast<int>(bytes));
        std::memcpy(out, m_pcm.data(), m_valid);
        out += m_valid;
        bytes -= m_valid;
        m_valid = 0;
        m_lock.Leave();
        Fill(loop);
        m_lock.Enter();
        if (m_valid == 0) {
            std::memset(out, 0, bytes);
            m_lock.Leave();
            return 99;
        }
    }
    std::memcpy(out, m_pcm.data(), bytes);
    // The remainder moves to the front, since decoding appends at m_valid; the ranges may overlap,
    // so memcpy would not do.
    std::memmove(m_pcm.data(), m_pcm.data() + bytes, m_valid - bytes);
    m_valid -= bytes;
    m_lock.Leave();
    return Fill(loop);
}

// Throws away the decoded bytes as well, or the old position would still be heard first.
void CMp3::Rewind() {
    CSoundLockGuard guard(m_lock);
    m_sourcePosition = 0;
    m_valid = 0;
    m_consumed = 0;
    Fill(0);
}

// Hides CAcm's Close, which it calls for the stream before dropping the file that m_source points
// into. Returns 1 when nothing was open.
uint32_t CMp3::Close() {
    CSoundLockGuard guard(m_lock);
    if (!IsOpen()) return 1;
    CAcm::Close();
    m_file.clear();
    m_file.shrink_to_fit();
    m_pcm.clear();
    m_pcm.shrink_to_fit();
    m_pcmSize = 0;
    m_valid = 0;
    m_consumed = 0;
    m_end = 0;
    m_source = nullptr;
    m_sourceLength = 0;
    m_sourcePosition = 0;
    m_chunkSize = 0;
    return 0;
}
