// One ACM stream's decoder state: a libavcodec decoder (fed whole layer III frames, or whole
// blocks) or a plain PCM copy, and the PCM it produced that did not fit the caller's buffer yet.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/MmSystem.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace nuv::mm {

class AcmCodec {
public:
    // False when the format is not one of ours or libavcodec refuses it.
    bool Open(const WAVEFORMATEX& source);
    ~AcmCodec();

    // Takes every byte; appends the PCM produced to the pending output.
    void Feed(const uint8_t* data, size_t size);
    // Moves up to `capacity` pending bytes to `out`; returns the count.
    size_t Take(uint8_t* out, size_t capacity);

private:
    void FeedFrames(const uint8_t* data, size_t size);
    void DecodePacket(const uint8_t* data, size_t size);
    void Drain();
    void Emit(const AVFrame* frame);

    WAVEFORMATEX m_format{};
    bool m_copy = false;
    bool m_frames = false;  // layer III: split into frames here
    bool m_inSync = false;  // the last bytes taken ended a frame
    size_t m_unit = 1;  // bytes per packet: the block, or one sample of every channel
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<uint8_t> m_partial;  // bytes of a frame or block whose rest has not come
    std::deque<uint8_t> m_pending;
};

}  // namespace nuv::mm
