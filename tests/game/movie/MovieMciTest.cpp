// MoviePlay in GDI mode through the MCI player: its boxes (a missing file, a file the device cannot
// read, and the device's refusals), the movie drawn into the window stretched to 800x600 while the
// game main waits, and its end by a click, by Enter and by the device's notification.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/NUVApp.h"
#include "engine/display/DirectDrawManager.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Mci.h"
#include "platform/Window.h"
#include "screens/movie/MovieMci.h"
#include "tests/game/scene/ExecFixture.h"
#include "tools/moviewriter/MovieWriter.h"

namespace {

namespace fs = std::filesystem;

class MovieMciTest : public exectest::ExecTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuvmoviemci" + std::to_string(getpid()));
        fs::create_directories(dir / "Movie");
        saved = fs::current_path();
        fs::current_path(dir);  // the install folder is the current one
        ExecTest::SetUp();
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, 1), 1u);
        ASSERT_EQ(GetDirectDrawManager()->GetPixelFormat(), 0u);
        moviewriter::MovieSpec movie;
        movie.frames = 15;  // half a second, each frame one grey level darker
        std::string error;
        ASSERT_TRUE(moviewriter::WriteMovie((dir / "Movie" / "clip.mpg").string(), movie,
                                            [](int i, uint8_t* rgb, int stride) {
                                                for (int y = 0; y < 120; ++y)
                                                    for (int x = 0; x < 160 * 3; ++x) rgb[y * stride + x] = static_cast<uint8_t>(240 - 16 * i);
                                            },
                                            &error))
            << error;
    }
    void TearDown() override {
        ExecTest::TearDown();
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    CMovieMci* Movie() { return app->GetMovieMci(); }
    bool Playing() { return app->GetTaskList()->Contains(Movie()) != 0; }
    // One turn of the game's loop: messages taken (the device draws then), then the tasks.
    void Frame() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->EndFrame();
    }
    int ClientGrey(int x, int y) {
        nuv::WindowImage image{};
        if (!nuv::LockWindowImage(app->GetWindow()->GetHandle(), &image)) return -1;
        return static_cast<int>(image.pixels[y * image.stride + x] & 0xFF);
    }

    fs::path dir, saved;
};

TEST_F(MovieMciTest, FilesAndDevicesThatDoNotPlayShowTheirBoxAndNothingWaits) {
    std::FILE* f = std::fopen((dir / "Movie" / "broken.mpg").c_str(), "wb");
    for (int i = 0; i < 4000; ++i) std::fputc(i * 31, f);
    std::fclose(f);
    constexpr char kInit[] = "ムービー再生で初期化エラーが発生しました。";
    struct Row {
        const char* file;
        int fault;  // a nuv::headless::MciFault, or -1
        const char* text;
        const char* caption;
    } rows[] = {
        {"missing.mpg", -1, "ムービーファイルが見当たりません。", "ERROR.Mci"},
        {"broken.mpg", -1, kInit, "ERROR.Mci.0x00"},
        {"clip.mpg", static_cast<int>(nuv::headless::MciFault::Open), kInit, "ERROR.Mci.0x00"},
        {"clip.mpg", static_cast<int>(nuv::headless::MciFault::TimeFormat), kInit, "ERROR.Mci.0x01"},
        {"clip.mpg", static_cast<int>(nuv::headless::MciFault::NoDevice), kInit, "ERROR.Mci.0x02"},
        {"clip.mpg", static_cast<int>(nuv::headless::MciFault::Play), kInit, "ERROR.Mci.0x03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        if (r.fault >= 0) nuv::headless::FailMci(static_cast<nuv::headless::MciFault>(r.fault), 1);
        const size_t boxes = nuv::headless::MessageBoxes().size();
        Run(std::string("<MoviePlay ") + r.file + ">");
        ASSERT_EQ(nuv::headless::MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(nuv::headless::MessageBoxes().back().text, r.text);
        EXPECT_EQ(nuv::headless::MessageBoxes().back().caption, r.caption);
        EXPECT_FALSE(main.GetWaitLink()->IsStopped());
        EXPECT_FALSE(Playing());
        EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 0u);
    }
    // A refused play closed its device: the next movie plays.
    Run("<MoviePlay clip.mpg>");
    EXPECT_TRUE(Playing());
}

TEST_F(MovieMciTest, TheMovieIsDrawnStretchedAndTheNotificationEndsIt) {
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(main.GetWaitLink()->IsStopped());
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 1u);
    EXPECT_EQ(app->CanUseSystemMenu(), 1u);
    Frame();
    // 160x120 stretched over the whole 800x600 client.
    EXPECT_NEAR(ClientGrey(10, 10), 240, 8);
    EXPECT_NEAR(ClientGrey(790, 590), 240, 8);
    nuv::headless::Advance(250);
    Frame();
    EXPECT_NEAR(ClientGrey(400, 300), 240 - 16 * 7, 8) << "the frame due at 250 ms";
    EXPECT_TRUE(Playing());
    nuv::headless::Advance(300);  // past the end: the device posts its notification
    Frame();
    Frame();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Movie()->GetDeviceId(), 0u) << "the device is closed";
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 0u);
    EXPECT_TRUE(main.GetWaitLink()->IsResume());
}

TEST_F(MovieMciTest, AClickOrEnterEndsTheMovieAtTheNextFrame) {
    struct Row {
        UINT message;
        WPARAM wParam;
    } rows[] = {{WM_LBUTTONUP, 0}, {WM_KEYUP, VK_RETURN}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Run("<MoviePlay clip.mpg>");
        ASSERT_TRUE(Playing());
        Frame();
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_KEYUP, VK_SPACE, 0);  // not a skip key
        Frame();
        EXPECT_TRUE(Playing());
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, r.message, r.wParam, 0);
        EXPECT_TRUE(Playing());
        Frame();
        EXPECT_FALSE(Playing());
        EXPECT_EQ(Movie()->GetDeviceId(), 0u);
        EXPECT_TRUE(main.GetWaitLink()->IsResume());
        main.GetWaitLink()->SetResume(0);
    }
}

TEST_F(MovieMciTest, TheQuitQuestionEndsTheMovieFirst) {
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    nuv::headless::QueueAnswer(IDCANCEL);
    app->ConfirmQuit();
    Frame();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Movie()->GetDeviceId(), 0u) << "nothing goes on drawing over the game";
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 0u);
    EXPECT_EQ(nuv::headless::MessageBoxes().back().text, "ゲームを終了します、宜しいですか？");
}

}  // namespace
