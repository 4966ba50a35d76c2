// The backlog in the real program: the wheel turned up over the story opens it over the dimmed
// scene with its scroll bar, and Page Down on its newest page closes it onto the screen as it was.
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/e2e/ProgramRun.h"

namespace {

using namespace e2e;

class Backlog : public ProgramRun {
protected:
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static int Pixel(const std::string& bmp, int x, int y, int k) {
        return static_cast<unsigned char>(bmp[54 + (static_cast<size_t>(599 - y) * 800 + x) * 3 + k]);
    }
    static bool SameAt(const std::string& a, const std::string& b, int x, int y) {
        for (int k = 0; k < 3; ++k)
            if (Pixel(a, x, y, k) != Pixel(b, x, y, k)) return false;
        return true;
    }
};

TEST_F(Backlog, TheWheelOpensItAndPageDownClosesIt) {
    // From the title into the story: after its date card the first page is shown (and in the
    // ring) well before 8 s into the story.
    const int t = kStoryStartMs + 3000;
    std::string input = kNewGameInput;
    for (const auto& [ms, line] : std::initializer_list<std::pair<int, const char*>>{
             {0, "move 400 300"}, {5000, "capture before.bmp"}, {5100, "wheel 1 400 300"}, {5600, "capture open.bmp"},
             {5700, "keydown 34"}, {5720, "keyup 34"}, {6200, "capture closed.bmp"}, {6300, "close"}})
        input += std::to_string(t + ms) + " " + line + "\n";
    ASSERT_EQ(Run(input), 0);
    const std::string before = Read("before.bmp"), open = Read("open.bmp"), closed = Read("closed.bmp");
    ASSERT_EQ(before.size(), 54u + 800u * 600u * 3u);
    ASSERT_EQ(open.size(), before.size());
    ASSERT_EQ(closed.size(), before.size());
    // Open: the scene is dimmed towards the window colour and the bar's arrows stand at the right.
    int changed = 0;
    for (int y = 0; y < 600; y += 50)
        for (int x = 0; x < 780; x += 50) changed += !SameAt(before, open, x, y);
    EXPECT_GT(changed, 100);
    EXPECT_FALSE(SameAt(before, open, 790, 10));
    // Closed: the screen as it was (away from the page-wait icon, which goes on turning).
    for (int y = 0; y < 560; y += 40)
        for (int x = 0; x < 800; x += 40) EXPECT_TRUE(SameAt(before, closed, x, y)) << x << "," << y;
}

}  // namespace
