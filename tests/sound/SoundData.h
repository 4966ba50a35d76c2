// Sound files built in code: RIFF layouts, MPEG frame headers, synthesised Ogg Vorbis and MP3.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/ToneSynth.h"

namespace sounddata {

inline void PutU16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    PutU16(v, x & 0xFFFF);
    PutU16(v, x >> 16);
}

struct Chunk {
    std::string id;
    std::vector<uint8_t> bytes;
    int64_t claimed = -1;  // the stored size when it lies
};

// "RIFF" size "WAVE" then the chunks, each padded to an even length.
inline std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    std::vector<uint8_t> body(form, form + 4);
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        PutU32(body, c.claimed >= 0 ? static_cast<uint32_t>(c.claimed) : static_cast<uint32_t>(c.bytes.size()));
        body.insert(body.end(), c.bytes.begin(), c.bytes.end());
        if (c.bytes.size() & 1) body.push_back(0);
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
                                std::vector<uint8_t> extra = {}) {
    std::vector<uint8_t> f;
    PutU16(f, tag);
    PutU16(f, channels);
    PutU32(f, rate);
    PutU32(f, rate * blockAlign);
    PutU16(f, blockAlign);
    PutU16(f, bits);
    if (tag != 1 || !extra.empty()) {
        PutU16(f, static_cast<uint32_t>(extra.size()));
        f.insert(f.end(), extra.begin(), extra.end());
    }
    return f;
}

inline std::vector<uint8_t> PcmFmt(uint16_t channels, uint32_t rate, uint16_t bits) {
    return Fmt(1, channels, rate, bits, static_cast<uint16_t>(channels * bits / 8));
}

inline std::vector<uint8_t> Bytes(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> out(pcm.size() * 2);
    std::memcpy(out.data(), pcm.data(), out.size());
    return out;
}

inline std::vector<uint8_t> PcmWave(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate) {
    return Riff({{"fmt ", PcmFmt(channels, rate, 16)}, {"data", Bytes(pcm)}});
}

// A frame header (0xFF, b1, b2, b3) followed by zeros up to `size` bytes.
inline std::vector<uint8_t> Mp3Block(uint8_t b1, uint8_t b2, uint8_t b3, size_t size) {
    std::vector<uint8_t> out(size, 0);
    out[0] = 0xFF;
    out[1] = b1;
    out[2] = b2;
    out[3] = b3;
    return out;
}

// An ID3v2 tag of `size` bytes of body (syncsafe size) in front of `rest`.
inline std::vector<uint8_t> WithId3v2(uint32_t size, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> out = {'I', 'D', '3', 4, 0, 0};
    out.push_back(static_cast<uint8_t>((size >> 21) & 0x7F));
    out.push_back(static_cast<uint8_t>((size >> 14) & 0x7F));
    out.push_back(static_cast<uint8_t>((size >> 7) & 0x7F));
    out.push_back(static_cast<uint8_t>(size & 0x7F));
    out.resize(out.size() + size, 0);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

inline std::vector<uint8_t> OggTone(uint32_t ms, uint32_t rate = 44100, uint32_t channels = 2, double hz = 440.0) {
    auto pcm = soundgen::Tone(hz, rate, channels, rate * ms / 1000, 0.5);
    return soundgen::EncodeOgg(pcm, rate, channels, 0.3f);
}

inline std::vector<uint8_t> Mp3Tone(uint32_t ms, uint32_t rate, uint32_t channels, uint32_t kbps) {
    auto pcm = soundgen::Tone(440.0, rate, channels, rate * ms / 1000, 0.5);
    return soundgen::EncodeMp3(pcm, rate, channels, kbps);
}

// Variable bit rate frames of 44.1 kHz stereo: loud noise for 0.1 s, then a soft tone for `ms`,
// so that the first frames are far larger than the average.
inline std::vector<std::vector<uint8_t>> Mp3NoiseThenTone(uint32_t ms) {
    auto pcm = soundgen::Tone(440.0, 44100, 2, 4410 + 44100 * ms / 1000, 0.05);
    uint32_t seed = 1;
    for (size_t i = 0; i < 4410 * 2; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pcm[i] = static_cast<int16_t>(seed >> 16);
    }
    return soundgen::EncodeMp3Frames(pcm, 44100, 2, 0);
}

inline std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> out;
    for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

}  // namespace sounddata
