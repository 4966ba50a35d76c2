// MoviePlay in GDI mode through the MCI player: its boxes (a missing file, a file the device cannot
// read, and the device's refusals), the movie drawn into the window stretched to 800x600 while the
// game main waits, and its end by a click, by Enter and by the device's notification.
#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Mci.h"
#include "screens/movie/MovieMci.h"
#include "tests/game/movie/MovieFixture.h"

namespace {

using movietest::MovieFixture;

class MovieMciTest : public MovieFixture {
protected:
    MovieMciTest() : MovieFixture(true) {}
    CMovieMci* Movie() { return app->GetMovieMci(); }
    bool Playing() { return app->GetTaskList()->Contains(Movie()) != 0; }
    // One turn of the game's loop: messages taken (the device draws then), then the tasks.
    void Frame() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->EndFrame();
    }
};

TEST_F(MovieMciTest, FilesAndDevicesThatDoNotPlayShowTheirBoxAndNothingWaits) {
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
