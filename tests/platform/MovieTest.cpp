// The multimedia stream over movies written by our own movie writer: frame size, duration, the
// frame due at a stream time, the end of the stream, and files that are no movies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DDraw.h"
#include "platform/DSound.h"
#include "platform/Headless.h"
#include "platform/Movie.h"
#include "tests/support/MovieStream.h"

namespace {

namespace fs = std::filesystem;

using MovieTest = MovieStreamTest;

TEST_F(MovieTest, FramesComeAtTheirTimesAndTheStreamEnds) {
    ASSERT_TRUE(Build((dir / "flat.mpg").string()));
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    STREAM_TIME duration = 0;
    ASSERT_EQ(stream->GetDuration(&duration), S_OK);
    EXPECT_NEAR(static_cast<double>(duration), 1e7, 0.1e7);
    ASSERT_EQ(stream->Seek(0), S_OK);
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 0);
    nuv::headless::Advance(499);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 14);
    nuv::headless::Advance(1);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 15);
    STREAM_TIME now = 0;
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_EQ(now, 500 * 10000);
    nuv::headless::Advance(500);  // the last frame's end
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), MS_S_ENDOFSTREAM);
    nuv::headless::Advance(2000);
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), MS_S_ENDOFSTREAM);
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_GE(now, duration);
    // Back to the start: the first frame again.
    ASSERT_EQ(stream->Seek(0), S_OK);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 0) << "after the seek";
}

// A second of a 440 Hz tone, interleaved stereo.
std::vector<int16_t> Tone() {
    std::vector<int16_t> sound(2 * 44100);
    for (size_t i = 0; i < sound.size() / 2; ++i)
        sound[2 * i] = sound[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    return sound;
}

// Output of the mixer as a device would take it, 10 ms at a time.
void Hear(int ms) {
    int16_t out[441 * 2];
    for (int i = 0; i < ms / 10; ++i) nuv::dsound::MixForTest(out, 441);
}

TEST_F(MovieTest, TheClockIsTheSoundTheMixerPlayed) {
    moviewriter::MovieSpec movie;
    movie.sound = Tone();
    Write("tone.mpg", movie);
    ASSERT_TRUE(Build((dir / "tone.mpg").string()));
    STREAM_TIME duration = 0, now = -1;
    ASSERT_EQ(stream->GetDuration(&duration), S_OK);
    ASSERT_EQ(stream->Seek(0), S_OK);
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    // The program's clock stands still: only what the mixer plays moves the stream.
    Hear(500);
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_EQ(now, 500 * 10000);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 15);
    // Stopped, the sound is silent and the time stays.
    ASSERT_EQ(stream->SetState(STREAMSTATE_STOP), S_OK);
    Hear(200);
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_EQ(now, 500 * 10000);
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    Hear(100);
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_EQ(now, 600 * 10000);
    // A skip to the end: there at once, and the pictures have ended.
    ASSERT_EQ(stream->Seek(duration), S_OK);
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_GE(now, duration);
    EXPECT_EQ(sample->Update(0, nullptr, nullptr, 0), MS_S_ENDOFSTREAM);
}

TEST_F(MovieTest, WithoutASoundDeviceTheProgramClockRuns) {
    moviewriter::MovieSpec movie;
    movie.sound = Tone();
    Write("tone.mpg", movie);
    setenv("NUV_AUDIO", "none", 1);
    const bool built = Build((dir / "tone.mpg").string());
    unsetenv("NUV_AUDIO");
    ASSERT_TRUE(built);
    ASSERT_EQ(stream->Seek(0), S_OK);
    ASSERT_EQ(stream->SetState(STREAMSTATE_RUN), S_OK);
    nuv::headless::Advance(500);
    STREAM_TIME now = 0;
    ASSERT_EQ(stream->GetTime(&now), S_OK);
    EXPECT_EQ(now, 500 * 10000);
    ASSERT_EQ(sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(Number(), 15);
}

TEST_F(MovieTest, FilesThatAreNoMoviesAreRefused) {
    {
        std::FILE* f = std::fopen((dir / "noise.mpg").c_str(), "wb");
        for (int i = 0; i < 5000; ++i) std::fputc((i * 7919) & 0xFF, f);
        std::fclose(f);
    }
    fs::create_directories(dir / "folder.mpg");
    for (const char* name : {"missing.mpg", "noise.mpg", "folder.mpg"}) {
        SCOPED_TRACE(name);
        if (stream) stream->Release();
        stream = nullptr;
        EXPECT_FALSE(Build((dir / name).string()));
    }
}

TEST(Com, InitialiseCountsAndOnlyTheStreamClassExists) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(GUID{1}, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream, &p), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
}

}  // namespace
