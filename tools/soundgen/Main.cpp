// soundgen OUT.ogg HZ MS [RATE [CHANNELS]]: writes a sine tone encoded as Ogg Vorbis.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/ToneSynth.h"

// Exit codes tell the failures apart: 2 for missing or out-of-range arguments, 1 when encoding or
// writing fails, 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: soundgen OUT.ogg HZ MS [RATE [CHANNELS]]\n");
        return 2;
    }
    double hz = std::atof(argv[2]);
    long ms = std::atol(argv[3]);
    long rate = argc > 4 ? std::atol(argv[4]) : 44100;
    long channels = argc > 5 ? std::atol(argv[5]) : 2;
    // atof and atol give 0 for text that is no number, so such arguments fail these tests too.
    if (hz <= 0 || ms <= 0 || rate < 8000 || rate > 192000 || channels < 1 || channels > 2) {
        std::fprintf(stderr, "soundgen: a tone needs a positive frequency and length, a rate of 8000 to 192000 "
                             "and 1 or 2 channels\n");
        return 2;
    }
    // A frame holds one sample for each channel, so 250 ms at 44100 Hz is 11025 frames in mono and
    // stereo alike.
    auto frames = static_cast<uint32_t>(rate * ms / 1000);
    auto pcm = soundgen::Tone(hz, static_cast<uint32_t>(rate), static_cast<uint32_t>(channels), frames, 0.5);
    auto ogg = soundgen::EncodeOgg(pcm, static_cast<uint32_t>(rate), static_cast<uint32_t>(channels), 0.4f);
    if (ogg.empty()) {
        std::fprintf(stderr, "soundgen: the encoder refused the format\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
