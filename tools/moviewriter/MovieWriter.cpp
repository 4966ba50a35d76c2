/*
 * Encodes painted pictures and optional sound into one MPEG file, with MPEG-1 video and MP2 audio.
 * WriteMovie opens the encoders, adds their streams and writes the header; then for each picture
 * it paints, converts and encodes, and follows with the sound that falls due by that picture's
 * end. Output owns the libav objects and its Drain moves finished packets from either encoder into
 * the file. At the end both encoders are flushed before the trailer is written.
 */
#include "tools/moviewriter/MovieWriter.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace moviewriter {
namespace {

// The destructor releases everything on each return from WriteMovie, early failures included. The
// file is closed before the format context, because that context holds its handle.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    ~Output() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        av_packet_free(&packet);
    }
    // Every packet the encoder has ready, into the file.
    bool Drain(AVCodecContext* codec, AVStream* stream) {
        int r;
        // EAGAIN means the encoder wants more input and EOF that it is fully flushed; both are
        // normal ends, and other codes are failures. Timestamps go from encoder ticks to stream
        // ticks: from 1/25 to 1/90000, pts 2 becomes 7200. The write takes over the packet's data
        // and leaves it blank for the next round.
        while ((r = avcodec_receive_packet(codec, packet)) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
    }
};

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool WriteMovie(const std::string& path, const MovieSpec& movie, const FramePainter& paint, std::string* error) {
    // This level is global to the process, so it also silences other users of libav.
    av_log_set_level(AV_LOG_QUIET);
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, "mpeg", path.c_str()) < 0 || !out.format)
        return Fail(error, "no mpeg muxer");
    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!vcodec) return Fail(error, "no mpeg1video encoder");
    out.video = avcodec_alloc_context3(vcodec);
    out.video->width = movie.width;
    out.video->height = movie.height;
    out.video->time_base = AVRational{1, movie.fps};
    out.video->framerate = AVRational{movie.fps, 1};
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->gop_size = 12;
    // A fixed quantiser: flat pictures keep their colours and no picture is skipped.
    out.video->flags |= AV_CODEC_FLAG_QSCALE;
    out.video->global_quality = FF_QP2LAMBDA * movie.quality;
    // Has to be set before avcodec_open2, which is when the encoder decides where its headers go.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(out.video, vcodec, nullptr) < 0) return Fail(error, "mpeg1video refuses the size");
    out.videoStream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    // Only a request: writing the header may change the stream's time base, which is why Drain
    // rescales.
    out.videoStream->time_base = out.video->time_base;

    // Without sound out.audio stays null, and the later steps test for that. The samples are
    // interleaved 16-bit stereo at 44100 Hz.
    if (!movie.sound.empty()) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!acodec) return Fail(error, "no mp2 encoder");
        out.audio = avcodec_alloc_context3(acodec);
        out.audio->sample_rate = 44100;
        av_channel_layout_default(&out.audio->ch_layout, 2);
        out.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        out.audio->bit_rate = 192000;
        out.audio->time_base = AVRational{1, 44100};
        if (avcodec_open2(out.audio, acodec, nullptr) < 0) return Fail(error, "mp2 refuses the format");
        out.audioStream = avformat_new_stream(out.format, nullptr);
        avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
        out.audioStream->time_base = out.audio->time_base;
    }
    // The file is opened only after the encoders have accepted their settings, so a refused size
    // does not touch an existing file. The header needs both streams in place.
    if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail(error, "cannot write " + path);
    if (avformat_write_header(out.format, nullptr) < 0) return Fail(error, "the muxer refuses the streams");

    // One frame serves pictures and sound in turn. av_frame_unref resets its fields, so format,
    // size and quality are set anew each time.
    AVFrame* frame = av_frame_alloc();
    std::vector<uint8_t> rgb(static_cast<size_t>(movie.width) * movie.height * 3);
    int64_t soundAt = 0;
    const int64_t soundFrames = static_cast<int64_t>(movie.sound.size() / 2);
    bool ok = true;
    for (int i = 0; ok && i < movie.frames; ++i) {
        paint(i, rgb.data(), movie.width * 3);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = movie.width;
        frame->height = movie.height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            ok = false;
            break;
        }
        // RGB to BT.601 YCbCr, chroma from the top-left pixel of each 2x2 block.
        for (int y = 0; y < movie.height; ++y)
            for (int x = 0; x < movie.width; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * movie.width + x) * 3];
                const int r = p[0], g = p[1], b = p[2];
                // Limited range: white gives 219 + 16 = 235 and black 16, while greys give 128 in
                // both chroma planes. Rows are stepped by linesize, which may be wider than the
                // picture.
                frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
                if (x % 2 == 0 && y % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2] =
                        static_cast<uint8_t>((-38 * r - 74 * g + 112 * b + 128) / 256 + 128);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2] =
                        static_cast<uint8_t>((112 * r - 94 * g - 18 * b + 128) / 256 + 128);
                }
            }
        frame->pts = i;
        frame->quality = out.video->global_quality;
        ok = avcodec_send_frame(out.video, frame) >= 0 && out.Drain(out.video, out.videoStream);
        av_frame_unref(frame);
        // The sound up to the end of this picture.
        const int64_t until = std::min<int64_t>(soundFrames, static_cast<int64_t>(i + 1) * 44100 / movie.fps);
        // Only whole encoder blocks are sent, and the remainder waits for a later picture. At 25
        // fps with blocks of 1152, picture 0 reaches 1764 and sends one block; picture 1 reaches
        // 3528 and sends two more.
        while (ok && out.audio && soundAt + out.audio->frame_size <= until) {
            frame->format = AV_SAMPLE_FMT_S16;
            frame->nb_samples = out.audio->frame_size;
            frame->sample_rate = 44100;
            av_channel_layout_copy(&frame->ch_layout, &out.audio->ch_layout);
            if (av_frame_get_buffer(frame, 0) < 0) {
                ok = false;
                break;
            }
            std::copy(movie.sound.begin() + soundAt * 2, movie.sound.begin() + (soundAt + frame->nb_samples) * 2,
                      reinterpret_cast<int16_t*>(frame->data[0]));
            // Sound timestamps count sample pairs, matching the 1/44100 time base.
            frame->pts = soundAt;
            soundAt += frame->nb_samples;
            ok = avcodec_send_frame(out.audio, frame) >= 0 && out.Drain(out.audio, out.audioStream);
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    if (ok) {
        // A null frame tells the encoder that no more input comes, so Drain gets what it still
        // holds and ends on EOF.
        avcodec_send_frame(out.video, nullptr);
        ok = out.Drain(out.video, out.videoStream);
        if (out.audio) {
            avcodec_send_frame(out.audio, nullptr);
            ok = ok && out.Drain(out.audio, out.audioStream);
        }
    }
    // Written even after an encoding failure, since the header is already out; it can turn ok
    // false but never back to true.
    if (av_write_trailer(out.format) < 0) ok = false;
    return ok || Fail(error, "encoding failed");
}

}  // namespace moviewriter
