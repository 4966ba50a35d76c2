// MoviePlay through the DirectShow player on a real window and display: the boxes of files that
// are no movies, a movie played to its end or cut short by a click, the display's presenting and
// the mouse moves held back meanwhile, a display change, and the quit question finishing the movie first.
#include <gtest/gtest.h>

#include "engine/window/EventReceiver.h"
#include "platform/Headless.h"
#include "screens/movie/MovieDxShow.h"
#include "tests/game/movie/MovieFixture.h"

namespace {

using movietest::MovieFixture;

class MovieDxShowTest : public MovieFixture {
protected:
    MovieDxShowTest() : MovieFixture(false) {}
    void TearDown() override {
        ReturnDisplayToGdi();
        MovieFixture::TearDown();
    }
    CMovieDxShow* Movie() { return app->GetMovieDxShow(); }
    bool Playing() { return app->GetTaskList()->Contains(Movie()) != 0; }
    void Frame() {
        app->GetTaskList()->Run(0);
        app->GetTaskList()->EndFrame();
    }
    // The blue of the back surface (8888 or 565), where the game's next frame starts.
    int BackBlue(int x, int y) {
        IDirectDrawSurface* back = app->GetDraw()->GetSecondarySurface()->GetSurface();
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        if (!back || back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return -1;
        const uint8_t* row = static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch;
        const int blue = d.ddpfPixelFormat.dwRGBBitCount == 32 ? row[4 * x] : (row[2 * x] & 0x1F) << 3;
        back->Unlock(nullptr);
        return blue;
    }
};

TEST_F(MovieDxShowTest, FilesThatDoNotPlayShowTheirBoxAndNothingWaits) {
    struct Row {
        const char* line;
        const char* text;
        const char* caption;
    } rows[] = {
        {"<MoviePlay missing.mpg>", "ムービーファイルが見当たりません。", "ERROR"},
        {"<MoviePlay broken.mpg>", "ムービー再生で初期化エラーが発生しました。", "ERROR.DxShow"},
    };
    for (const Row& r : rows) {
        const size_t boxes = nuv::headless::MessageBoxes().size();
        Run(r.line);
        ASSERT_EQ(nuv::headless::MessageBoxes().size(), boxes + 1) << r.line;
        EXPECT_EQ(nuv::headless::MessageBoxes().back().text, r.text) << r.line;
        EXPECT_EQ(nuv::headless::MessageBoxes().back().caption, r.caption) << r.line;
        EXPECT_FALSE(main.GetWaitLink()->IsStopped()) << r.line;
        EXPECT_FALSE(Playing()) << r.line;
    }
}

TEST_F(MovieDxShowTest, AMoviePlaysToItsEndWhileTheGameMainWaits) {
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(main.GetWaitLink()->IsStopped());
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 1u);
    EXPECT_EQ(app->CanUseSystemMenu(), 1u);
    EXPECT_EQ(app->GetWindow()->GetIgnoredMessage(), static_cast<UINT>(WM_MOUSEMOVE));
    Frame();
    EXPECT_NEAR(ClientGrey(), 240, 8) << "the first frame on the window";
    nuv::headless::Advance(250);
    Frame();
    EXPECT_NEAR(ClientGrey(), 240 - 16 * 7, 8) << "the frame due at 250 ms";
    nuv::headless::Advance(300);  // past the end
    Frame();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 0u);
    EXPECT_EQ(app->GetWindow()->GetIgnoredMessage(), 0u);
    EXPECT_TRUE(main.GetWaitLink()->IsResume());
}

TEST_F(MovieDxShowTest, AClickSkipsToTheEndAndTheNextFrameFinishes) {
    ShowWindow(app->GetWindow()->GetHandle(), SW_SHOW);  // the screen shows it, as the game's
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    nuv::headless::Advance(250);
    Frame();
    app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(Playing());
    Frame();
    EXPECT_FALSE(Playing());
    // The back surface holds the last frame shown, at the top left, and the black beside it.
    EXPECT_NEAR(BackBlue(80, 60), 240 - 16 * 7, 10);
    EXPECT_LT(BackBlue(400, 300), 10);
    EXPECT_EQ(Movie()->IsSkipRequested(), 0u) << "the skip is not left behind";
    EXPECT_TRUE(main.GetWaitLink()->IsResume());
}

// Counts the mouse moves that reach the receivers.
struct MoveCounter : CEventReceiver {
    int moves = 0;
    LRESULT EventProc(HWND, UINT message, WPARAM, LPARAM) override {
        if (message == WM_MOUSEMOVE) ++moves;
        return 0;
    }
};

TEST_F(MovieDxShowTest, MouseMovesReachNoReceiverUntilTheMovieEnds) {
    MoveCounter counter;
    app->GetWindow()->GetReceiverList()->Add(&counter, CEventReceiver::kKindGame);
    HWND hwnd = app->GetWindow()->GetHandle();
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(counter.moves, 0) << "during the movie";
    app->GetWindow()->GetReceiverList()->Dispatch(hwnd, WM_LBUTTONUP, 0, 0);
    Frame();
    ASSERT_FALSE(Playing());
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(counter.moves, 1) << "after it";
    counter.SetRemoved(1);
    app->GetWindow()->GetReceiverList()->Dispatch(hwnd, WM_NULL, 0, 0);
}

TEST_F(MovieDxShowTest, ADisplayChangeRecreatesTheSampleAndPlaybackGoesOn) {
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    Frame();
    app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    nuv::headless::Advance(250);
    Frame();
    EXPECT_TRUE(Playing());
    EXPECT_NEAR(ClientGrey(), 240 - 16 * 7, 8) << "the frame due at 250 ms, through the new sample";
}

TEST_F(MovieDxShowTest, TheQuitQuestionFinishesTheMovieFirst) {
    Run("<MoviePlay clip.mpg>");
    ASSERT_TRUE(Playing());
    nuv::headless::QueueAnswer(IDCANCEL);
    app->ConfirmQuit();
    Frame();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(app->GetDraw()->IsSkipFlip(), 0u);
    EXPECT_EQ(nuv::headless::MessageBoxes().back().text, "ゲームを終了します、宜しいですか？");
}

}  // namespace
