#include "platform/mm/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>

namespace nuv::mm {

struct MovieDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVFrame* soundFrame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::deque<AVPacket*> pictures;  // read while reading on for sound, not yet decoded
    int stream = -1;
    void DropPictures() {
        for (AVPacket* p : pictures) av_packet_free(&p);
        pictures.clear();
    }
    ~Av() {
        DropPictures();
        sws_freeContext(scale);
        swr_free(&resample);
        avcodec_free_context(&codec);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        av_frame_free(&frame);
        av_frame_free(&soundFrame);
        av_packet_free(&packet);
    }
};

MovieDecoder::MovieDecoder() : m_av(std::make_unique<Av>()) {}
MovieDecoder::~MovieDecoder() = default;

namespace {

AVCodecContext* OpenCodec(const AVStream* s, const AVCodec* codec) {
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    if (avcodec_parameters_to_context(c, s->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

}  // namespace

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
    av.codec = OpenCodec(s, codec);
    if (!av.codec) return nullptr;
    d->m_width = av.codec->width;
    d->m_height = av.codec->height;
    // A frame of more than 8192 pixels a side is no movie of ours; it would only cost memory.
    if (d->m_width <= 0 || d->m_height <= 0 || d->m_width > 8192 || d->m_height > 8192) return nullptr;
    const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : AVRational{30, 1};
    d->m_frameLength = av_rescale_q(1, AVRational{rate.den, rate.num}, AVRational{1, 10000000});

    // Sound that cannot be decoded leaves a silent movie.
    const AVCodec* audioCodec = nullptr;
    const int audio = av_find_best_stream(av.format, AVMEDIA_TYPE_AUDIO, -1, av.stream, &audioCodec, 0);
    if (audio >= 0 && audioCodec) {
        av.audio = OpenCodec(av.format->streams[audio], audioCodec);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (av.audio && av.audio->ch_layout.nb_channels > 0 && av.audio->sample_rate > 0 &&
            swr_alloc_set_opts2(&av.resample, &stereo, AV_SAMPLE_FMT_S16, kRate, &av.audio->ch_layout,
                                av.audio->sample_fmt, av.audio->sample_rate, 0, nullptr) == 0 &&
            swr_init(av.resample) == 0) {
            d->m_audioStream = audio;
        } else {
            swr_free(&av.resample);
            avcodec_free_context(&av.audio);
        }
    }

    // The container's own estimate of the length is rough for MPEG system streams: the packets
    // tell the first and last picture times exactly, read without decoding, then back to the start.
    // Decoding times come with every picture: their span is the length.
    int64_t firstDts = INT64_MAX, lastDts = INT64_MIN;
    while (av_read_frame(av.format, av.packet) >= 0) {
        if (av.packet->stream_index == av.stream && av.packet->dts != AV_NOPTS_VALUE) {
            firstDts = std::min(firstDts, av.packet->dts);
            lastDts = std::max(lastDts, av.packet->dts);
        }
        av_packet_unref(av.packet);
    }
    if (firstDts > lastDts) return nullptr;
    d->m_duration = av_rescale_q(lastDts - firstDts, s->time_base, AVRational{1, 10000000}) + d->m_frameLength;
    av.scale = sws_getContext(d->m_width, d->m_height, av.codec->pix_fmt, d->m_width, d->m_height, AV_PIX_FMT_BGR0,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scale) return nullptr;
    // The first picture must decode, or the file is no movie.
    d->Rewind();
    std::vector<uint8_t> first;
    int64_t at = 0;
    if (!d->NextFrame(&first, &at)) return nullptr;
    d->Rewind();
    return d;
}

bool MovieDecoder::ReadPacket() {
    Av& av = *m_av;
    if (m_fileEnded) return false;
    if (av_read_frame(av.format, av.packet) < 0) {
        m_fileEnded = true;
        return false;
    }
    if (av.packet->stream_index == av.stream) {
        av.pictures.push_back(av_packet_clone(av.packet));
    } else if (av.packet->stream_index == m_audioStream) {
        DecodeSound(av.packet);
    }
    av_packet_unref(av.packet);
    return true;
}

void MovieDecoder::DecodeSound(const void* packet) {
    Av& av = *m_av;
    if (avcodec_send_packet(av.audio, static_cast<const AVPacket*>(packet)) < 0) return;
    while (avcodec_receive_frame(av.audio, av.soundFrame) == 0) {
        const int room = swr_get_out_samples(av.resample, av.soundFrame->nb_samples);
        if (room > 0) {
            const size_t at = m_sound.size();
            m_sound.resize(at + static_cast<size_t>(room) * 2);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_sound.data() + at)};
            const int got = swr_convert(av.resample, out, room, const_cast<const uint8_t**>(av.soundFrame->extended_data),
                                        av.soundFrame->nb_samples);
            m_sound.resize(at + static_cast<size_t>(std::max(got, 0)) * 2);
        }
        av_frame_unref(av.soundFrame);
    }
}

bool MovieDecoder::NextFrame(std::vector<uint8_t>* pixels, int64_t* time) {
    Av& av = *m_av;
    for (;;) {
        const int r = avcodec_receive_frame(av.codec, av.frame);
        if (r == 0) {
            pixels->resize(static_cast<size_t>(m_width) * m_height * 4);
            uint8_t* planes[1] = {pixels->data()};
            const int strides[1] = {m_width * 4};
            sws_scale(av.scale, av.frame->data, av.frame->linesize, 0, m_height, planes, strides);
            av_frame_unref(av.frame);
            // Pictures at the stream's fixed rate, counted in the order the decoder gives them:
            // MPEG system streams stamp only some pictures, and the guesses for the others jitter.
            *time = m_decoded++ * m_frameLength;
            return true;
        }
        if (r != AVERROR(EAGAIN)) return false;  // the end, or a decoder that gave up
        while (av.pictures.empty() && ReadPacket()) {
        }
        if (av.pictures.empty()) {
            avcodec_send_packet(av.codec, nullptr);  // the file ended: drain what the decoder holds
            continue;
        }
        AVPacket* p = av.pictures.front();
        av.pictures.pop_front();
        avcodec_send_packet(av.codec, p);
        av_packet_free(&p);
    }
}

size_t MovieDecoder::ReadSound(int16_t* out, size_t frames) {
    if (m_audioStream < 0) return 0;
    while ((m_sound.size() - m_soundRead) / 2 < frames && !m_soundDrained) {
        if (!ReadPacket()) {
            DecodeSound(nullptr);  // what the decoder holds
            m_soundDrained = true;
        }
    }
    const size_t n = std::min(frames, (m_sound.size() - m_soundRead) / 2);
    std::memcpy(out, m_sound.data() + m_soundRead, n * 4);
    m_soundRead += n * 2;
    // Keep the store from growing: drop what was read once it is most of it.
    if (m_soundRead > 65536 && m_soundRead * 2 > m_sound.size()) {
        m_sound.erase(m_sound.begin(), m_sound.begin() + static_cast<ptrdiff_t>(m_soundRead));
        m_soundRead = 0;
    }
    return n;
}

void MovieDecoder::Rewind() {
    Av& av = *m_av;
    const int64_t start = av.format->start_time == AV_NOPTS_VALUE ? 0 : av.format->start_time;
    if (av_seek_frame(av.format, -1, start, AVSEEK_FLAG_BACKWARD) < 0) avio_seek(av.format->pb, 0, SEEK_SET);
    avcodec_flush_buffers(av.codec);
    if (av.audio) {
        avcodec_flush_buffers(av.audio);
        swr_init(av.resample);  // forgets the samples it held
    }
    av.DropPictures();
    m_sound.clear();
    m_soundRead = 0;
    m_fileEnded = false;
    m_soundDrained = false;
    m_decoded = 0;
}

}  // namespace nuv::mm
