/*
 * Reads the four header bytes of the first audio frame and looks up the bit rate and sampling rate
 * in tables. From these it fills the wave format and marks off the bytes ACM is to convert. Format
 * and source are cleared first, so a refused block leaves both empty.
 */
#include "sound/acm/Mp3Header.h"

#include <cstring>

namespace {
// kbit/s by layer (III, II, I) and bit-rate index; 0 is free, index 15 invalid.
constexpr uint16_t kBitRates[3][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
};
constexpr uint32_t kRates[4] = {44100, 48000, 32000, 0};
constexpr uint32_t kId3v1Size = 128;
}  // namespace

uint32_t CMp3Header::Parse(const uint8_t* data, uint32_t size) {
    m_format = {};
    m_source = nullptr;
    m_sourceLength = 0;
    if (!data || size < kMinSize) return 5;
    uint32_t offset = 0;
    if (std::memcmp(data, "ID3", 3) == 0) {
        // Syncsafe: seven bits in each of bytes 6 to 9.
        offset = ((data[6] & 0x7Fu) << 21 | (data[7] & 0x7Fu) << 14 | (data[8] & 0x7Fu) << 7 | (data[9] & 0x7Fu)) + 10;
        // The first test keeps the unsigned subtraction from wrapping; the second ensures that the
        // four header bytes exist.
        if (offset >= size || size - offset <= kId3v1Size) return 6;
    }
    const uint8_t* h = data + offset;
    if (h[0] != 0xFF) return 7;
    if ((h[1] & 0xF8) != 0xF8) return 8;
    uint32_t layer = (h[1] >> 1) & 3;
    if (layer == 0) {
        OutputDebugStringA("CAcm::Open MP3が無効なレイヤ");
        return 1;
    }
    uint32_t bitRate = kBitRates[layer - 1][h[2] >> 4];
    uint32_t rate = kRates[(h[2] >> 2) & 3];
    if (bitRate == 0 || rate == 0) return 1;
    m_bitRate = bitRate;
    m_headerOffset = offset;

    WAVEFORMATEX& w = m_format.wfx;
    w.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    w.nChannels = (h[3] >> 6) == 3 ? 1 : 2;
    w.nSamplesPerSec = rate;
    w.nAvgBytesPerSec = bitRate * 1000 / 8;
    w.nBlockAlign = 1;
    w.wBitsPerSample = 0;
    w.cbSize = 12;
    m_format.wID = MPEGLAYER3_ID_MPEG;
    m_format.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    // Bytes in a frame without padding: 128 kbit/s at 44100 Hz gives 144000 * 128 / 44100 = 417,
    // rounded down.
    m_format.nBlockSize = static_cast<WORD>(144000 * bitRate / rate);
    m_format.nFramesPerBlock = 1;
    m_format.nCodecDelay = 1393;

    m_source = h + 4;
    uint32_t length = size - offset - 4;
    // As few as 129 bytes may remain here, which makes the length 125, so a trailing tag gives 0
    // instead of wrapping.
    if (std::memcmp(data + size - kId3v1Size, "TAG", 3) == 0) length = length > kId3v1Size ? length - kId3v1Size : 0;
    m_sourceLength = length;
    return 0;
}
