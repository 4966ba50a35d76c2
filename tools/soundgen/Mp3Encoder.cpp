/*
 * Turns interleaved 16-bit PCM into MP3 frames with libavcodec, and back. Encoding cuts the input
 * into pieces of the codec's frame size, splits them into one plane per channel, and gathers
 * finished packets after each send and again after the final drain. Decoding sends the packets one
 * by one and interleaves whatever sample layout comes back. Each run opens and frees its own codec
 * context, but the log level both directions set holds for the whole process.
 */
#include "tools/soundgen/Mp3Encoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace soundgen {

namespace {
// The wrapper of the LAME encoder hands out one frame per packet.
void Collect(AVCodecContext* context, AVPacket* packet, std::vector<std::vector<uint8_t>>& out) {
    // Any non-zero result ends the loop, be it a need for more input, the end of the stream or an
    // error. The bytes are copied out first because the unref releases the packet's buffer.
    while (avcodec_receive_packet(context, packet) == 0) {
        out.emplace_back(packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
}

// Clips before converting, since 1.0 scales to 32768, one more than int16_t can hold; 0.5 becomes
// 16384.
int16_t Rounded(float v) {
    float s = v * 32768.0f;
    if (s >= 32767.0f) return 32767;
    if (s <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrintf(s));
}
}  // namespace

std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, uint32_t kbps) {
    std::vector<uint8_t> out;
    for (const auto& frame : EncodeMp3Frames(pcm, rate, channels, kbps)) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

std::vector<std::vector<uint8_t>> EncodeMp3Frames(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels,
                                                  uint32_t kbps) {
    std::vector<std::vector<uint8_t>> out;
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec) return out;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = static_cast<int>(rate);
    av_channel_layout_default(&context->ch_layout, static_cast<int>(channels));
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    if (kbps) {
        context->bit_rate = static_cast<int64_t>(kbps) * 1000;
    } else {
        // The quality is 2 on the codec's own scale; libavcodec takes it in lambda units, hence
        // the factor.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = 2 * FF_QP2LAMBDA;
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const size_t frames = pcm.size() / channels;
    // The codec sets its frame size while opening, so it can't be read earlier.
    const int size = context->frame_size;
    for (size_t done = 0; done < frames; done += static_cast<size_t>(size)) {
        // Only the last piece may be short: with 44100 frames and a size of 1152, 38 full pieces
        // are followed by one of 324.
        int n = static_cast<int>(frames - done < static_cast<size_t>(size) ? frames - done : size);
        // av_frame_get_buffer sizes the planes from these fields, and the unref below resets them,
        // so they are filled in anew on each round.
        frame->nb_samples = n;
        frame->format = context->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        frame->sample_rate = context->sample_rate;
        if (av_frame_get_buffer(frame, 0) < 0) break;
        for (uint32_t c = 0; c < channels; ++c) {
            auto* plane = reinterpret_cast<int16_t*>(frame->extended_data[c]);
            for (int i = 0; i < n; ++i) plane[i] = pcm[(done + static_cast<size_t>(i)) * channels + c];
        }
        if (avcodec_send_frame(context, frame) < 0) break;
        av_frame_unref(frame);
        Collect(context, packet, out);
    }
    // A null frame tells the encoder that the input is over, so it releases the frames it still
    // holds back. A break above leads here too, which keeps what was encoded until then.
    avcodec_send_frame(context, nullptr);
    Collect(context, packet, out);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return out;
}

std::vector<int16_t> DecodeMp3Frames(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<int16_t> out;
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MP3);
    if (!codec) return out;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (avcodec_open2(context, codec, nullptr) == 0) {
        for (const auto& bytes : frames) {
            // The decoder may read a little past the data, and av_new_packet allocates the padding
            // for that, which a plain vector lacks.
            if (av_new_packet(packet, static_cast<int>(bytes.size())) < 0) break;
            std::copy(bytes.begin(), bytes.end(), packet->data);
            int sent = avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            // A packet the decoder rejects adds no samples, and decoding goes on with the next
            // one.
            if (sent < 0) continue;
            while (avcodec_receive_frame(context, frame) == 0) {
                const int channels = frame->ch_layout.nb_channels;
                const auto format = static_cast<AVSampleFormat>(frame->format);
                const bool planar = av_sample_fmt_is_planar(format);
                // Mapping to the packed format first lets one comparison match both 16-bit
                // layouts; anything else is read as float.
                const bool fixed = av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_S16;
                for (int i = 0; i < frame->nb_samples; ++i) {
                    for (int c = 0; c < channels; ++c) {
                        const uint8_t* plane = frame->extended_data[planar ? c : 0];
                        const int at = planar ? i : i * channels + c;
                        out.push_back(fixed ? reinterpret_cast<const int16_t*>(plane)[at]
                                            : Rounded(reinterpret_cast<const float*>(plane)[at]));
                    }
                }
                av_frame_unref(frame);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return out;
}

}  // namespace soundgen
