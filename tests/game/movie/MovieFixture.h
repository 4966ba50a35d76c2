// A story on a real window and display, in the DirectDraw display or in GDI mode, with the install
// folder holding Movie\clip.mpg (160x120, half a second, each frame one grey level darker) and a
// Movie\broken.mpg that no player reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/NUVApp.h"
#include "engine/display/DirectDrawManager.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "tests/game/scene/ExecFixture.h"
#include "tools/moviewriter/MovieWriter.h"

namespace movietest {

namespace fs = std::filesystem;

class MovieFixture : public exectest::ExecTest {
protected:
    explicit MovieFixture(bool gdiMode) : gdi(gdiMode) {}

    void SetUp() override {
        dir = fs::temp_directory_path() / ((gdi ? "nuvmoviemci" : "nuvmovieplay") + std::to_string(getpid()));
        fs::create_directories(dir / "Movie");
        saved = fs::current_path();
        fs::current_path(dir);  // the install folder is the current one
        ExecTest::SetUp();
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, gdi ? 1 : 0), 1u);
        ASSERT_EQ(GetDirectDrawManager()->GetPixelFormat() == 0u, gdi);
        moviewriter::MovieSpec movie;
        movie.frames = 15;
        std::string error;
        ASSERT_TRUE(moviewriter::WriteMovie((dir / "Movie" / "clip.mpg").string(), movie,
                                            [](int i, uint8_t* rgb, int stride) {
                                                for (int y = 0; y < 120; ++y)
                                                    for (int x = 0; x < 160 * 3; ++x) rgb[y * stride + x] = static_cast<uint8_t>(240 - 16 * i);
                                            },
                                            &error))
            << error;
        std::FILE* f = std::fopen((dir / "Movie" / "broken.mpg").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 4000; ++i) std::fputc(i * 31, f);
        std::fclose(f);
    }
    void TearDown() override {
        ExecTest::TearDown();
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    // The grey of the window's client (the DirectDraw player draws the frame at the top left).
    int ClientGrey(int x = 80, int y = 60) {
        nuv::WindowImage image{};
        if (!nuv::LockWindowImage(app->GetWindow()->GetHandle(), &image)) return -1;
        return static_cast<int>(image.pixels[y * image.stride + x] & 0xFF);
    }

    const bool gdi;
    fs::path dir, saved;
};

}  // namespace movietest
