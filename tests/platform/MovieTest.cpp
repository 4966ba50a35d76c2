// The multimedia stream over movies written by our own movie writer: frame size, duration, the
// frame due at a stream time, the end of the stream, and files that are no movies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/DDraw.h"
#include "platform/Headless.h"
#include "platform/Movie.h"
#include "tests/support/Headless.h"
#include "tools/moviewriter/MovieWriter.h"

namespace {

namespace fs = std::filesystem;

// Frame i shows its number in five bars of 32 columns, white for a 1 bit (bit 0 on the left).
void Numbered(int i, uint8_t* rgb, int stride) {
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint8_t v = (i >> (x / 32)) & 1 ? 255 : 0;
            uint8_t* p = rgb + y * stride + 3 * x;
            p[0] = p[1] = p[2] = v;
        }
}

class MovieTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("nuvmovie" + std::to_string(getpid()));
        fs::create_directories(dir);
        moviewriter::MovieSpec movie;
        movie.frames = 30;  // one second at 30 fps
        std::string error;
        ASSERT_TRUE(moviewriter::WriteMovie((dir / "flat.mpg").string(), movie, Numbered, &error)) << error;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    }
    void TearDown() override {
        if (sample) sample->Release();
        if (video) video->Release();
        if (stream) stream->Release();
        if (surface) surface->Release();
        if (dd) dd->Release();
        fs::remove_all(dir);
    }
    // The stream as the game builds it; false where it stops.
    bool Build(const std::string& file) {
        if (CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream,
                             reinterpret_cast<void**>(&stream)) != S_OK)
            return false;
        if (stream->Initialize(STREAMTYPE_READ, 0, nullptr) != S_OK) return false;
        if (stream->AddMediaStream(dd, &MSPID_PrimaryVideo, 0, nullptr) != S_OK) return false;
        if (stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, nullptr) != S_OK) return false;
        char16_t wide[260];
        if (MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, 260) == 0) return false;
        if (stream->OpenFile(wide, 0) != S_OK) return false;
        IMediaStream* primary = nullptr;
        if (stream->GetMediaStream(MSPID_PrimaryVideo, &primary) != S_OK) return false;
        const bool ok = primary->QueryInterface(IID_IDirectDrawMediaStream, reinterpret_cast<void**>(&video)) == S_OK;
        primary->Release();
        if (!ok) return false;
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (video->GetFormat(nullptr, nullptr, &desc, nullptr) != S_OK) return false;
        width = static_cast<int>(desc.dwWidth);
        height = static_cast<int>(desc.dwHeight);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return false;
        return video->CreateSample(surface, nullptr, 0, &sample) == S_OK;
    }
    // The number the surface shows, read from the middle row of its bars (the display is 8888).
    int Number() {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        int n = 0;
        for (int b = 0; b < 5; ++b)
            if (static_cast<uint8_t*>(d.lpSurface)[(height / 2) * d.lPitch + (32 * b + 16) * 4 + 1] > 128) n |= 1 << b;
        surface->Unlock(nullptr);
        return n;
    }

    fs::path dir;
    IDirectDraw* dd = nullptr;
    IAMMultiMediaStream* stream = nullptr;
    IDirectDrawMediaStream* video = nullptr;
    IDirectDrawSurface* surface = nullptr;
    IDirectDrawStreamSample* sample = nullptr;
    int width = 0, height = 0;
};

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
