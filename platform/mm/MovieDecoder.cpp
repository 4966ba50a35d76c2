#include "platform/mm/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <climits>

namespace nuv::mm {

struct MovieDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* ahead = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int stream = -1;
    ~Av() {
        sws_freeContext(scale);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        av_frame_free(&ahead);
        av_packet_free(&packet);
    }
};

MovieDecoder::MovieDecoder() : m_av(std::make_unique<Av>()) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& hostPath) {
    // Regular files only: a folder or a pipe is no movie, and must not block the open.
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<MovieDecoder> d(new MovieDecoder);
    Av& av = *d->m_av;
    if (avformat_open_input(&av.format, hostPath.c_str(), nullptr, nullptr) < 0) return nullptr;
    if (avformat_find_stream_info(av.format, nullptr) < 0) return nullptr;
    const AVCodec* codec = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (av.stream < 0 || !codec) return nullptr;
    const AVStream* s = av.format->streams[av.stream];
    av.codec = avcodec_alloc_context3(codec);
    if (!av.codec || avcodec_parameters_to_context(av.codec, s->codecpar) < 0 || avcodec_open2(av.codec, codec, nullptr) < 0)
        return nullptr;
    d->m_width = av.codec->width;
    d->m_height = av.codec->height;
    // A frame of more than 8192 pixels a side is no movie of ours; it would only cost memory.
    if (d->m_width <= 0 || d->m_height <= 0 || d->m_width > 8192 || d->m_height > 8192) return nullptr;
    const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : AVRational{30, 1};
    d->m_frameLength = av_rescale_q(1, AVRational{rate.den, rate.num}, AVRational{1, 10000000});
    // The container's own estimate of the length is rough for MPEG system streams: the packets
    // tell the first and last picture times exactly, read without decoding, then back to the start.
    // Decoding times come with every picture: their span is the length.
    int64_t firstDts = INT64_MAX, lastDts = INT64_MIN;
    while (av_read_frame(av.format, av.packet) >= 0) {
        if (av.packet->stream_index == av.stream) {
            if (av.packet->dts != AV_NOPTS_VALUE) {
                firstDts = std::min(firstDts, av.packet->dts);
                lastDts = std::max(lastDts, av.packet->dts);
            }
        }
        av_packet_unref(av.packet);
    }
    if (firstDts > lastDts) return nullptr;
    d->m_duration = av_rescale_q(lastDts - firstDts, s->time_base, AVRational{1, 10000000}) + d->m_frameLength;
    d->Rewind();
    av.scale = sws_getContext(d->m_width, d->m_height, av.codec->pix_fmt, d->m_width, d->m_height, AV_PIX_FMT_BGR0,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scale) return nullptr;
    // The first frame must decode, or the file is no movie.
    if (!d->DecodeAhead()) return nullptr;
    return d;
}

bool MovieDecoder::DecodeAhead() {
    Av& av = *m_av;
    for (;;) {
        const int r = avcodec_receive_frame(av.codec, av.ahead);
        if (r == 0) {
            // Pictures at the stream's fixed rate, counted in the order the decoder gives them:
            // MPEG system streams stamp only some pictures, and the guesses for the others jitter.
            m_aheadTime = m_decoded++ * m_frameLength;
            m_haveAhead = true;
            return true;
        }
        if (r == AVERROR_EOF) return false;
        if (r != AVERROR(EAGAIN)) return false;
        const int read = av_read_frame(av.format, av.packet);
        if (read < 0) {
            avcodec_send_packet(av.codec, nullptr);  // drain what the decoder holds
            continue;
        }
        if (av.packet->stream_index == av.stream) avcodec_send_packet(av.codec, av.packet);
        av_packet_unref(av.packet);
    }
}

void MovieDecoder::ShowAhead() {
    Av& av = *m_av;
    m_shown.resize(static_cast<size_t>(m_width) * m_height * 4);
    uint8_t* planes[1] = {m_shown.data()};
    const int strides[1] = {m_width * 4};
    sws_scale(av.scale, av.ahead->data, av.ahead->linesize, 0, m_height, planes, strides);
    m_shownTime = m_aheadTime;
    av_frame_unref(av.ahead);
    m_haveAhead = false;
}

bool MovieDecoder::ShowFrameAt(int64_t time) {
    for (;;) {
        if (!m_haveAhead && !m_ended && !DecodeAhead()) m_ended = true;
        if (m_haveAhead && (m_shownTime < 0 || m_aheadTime <= time)) {
            ShowAhead();
            continue;
        }
        break;
    }
    return !(m_ended && !m_haveAhead && time >= m_shownTime + m_frameLength);
}

void MovieDecoder::Rewind() {
    Av& av = *m_av;
    const int64_t start = av.format->start_time == AV_NOPTS_VALUE ? 0 : av.format->start_time;
    if (av_seek_frame(av.format, -1, start, AVSEEK_FLAG_BACKWARD) < 0) avio_seek(av.format->pb, 0, SEEK_SET);
    avcodec_flush_buffers(av.codec);
    av_frame_unref(av.ahead);
    m_haveAhead = false;
    m_ended = false;
    m_shownTime = -1;
    m_decoded = 0;
    m_shown.clear();
}

}  // namespace nuv::mm
