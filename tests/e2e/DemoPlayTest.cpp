// Plays the whole demo story in the real program, headless, with a click every two seconds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "tests/e2e/ProgramRun.h"

namespace {

using namespace e2e;

class DemoPlay : public ProgramRun {
protected:
    // From the title into the story, then a click every two seconds, longer than the story's timed
    // waits and its transitions but the two scrolls (which a click cuts short), at a point on the
    // first choice; before every click a frame is captured, so that every page shows in one whether
    // it takes one click or two. The story's end returns to the title; the close at the end asks the
    // quit question, which is answered OK.
    void SetUp() override {
        ProgramRun::SetUp();
        std::string input = std::string("box ok\n") + kNewGameInput + std::to_string(kStoryStartMs) + " move 150 452\n";
        for (int i = 0; i < kClicks; ++i) {
            const int t = kStoryStartMs + 2000 * (i + 1);
            input += std::to_string(t - 100) + " capture f" + std::to_string(i) + ".bmp\n";
            // The parameter screen takes only a click on one of its buttons: the first command.
            const std::string at = i == kCommandClick ? " 519 168\n" : " 150 452\n";
            if (i == kCommandClick) input += std::to_string(t - 50) + " move" + at;
            input += std::to_string(t) + " ldown" + at + std::to_string(t + 20) + " lup" + at;
            // The results blink for 1.5 s after the click that follows the choice's page.
            if (i == kCommandClick + 1) input += std::to_string(t + 1000) + " capture results.bmp\n";
        }
        input += std::to_string(kStoryStartMs + 2000 * kClicks + 1000) + " close\n";
        // A sanitised play-through beside the other tests takes up to about 100 s.
        status = Run(input, {"NUV_FRAME_STATS=" + (dir / "frames.txt").string()}, 180);
    }
    // The frames captured before the program ended.
    std::vector<std::string> Frames() {
        std::vector<std::string> frames;
        for (int i = 0; fs::exists(dir / ("f" + std::to_string(i) + ".bmp")); ++i) frames.push_back(ReadFile("f" + std::to_string(i) + ".bmp"));
        return frames;
    }
    // The frames of the story: those before the title came back.
    std::vector<std::string> StoryFrames() {
        std::vector<std::string> frames = Frames();
        for (size_t i = 0; i < frames.size(); ++i)
            if (ShowsPicture(frames[i], "title_05.bmp")) {
                frames.resize(i);
                break;
            }
        return frames;
    }
    static int Pixel(const std::string& bmp, int x, int y, int k) { return FramePixel(bmp, x, y, k); }

    // About 60 clicks play the story; the rest stay on the title and close well inside its idle
    // limit (109 s), so that the opening does not come back. Each click costs a sanitised run
    // about half a second.
    static constexpr int kClicks = 76;
    // The click that the workshop's parameter screen waits for (the story's pages before it take
    // the clicks before).
    static constexpr int kCommandClick = 29;
    int status = -99;
};

TEST_F(DemoPlay, TheStoryRunsToItsEndAndReturnsToTheTitle) {
    EXPECT_EQ(status, 0);
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << "no error, only the quit question at the close";
    EXPECT_EQ(boxes[0].text, U8(u8"ゲームを終了します、宜しいですか？"));
    EXPECT_FALSE(fs::exists(dir / "errorlog.txt"));
    const std::vector<std::string> frames = Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(StoryFrames().size(), frames.size()) << "the story ended before the last click";
    EXPECT_TRUE(ShowsPicture(frames.back(), "title_05.bmp"));
}

TEST_F(DemoPlay, TheScenesComeInTheStorysOrderThroughTheSecondScript) {
    ASSERT_EQ(status, 0);
    // Each scene is told by three points that no person, window or chip covers, read from the
    // demo's own pictures.
    struct Point {
        int x, y;
    };
    const Point points[] = {{20, 20}, {780, 20}, {790, 196}};
    const char* scenes[] = {"bg_dusk.bmp", "bg_street.bmp", "bg_workshop.bmp", "bg_hill.bmp", "bg_hill_lit.bmp"};
    CArchive pict;
    pict.SetKey(kArchiveIndexKey);
    ASSERT_EQ(pict.Open((dir / "install/Pict.arc").c_str()), 1u);
    std::vector<std::vector<int>> expected;
    for (const char* scene : scenes) {
        CDIB dib;
        ASSERT_EQ(dib.Read(scene, &pict), CDIB::kRead) << scene;
        std::vector<int> bgr;
        for (const Point& p : points)
            for (int k = 0; k < 3; ++k) bgr.push_back(dib.GetPixelPtr(p.x, p.y)[k]);
        expected.push_back(bgr);
    }
    auto shows = [&](const std::string& bmp, size_t scene) {
        for (size_t p = 0; p < std::size(points); ++p)
            for (int k = 0; k < 3; ++k)
                if (std::abs(Pixel(bmp, points[p].x, points[p].y, k) - expected[scene][p * 3 + k]) > 2) return false;
        return true;
    };
    const std::vector<std::string> frames = StoryFrames();
    ASSERT_FALSE(frames.empty());
    // The scenes come in the story's order: the workshop is lamp.txt, the hill comes after its Return.
    std::vector<int> first(std::size(scenes), -1);
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].size(), 54u + 800u * 600u * 3u) << i;
        for (size_t s = 0; s < std::size(scenes); ++s)
            if (first[s] < 0 && shows(frames[i], s)) first[s] = static_cast<int>(i);
    }
    for (size_t s = 0; s < std::size(scenes); ++s) {
        EXPECT_GE(first[s], 0) << scenes[s] << " never shown";
        if (s > 0) {
            EXPECT_GT(first[s], first[s - 1]) << scenes[s];
        }
    }
    // The story's last frame is the lit lighthouse with nobody in front of it.
    const std::string& last = frames.back();
    EXPECT_TRUE(shows(last, 4));
    CDIB lit;
    ASSERT_EQ(lit.Read("bg_hill_lit.bmp", &pict), CDIB::kRead);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Pixel(last, 612, 178, k), lit.GetPixelPtr(612, 178)[k]);
}

TEST_F(DemoPlay, TheHoveredChoiceIsHighlightedAndTheFirstChoicesRouteIsKept) {
    ASSERT_EQ(status, 0);
    // The highlight bar (white at half alpha, 680 x 28) lies over the first choice's line, right
    // of its text; elsewhere the window's half-dark background darkens the scene there.
    bool highlighted = false;
    for (const std::string& f : StoryFrames())
        if (Pixel(f, 650, 445, 0) > 120 && Pixel(f, 650, 445, 1) > 120 && Pixel(f, 650, 445, 2) > 120) highlighted = true;
    EXPECT_TRUE(highlighted);
    // The system-wide variables at exit: g_clear_flg (index 0) set at the end, G_ROUTE (index 4)
    // from the route the choice took (1, the alley).
    const std::string system = ReadFile("install/sys/system.dat");
    ASSERT_EQ(system.size(), 26972u);
    int32_t cleared = 0, route = 0;
    std::memcpy(&cleared, system.data() + 18964, 4);
    std::memcpy(&route, system.data() + 18964 + 4 * 4, 4);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(route, 1);
}

TEST_F(DemoPlay, TheParameterScreenOffersItsCommandsAndShowsTheResults) {
    ASSERT_EQ(status, 0);
    const std::vector<std::string> frames = Frames();
    ASSERT_GT(frames.size(), static_cast<size_t>(kCommandClick + 3));
    // The end button's plate (lit, drawn by the demo builder) and the command panel's dark ground
    // beside an unavailable command, both times; the first command's lit plate only for the choice.
    auto plate = [&](const std::string& f, int x, int y) { return Pixel(f, x, y, 2) > 200 && Pixel(f, x, y, 1) > 180; };
    const std::string& choosing = frames[kCommandClick];
    const std::string results = ReadFile("results.bmp");
    ASSERT_EQ(results.size(), 54u + 800u * 600u * 3u);
    for (const std::string* f : {&choosing, &results}) {
        EXPECT_TRUE(plate(*f, 450, 378));
        EXPECT_TRUE(plate(*f, 477, 168));
    }
    EXPECT_FALSE(plate(frames[kCommandClick - 1], 450, 378)) << "not before the screen";
    EXPECT_FALSE(plate(frames[kCommandClick + 3], 450, 378)) << "the story goes on after the results";
}

TEST_F(DemoPlay, TheFramesOfATransitionStayWithinTheirBudget) {
    ASSERT_EQ(status, 0);
    // "all frames N p50 X us ..." then "effect frames N p50 X us ...".
    std::istringstream report(ReadFile("frames.txt"));
    std::string line;
    long long effectFrames = -1, p50 = -1;
    while (std::getline(report, line)) {
        std::cout << line << "\n";
        if (line.rfind("effect", 0) == 0) std::sscanf(line.c_str(), "effect frames %lld p50 %lld", &effectFrames, &p50);
    }
    EXPECT_GT(effectFrames, 30) << "the story's transitions drew frames";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // 30 frames a second leave 33 ms; a transition frame must take well under that.
    EXPECT_LT(p50, 8000);
#endif
}

}  // namespace
