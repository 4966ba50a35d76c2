// A movie file's video frames through FFmpeg, one after another, each converted to 32-bit BGRX.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuv::mm {

class MovieDecoder {
public:
    // Null when the file is missing or holds no video stream FFmpeg can decode.
    static std::unique_ptr<MovieDecoder> Open(const std::string& hostPath);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int64_t Duration() const { return m_duration; }  // 100 ns units

    // Shows the last frame whose time is at or before `time` (at least the first frame); false
    // once the stream has ended and `time` is past the end of its last frame.
    bool ShowFrameAt(int64_t time);
    // The frame shown: Width() x Height() BGRX pixels, rows 4 x Width() bytes apart (empty before
    // the first ShowFrameAt).
    const std::vector<uint8_t>& Shown() const { return m_shown; }
    // Back to the first frame.
    void Rewind();

private:
    struct Av;
    MovieDecoder();
    // The next frame into the look-ahead; false at the end of the stream.
    bool DecodeAhead();
    void ShowAhead();

    std::unique_ptr<Av> m_av;
    int m_width = 0;
    int m_height = 0;
    int64_t m_duration = 0;
    int64_t m_frameLength = 0;  // 100 ns
    std::vector<uint8_t> m_shown;
    int64_t m_shownTime = -1;
    bool m_haveAhead = false;
    int64_t m_aheadTime = 0;
    bool m_ended = false;
    int64_t m_decoded = 0;  // pictures decoded since the start
};

}  // namespace nuv::mm
