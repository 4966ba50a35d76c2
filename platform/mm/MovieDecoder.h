// A movie file through FFmpeg: its video frames one after another, each converted to 32-bit BGRX,
// and its sound as 44100 Hz 16-bit stereo. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuv::mm {

class MovieDecoder {
public:
    static constexpr int kRate = 44100;

    // Null when the file is missing or holds no video stream FFmpeg can decode.
    static std::unique_ptr<MovieDecoder> Open(const std::string& hostPath);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int64_t Duration() const { return m_duration; }  // 100 ns units
    int64_t FrameLength() const { return m_frameLength; }
    bool HasSound() const { return m_audioStream >= 0; }

    // The next picture into `pixels` (Width() x Height() BGRX, rows 4 x Width() bytes apart) with
    // its time; false at the end of the stream.
    bool NextFrame(std::vector<uint8_t>* pixels, int64_t* time);
    // Up to `frames` stereo frames of sound into `out`; fewer (0 at the end) when the sound ends.
    // Reading on for sound keeps the pictures met on the way for NextFrame.
    size_t ReadSound(int16_t* out, size_t frames);
    // Back to the first picture and the first sound.
    void Rewind();

private:
    struct Av;
    MovieDecoder();
    // One packet from the file: sound decoded at once, pictures kept; false at its end.
    bool ReadPacket();
    void DecodeSound(const void* packet);

    std::unique_ptr<Av> m_av;
    int m_width = 0;
    int m_height = 0;
    int m_audioStream = -1;
    int64_t m_duration = 0;
    int64_t m_frameLength = 0;  // 100 ns
    int64_t m_decoded = 0;      // pictures decoded since the start
    bool m_fileEnded = false;
    bool m_soundDrained = false;
    std::vector<int16_t> m_sound;  // decoded, not yet read
    size_t m_soundRead = 0;
};

}  // namespace nuv::mm
