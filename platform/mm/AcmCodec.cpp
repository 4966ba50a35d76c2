/*
 * Turns a compressed byte stream, cut at arbitrary points, into 16-bit little-endian interleaved
 * PCM. Open picks one of three routes: a straight copy for PCM, frame splitting for layer III, or
 * fixed-size units for the rest. Feed gathers bytes in m_partial until a whole packet is there,
 * and each packet goes through DecodePacket, Drain and Emit into m_pending, which Take empties at
 * the caller's pace. Open must succeed before anything is fed, since the decoder and packet size
 * are set there.
 */
#include "platform/mm/AcmCodec.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace nuv::mm {

namespace {
AVCodecID CodecFor(WORD tag) {
    switch (tag) {
    case WAVE_FORMAT_ADPCM: return AV_CODEC_ID_ADPCM_MS;
    case WAVE_FORMAT_ALAW: return AV_CODEC_ID_PCM_ALAW;
    case WAVE_FORMAT_MULAW: return AV_CODEC_ID_PCM_MULAW;
    case WAVE_FORMAT_IMA_ADPCM: return AV_CODEC_ID_ADPCM_IMA_WAV;
    case WAVE_FORMAT_GSM610: return AV_CODEC_ID_GSM_MS;
    case WAVE_FORMAT_MPEGLAYER3: return AV_CODEC_ID_MP3;
    default: return AV_CODEC_ID_NONE;
    }
}

// Bytes of the layer III frame whose header starts at `p` (4 bytes readable); 0 when none does.
size_t Layer3FrameLength(const uint8_t* p) {
    // Eleven set bits mark a header, and the layer bits must be 01, which stands for layer III.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0 || ((p[1] >> 1) & 3) != 1) return 0;
    static const uint16_t kMpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const uint16_t kMpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const uint32_t kRates[3] = {44100, 48000, 32000};
    const int version = (p[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int bitRateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3;
    // Version 1 is reserved, bit rate 0 means free format with no computable length, and 15 and
    // rate index 3 are invalid. This also keeps the table lookups below in range.
    if (version == 1 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3) return 0;
    // The lower versions halve or quarter the rate: 44100 becomes 22050 for MPEG-2 and 11025 for
    // MPEG-2.5.
    const uint32_t rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const uint32_t kbps = version == 3 ? kMpeg1[bitRateIndex] : kMpeg2[bitRateIndex];
    // The last term is the padding byte. At 128 kbps and 44100 Hz, 144000 * 128 / 44100 gives 417
    // bytes, or 418 with padding.
    return (version == 3 ? 144000u : 72000u) * kbps / rate + ((p[2] >> 1) & 1);
}

// The same version, layer and sampling rate: the next header of one stream.
bool SameStream(const uint8_t* a, const uint8_t* b) {
    // The masks leave out the checksum bit, the bit rate and the padding, which may differ from
    // frame to frame within a stream.
    return (a[1] & 0xFE) == (b[1] & 0xFE) && (a[2] & 0x0C) == (b[2] & 0x0C);
}

int16_t FromFloat(float v) {
    float s = v * 32768.0f;
    // Full scale 1.0 becomes 32768, one more than int16_t holds, so it is clipped before the cast.
    if (s >= 32767.0f) return 32767;
    if (s <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrintf(s));
}
}  // namespace

bool AcmCodec::Open(const WAVEFORMATEX& source) {
    m_format = source;
    if (source.wFormatTag == WAVE_FORMAT_PCM) {
        m_copy = true;
        return true;
    }
    AVCodecID id = CodecFor(source.wFormatTag);
    if (id == AV_CODEC_ID_NONE) return false;
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) return false;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    // A failed return here or below leaves the allocated objects in the members; the destructor
    // frees them, and the libav free functions accept null pointers.
    if (!m_context || !m_frame || !m_packet) return false;
    m_context->sample_rate = static_cast<int>(source.nSamplesPerSec);
    av_channel_layout_default(&m_context->ch_layout, source.nChannels);
    m_context->block_align = source.nBlockAlign;
    // Both ADPCM kinds are opened with 4-bit codes, two to a byte.
    if (id == AV_CODEC_ID_ADPCM_MS || id == AV_CODEC_ID_ADPCM_IMA_WAV) m_context->bits_per_coded_sample = 4;
    if (avcodec_open2(m_context, codec, nullptr) < 0) return false;
    if (id == AV_CODEC_ID_MP3) {
        m_frames = true;
    } else if (id == AV_CODEC_ID_PCM_ALAW || id == AV_CODEC_ID_PCM_MULAW) {
        // One byte per channel, so a stereo pair split between two calls waits until both halves
        // are there.
        m_unit = source.nChannels;
    } else {
        m_unit = source.nBlockAlign;
    }
    return true;
}

AcmCodec::~AcmCodec() {
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

void AcmCodec::Feed(const uint8_t* data, size_t size) {
    if (m_copy) {
        m_pending.insert(m_pending.end(), data, data + size);
        return;
    }
    if (m_frames) {
        FeedFrames(data, size);
        return;
    }
    m_partial.insert(m_partial.end(), data, data + size);
    // With a unit of 512 and 1200 bytes gathered, `whole` is 1024: two packets go out and 176
    // bytes stay for the next call.
    size_t whole = m_partial.size() / m_unit * m_unit;
    size_t offset = 0;
    // Block codecs decode one block per packet; A-law and mu-law everything whole at once.
    size_t step = m_format.wFormatTag == WAVE_FORMAT_ALAW || m_format.wFormatTag == WAVE_FORMAT_MULAW ? whole : m_unit;
    // `step` is 0 when A-law or mu-law input holds no whole sample group; without the test the
    // loop would never advance.
    while (step > 0 && offset + step <= whole) {
        DecodePacket(m_partial.data() + offset, step);
        offset += step;
    }
    m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Each layer III frame is one packet. Bytes before a frame (the rest of a frame cut off at the
// start, damage between frames) are skipped: a header found after them counts only when the next
// frame's header follows it, so stray bytes that look like a header do not cost the real frame.
void AcmCodec::FeedFrames(const uint8_t* data, size_t size) {
    m_partial.insert(m_partial.end(), data, data + size);
    const uint8_t* bytes = m_partial.data();
    const size_t n = m_partial.size();
    size_t at = 0;
    while (at + 4 <= n) {
        const size_t length = Layer3FrameLength(bytes + at);
        if (length > 0 && !m_inSync) {
            // Out of sync, a 417-byte frame needs 421 bytes here: itself and the next header. In
            // sync, the frame's own bytes are enough.
            if (at + length + 4 > n) break;  // the header that would confirm it has not come yet
            const uint8_t* next = bytes + at + length;
            m_inSync = Layer3FrameLength(next) > 0 && SameStream(bytes + at, next);
        }
        if (length == 0 || !m_inSync) {
            // A bad header in mid-stream drops the sync too, so the search goes on byte by byte
            // and the next candidate must be confirmed again.
            m_inSync = false;
            ++at;
            continue;
        }
        if (at + length > n) break;  // the rest of the frame comes with the next call
        DecodePacket(bytes + at, length);
        at += length;
    }
    // `bytes` points into m_partial, so nothing may be removed from it before the loop is done.
    m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(at));
}

void AcmCodec::DecodePacket(const uint8_t* data, size_t size) {
    // Copied into a packet of its own because libavcodec needs padding after the data, which
    // m_partial does not provide.
    if (av_new_packet(m_packet, static_cast<int>(size)) < 0) return;
    std::copy(data, data + size, m_packet->data);
    int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) return;
    // Emptying the decoder after every packet leaves it room for the next one.
    Drain();
}

void AcmCodec::Drain() {
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        Emit(m_frame);
        av_frame_unref(m_frame);
    }
}

void AcmCodec::Emit(const AVFrame* frame) {
    const int channels = frame->ch_layout.nb_channels;
    const int want = m_format.nChannels;
    if (channels < 1) return;
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    // Sample `i` of channel `c` as 16 bits. Planar formats have one array per channel; packed ones
    // interleave them in the first array, hence i * channels + c.
    auto sample = [&](int i, int c) -> int16_t {
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16:
            return planar ? reinterpret_cast<const int16_t*>(frame->extended_data[c])[i]
                          : reinterpret_cast<const int16_t*>(frame->extended_data[0])[i * channels + c];
        case AV_SAMPLE_FMT_FLT:
            return FromFloat(planar ? reinterpret_cast<const float*>(frame->extended_data[c])[i]
                                    : reinterpret_cast<const float*>(frame->extended_data[0])[i * channels + c]);
        case AV_SAMPLE_FMT_S32:
            // Keeps the upper 16 of the 32 bits.
            return static_cast<int16_t>(
                (planar ? reinterpret_cast<const int32_t*>(frame->extended_data[c])[i]
                        : reinterpret_cast<const int32_t*>(frame->extended_data[0])[i * channels + c]) >>
                16);
        default: return 0;
        }
    };
    for (int i = 0; i < frame->nb_samples; ++i) {
        for (int c = 0; c < want; ++c) {
            int16_t v;
            // The output always has the channel count given to Open, whatever the decoder reports.
            // A mono frame is repeated into each wanted channel; otherwise the first two channels
            // are averaged, the sum being an int that cannot overflow.
            if (channels == want) {
                v = sample(i, c);
            } else if (channels == 1) {
                v = sample(i, 0);
            } else {
                v = static_cast<int16_t>((sample(i, 0) + sample(i, 1)) / 2);
            }
            // Low byte first, whatever the host's byte order.
            m_pending.push_back(static_cast<uint8_t>(v & 0xFF));
            m_pending.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    }
}

size_t AcmCodec::Take(uint8_t* out, size_t capacity) {
    size_t n = std::min(capacity, m_pending.size());
    std::copy(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n), out);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

}  // namespace nuv::mm
