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
    // Large parts go through memory shared with the server unless it is switched off; the plain
    // put must show the same.
    const struct {
        const char* env;
        int shared;
    } cases[] = {{"NUV_NO_XSHM=0", 3}, {"NUV_NO_XSHM=1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Xvfb x;
        ASSERT_FALSE(x.Display().empty());
        const std::string out = RunProbe(NUV_PRESENT_PROBE, {}, {c.env}, x.Display(), dir);
        unsigned now = 0, edge = 0, beside = 0, after = 0, outside = 0, large = 0, below = 0, again = 0, later = 0,
                 above = 0;
        int paints = -1, smallShared = -1, shared = -1;
        ASSERT_EQ(std::sscanf(out.c_str(),
                              "now %X edge %X beside %X after %X outside %X large %X below %X again %X later %X "
                              "above %X paints %d shared %d %d",
                              &now, &edge, &beside, &after, &outside, &large, &below, &again, &later, &above, &paints,
                              &smallShared, &shared),
                  13)
            << out;
        // On screen when the present returns, so the frame that presents pays for it ...
        EXPECT_EQ(now, 0xC0FFEEu);
        EXPECT_EQ(edge, 0xC0FFEEu);
        // ... only inside its rectangle, also once the main loop has run ...
        EXPECT_EQ(beside, 0x204080u);
        EXPECT_EQ(after, 0xC0FFEEu);
        EXPECT_EQ(outside, 0x204080u);
        // ... large parts likewise, one right after another too ...
        EXPECT_EQ(large, 0x336699u);
        EXPECT_EQ(below, 0x204080u);
        EXPECT_EQ(again, 0x996633u);
        EXPECT_EQ(later, 0x123456u);
        EXPECT_EQ(above, 0x996633u);
        // ... and GTK's frame clock (a round trip to the server each time without a window
        // manager) never ran for them.
        EXPECT_EQ(paints, 0);
        // Small parts never go through shared memory: there it costs more than it saves.
        EXPECT_EQ(smallShared, 0);
        EXPECT_EQ(shared, c.shared);
    }
    fs::remove_all(dir);
}

// The emulated full screen, scaled. Without a window manager nobody answers the full-screen
// request: the program must cover the screen itself, or a player sees black. The present goes
// straight to the server there too, and shows what GTK's own drawing shows, pixel for pixel.
TEST(GtkPresentTest, TheEmulatedFullScreenCoversTheScreenAndPresentsAsGtkDraws) {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("nuvfull" + std::to_string(getpid()));
    for (const char* env : {"NUV_NO_XSHM=0", "NUV_NO_XSHM=1"}) {
        SCOPED_TRACE(env);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Xvfb x;
        ASSERT_FALSE(x.Display().empty());
        const std::string out = RunProbe(NUV_PRESENT_PROBE, {"full"}, {env}, x.Display(), dir);
        unsigned corner = 0, centre = 0, far = 0;
        long differ = -1;
        int paints = -1, drawn = -1, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "full %X %X %X differ %ld paints %d drawn %d back %dx%d", &corner, &centre,
                              &far, &differ, &paints, &drawn, &width, &height),
                  8)
            << out;
        // The 4:3 mode fills the 4:3 screen.
        EXPECT_EQ(corner, 0x336699u);
        EXPECT_EQ(centre, 0x336699u);
        EXPECT_EQ(far, 0x336699u);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(paints, 0);
        EXPECT_GT(drawn, 0);  // GTK did draw the second screen
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
    }
    fs::remove_all(dir);
}

}  // namespace
