#include "tools/soundgen/Mp3Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace soundgen {

namespace {
void Collect(AVCodecContext* context, AVPacket* packet, std::vector<uint8_t>& out) {
    while (avcodec_receive_packet(context, packet) == 0) {
        out.insert(out.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
}
}  // namespace

std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, uint32_t kbps) {
    std::vector<uint8_t> out;
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec) return out;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = static_cast<int>(rate);
    av_channel_layout_default(&context->ch_layout, static_cast<int>(channels));
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    context->bit_rate = static_cast<int64_t>(kbps) * 1000;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const size_t frames = pcm.size() / channels;
    const int size = context->frame_size;
    for (size_t done = 0; done < frames; done += static_cast<size_t>(size)) {
        int n = static_cast<int>(frames - done < static_cast<size_t>(size) ? frames - done : size);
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
    avcodec_send_frame(context, nullptr);
    Collect(context, packet, out);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return out;
}

}  // namespace soundgen
