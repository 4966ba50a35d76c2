// A movie stream built as the game builds it, over movies from our own movie writer whose frames
// show their numbers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/DDraw.h"
#include "platform/Movie.h"
#include "tests/support/Headless.h"
#include "tools/moviewriter/MovieWriter.h"

// Frame i shows its number (up to 63) in six bars of 26 columns, white for a 1 bit (bit 0 on the left).
inline void Numbered(int i, uint8_t* rgb, int stride) {
    // Frame 5 has bits 0 and 2 set, so columns 0 to 25 and 52 to 77 are white and the other bars
    // black.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // Six bars fill 156 columns. The last four stay black, as they would otherwise show a
            // seventh bit. Numbers above 63 lose their upper bits.
            const uint8_t v = x < 156 && (i >> (x / 26)) & 1 ? 255 : 0;
            uint8_t* p = rgb + y * stride + 3 * x;
            p[0] = p[1] = p[2] = v;
        }
}

// Build opens a movie and leaves its interfaces in the members; Number then reads the surface.
// Whatever Build has obtained stays owned by the fixture until TearDown.
class MovieStreamTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory, which TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() / ("nuvmovie" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        moviewriter::MovieSpec movie;
        movie.frames = 30;  // one second at 30 fps
        Write("flat.mpg", movie);
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    }
    // Build may have stopped at any step, so each pointer is checked. The release runs from the
    // sample back to the DirectDraw object, the reverse of the order in which they were made, and
    // the files go last, when the stream no longer uses them.
    void TearDown() override {
        if (sample) sample->Release();
        if (video) video->Release();
        if (stream) stream->Release();
        if (surface) surface->Release();
        if (dd) dd->Release();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const moviewriter::MovieSpec& movie) {
        std::string error;
        ASSERT_TRUE(moviewriter::WriteMovie((dir / name).string(), movie, Numbered, &error)) << error;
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
        // A length of -1 converts the terminating zero too, which OpenFile needs; 0 means the name
        // could not be converted or did not fit.
        if (MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, 260) == 0) return false;
        if (stream->OpenFile(wide, 0) != S_OK) return false;
        IMediaStream* primary = nullptr;
        if (stream->GetMediaStream(MSPID_PrimaryVideo, &primary) != S_OK) return false;
        const bool ok = primary->QueryInterface(IID_IDirectDrawMediaStream, reinterpret_cast<void**>(&video)) == S_OK;
        // QueryInterface gave video a reference of its own, so this one is released whether or not
        // the query succeeded.
        primary->Release();
        if (!ok) return false;
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (video->GetFormat(nullptr, nullptr, &desc, nullptr) != S_OK) return false;
        width = static_cast<int>(desc.dwWidth);
        height = static_cast<int>(desc.dwHeight);
        // The description is used again: it still holds the movie's width and height from
        // GetFormat, and the flags now name the fields CreateSurface should read.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return false;
        return video->CreateSample(surface, nullptr, 0, &sample) == S_OK;
    }
    // The number the surface shows, read from the middle row of its bars (the display is 8888).
    int Number() {
        // Needs a surface, so Build must have succeeded. Each bar is sampled at its centre,
        // columns 13, 39, 65 and so on, away from edges blurred by compression. A pixel has 4
        // bytes, of which the second is green, and the threshold of 128 allows for white and black
        // that are not exact.
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        int n = 0;
        for (int b = 0; b < 6; ++b)
            if (static_cast<uint8_t*>(d.lpSurface)[(height / 2) * d.lPitch + (26 * b + 13) * 4 + 1] > 128) n |= 1 << b;
        surface->Unlock(nullptr);
        return n;
    }

    std::filesystem::path dir;
    IDirectDraw* dd = nullptr;
    IAMMultiMediaStream* stream = nullptr;
    IDirectDrawMediaStream* video = nullptr;
    IDirectDrawSurface* surface = nullptr;
    IDirectDrawStreamSample* sample = nullptr;
    int width = 0, height = 0;
};
