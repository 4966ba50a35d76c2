// A movie's sound against its decoding worker on the real clock: while the user-interface thread
// stops taking frames (a modal box runs), the worker keeps the mixer fed and the clock moves on.
#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/DSound.h"
#include "platform/Headless.h"
#include "tests/support/MovieStream.h"

namespace {

class MovieSound : public MovieStreamTest {
protected:
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        MovieStreamTest::SetUp();
        nuv::headless::SetMovieSynchronous(false);
    }
};

void SleepMs(int ms) {
    timespec t{0, ms * 1000000L};
    nanosleep(&t, nullptr);
}

TEST_F(MovieSound, TheSoundGoesOnWhileAModalBoxStopsTheFrames) {
    moviewriter::MovieSpec movie;
    movie.frames = 60;  // two seconds, a tone throughout
    movie.sound.resize(2 * 2 * 44100);
    for (size_t i = 0; i < movie.sound.size() / 2; ++i)
        movie.sound[2 * i] = movie.sound[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    Write("tone.mpg", movie);
    ASSERT_TRUE(Build((dir / "tone.mpg").string()));
    ASSERT_EQ(stream->Seek(0), S_OK);
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);

    // This thread is the sound device now (the virtual clock stands still): 10 ms of output every
    // 10 ms for 1.5 s, and no frame taken. The sound starts once the worker has written some.
    std::vector<double> loudness;
    int16_t out[441 * 2];
    for (int i = 0; i < 150; ++i) {
        SleepMs(10);
        nuv::dsound::MixForTest(out, 441);
        double sum = 0;
        for (int16_t v : out) sum += static_cast<double>(v) * v;
        loudness.push_back(std::sqrt(sum / (441 * 2)));
    }
    size_t first = 0;
    while (first < loudness.size() && loudness[first] < 1000) ++first;
    ASSERT_LT(first, 20u) << "the sound never started";
    for (size_t i = first; i < loudness.size(); ++i) EXPECT_GT(loudness[i], 1000) << "silence at " << 10 * i << " ms";
    STREAM_TIME now = 0;
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    const STREAM_TIME heard = static_cast<STREAM_TIME>(loudness.size() - first) * 441 * 10000000 / 44100;
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(heard), 300000.0);

    // The box closes: a frame of about then at once, not the first one the frames stopped at (a
    // slow sanitised build on a loaded machine decodes a little behind the clock).
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    const int due = static_cast<int>(now / 333333);
    EXPECT_GT(Number(), due / 2) << "at frame " << due;
    EXPECT_LE(Number(), due);
}

}  // namespace
