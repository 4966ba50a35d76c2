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

int16_t FromFloat(float v) {
    float s = v * 32768.0f;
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
    if (!m_context || !m_frame || !m_packet) return false;
    m_context->sample_rate = static_cast<int>(source.nSamplesPerSec);
    av_channel_layout_default(&m_context->ch_layout, source.nChannels);
    m_context->block_align = source.nBlockAlign;
    if (id == AV_CODEC_ID_ADPCM_MS || id == AV_CODEC_ID_ADPCM_IMA_WAV) m_context->bits_per_coded_sample = 4;
    if (avcodec_open2(m_context, codec, nullptr) < 0) return false;
    if (id == AV_CODEC_ID_MP3) {
        m_parser = av_parser_init(AV_CODEC_ID_MP3);
        if (!m_parser) return false;
        m_parse = true;
    } else if (id == AV_CODEC_ID_PCM_ALAW || id == AV_CODEC_ID_PCM_MULAW) {
        m_unit = source.nChannels;
    } else {
        m_unit = source.nBlockAlign;
    }
    return true;
}

AcmCodec::~AcmCodec() {
    if (m_parser) av_parser_close(m_parser);
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

void AcmCodec::Feed(const uint8_t* data, size_t size) {
    if (m_copy) {
        m_pending.insert(m_pending.end(), data, data + size);
        return;
    }
    if (m_parse) {
        // The parser keeps a partial frame until the rest arrives.
        while (size > 0) {
            uint8_t* frame = nullptr;
            int frameSize = 0;
            int used = av_parser_parse2(m_parser, m_context, &frame, &frameSize, data, static_cast<int>(size),
                                        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used < 0) break;
            data += used;
            size -= static_cast<size_t>(used);
            // Layer III only: other layers' frames are skipped.
            if (frameSize >= 4 && ((frame[1] >> 1) & 3) == 1) DecodePacket(frame, static_cast<size_t>(frameSize));
            if (used == 0 && frameSize == 0) break;
        }
        return;
    }
    m_partial.insert(m_partial.end(), data, data + size);
    size_t whole = m_partial.size() / m_unit * m_unit;
    size_t offset = 0;
    // Block codecs decode one block per packet; A-law and mu-law everything whole at once.
    size_t step = m_format.wFormatTag == WAVE_FORMAT_ALAW || m_format.wFormatTag == WAVE_FORMAT_MULAW ? whole : m_unit;
    while (step > 0 && offset + step <= whole) {
        DecodePacket(m_partial.data() + offset, step);
        offset += step;
    }
    m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(offset));
}

void AcmCodec::DecodePacket(const uint8_t* data, size_t size) {
    if (av_new_packet(m_packet, static_cast<int>(size)) < 0) return;
    std::copy(data, data + size, m_packet->data);
    int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) return;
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
    auto sample = [&](int i, int c) -> int16_t {
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16:
            return planar ? reinterpret_cast<const int16_t*>(frame->extended_data[c])[i]
                          : reinterpret_cast<const int16_t*>(frame->extended_data[0])[i * channels + c];
        case AV_SAMPLE_FMT_FLT:
            return FromFloat(planar ? reinterpret_cast<const float*>(frame->extended_data[c])[i]
                                    : reinterpret_cast<const float*>(frame->extended_data[0])[i * channels + c]);
        case AV_SAMPLE_FMT_S32:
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
            if (channels == want) {
                v = sample(i, c);
            } else if (channels == 1) {
                v = sample(i, 0);
            } else {
                v = static_cast<int16_t>((sample(i, 0) + sample(i, 1)) / 2);
            }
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
