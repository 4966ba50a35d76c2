// The frame's present on the real GTK path: the probe runs under an Xvfb of its own.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/gtk/ProbeRun.h"

namespace {

using namespace gtkprobe;

TEST(GtkPresentTest, APresentShowsItsRectangleAtOnceAndNothingElseWithoutGtksFrameCycle) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("nuvpresent" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    const std::string out = RunProbe(NUV_PRESENT_PROBE, {}, {}, x.Display(), dir);
    unsigned now = 0, edge = 0, beside = 0, after = 0, outside = 0;
    int paints = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "now %X edge %X beside %X after %X outside %X paints %d", &now, &edge, &beside,
                          &after, &outside, &paints),
              6)
        << out;
    // On screen when the present returns, so the frame that presents pays for it ...
    EXPECT_EQ(now, 0xC0FFEEu);
    EXPECT_EQ(edge, 0xC0FFEEu);
    // ... only inside its rectangle, also once the main loop has run ...
    EXPECT_EQ(beside, 0x204080u);
    EXPECT_EQ(after, 0xC0FFEEu);
    EXPECT_EQ(outside, 0x204080u);
    // ... and GTK's frame clock (a round trip to the server each time without a window manager)
    // never ran for it.
    EXPECT_EQ(paints, 0);
    fs::remove_all(dir);
}

}  // namespace
