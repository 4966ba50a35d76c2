// The frame's message poll on the real GTK path at a waiting page: the probe runs under an Xvfb of
// its own.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/gtk/ProbeRun.h"

namespace {

using namespace gtkprobe;

TEST(GtkLoopTest, AQuietLoopIsNotTurnedEveryFrameYetInputAndTimeoutsComeOnTime) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("nuvloop" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    const std::string out = RunProbe(NUV_LOOP_PROBE, {}, {}, x.Display(), dir);
    int quiet = -1, move0 = -1, move1 = -1, move2 = -1, timeout = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "quiet %d moves %d %d %d timeout %d", &quiet, &move0, &move1, &move2, &timeout),
              5)
        << out;
    // 200 frames with nothing to do: GLib's sources are prepared a few times (the longest quiet
    // stretch is a quarter of a second), not once a frame.
    EXPECT_LE(quiet, 10);
    // A pointer move reaches the queue within a few frames, not at the next forced turn.
    for (int delay : {move0, move1, move2}) {
        EXPECT_GE(delay, 0);
        EXPECT_LE(delay, 40);
    }
    // A timeout known to the loop runs when it falls due.
    EXPECT_GE(timeout, 80);
    EXPECT_LE(timeout, 130);
    fs::remove_all(dir);
}

}  // namespace
