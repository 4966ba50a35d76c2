// The extras in the real program: a player who has cleared the story walks from the title into
// the extras menu, into each gallery and back; and a missing gallery table ends the start.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "tests/e2e/ProgramRun.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

using namespace e2e;

TEST_F(ProgramRun, AClearedGameWalksFromTheTitleThroughTheExtrasAndEachGalleryBack) {
    // A first run writes the system data; the story's end sets the clear flag (index 0) in it.
    ASSERT_EQ(Run("100 close\nbox ok\n"), 0);
    std::string system = ReadFile("install/sys/system.dat");
    ASSERT_EQ(system.size(), 26972u);
    const int32_t cleared = 1;
    std::memcpy(system.data() + 18964, &cleared, 4);
    std::ofstream(dir / "install/sys/system.dat", std::ios::binary) << system;

    // Each gallery button, then the gallery's way back to the extras menu; the menu's own close
    // button ends on the title. The pointer rests off every button before each capture.
    std::string input = "box ok\n300 ldown 400 300\n320 lup 400 300\n1500 move 498 495\n1600 ldown 498 495\n1620 lup 498 495\n";
    auto at = [&input](int t, const std::string& what) { input += std::to_string(t) + " " + what + "\n"; };
    auto click = [&](int t, int x, int y) {
        const std::string p = " " + std::to_string(x) + " " + std::to_string(y);
        at(t, "move" + p);
        at(t + 20, "ldown" + p);
        at(t + 40, "lup" + p);
    };
    at(2400, "move 10 590");
    at(2500, "capture menu.bmp");
    const struct {
        const char* frame;
        int y;
    } galleries[] = {{"cg.bmp", 230}, {"scene.bmp", 330}, {"bgm.bmp", 430}};
    int t = 2600;
    for (const auto& g : galleries) {
        click(t, 400, g.y);
        at(t + 800, "move 10 590");
        at(t + 900, std::string("capture ") + g.frame);
        click(t + 1000, 700, 85);
        at(t + 1800, "move 10 590");
        at(t + 1900, std::string("capture back_") + g.frame);
        t += 2000;
    }
    click(t, 700, 28);
    at(t + 900, "move 10 590");
    at(t + 1000, "capture title.bmp");
    at(t + 1100, "close");
    ASSERT_EQ(Run(input), 0);
    EXPECT_TRUE(ShowsPicture(ReadFile("menu.bmp"), "addmode_01.bmp"));
    EXPECT_TRUE(ShowsPicture(ReadFile("cg.bmp"), "cgmode_p1.bmp"));
    EXPECT_TRUE(ShowsPicture(ReadFile("scene.bmp"), "kaiso_p1.bmp"));
    EXPECT_TRUE(ShowsPicture(ReadFile("bgm.bmp"), "bgm_mode.bmp"));
    for (const char* back : {"back_cg.bmp", "back_scene.bmp", "back_bgm.bmp"})
        EXPECT_TRUE(ShowsPicture(ReadFile(back), "addmode_01.bmp")) << back;
    EXPECT_TRUE(ShowsPicture(ReadFile("title.bmp"), "title_05.bmp"));
}

TEST_F(ProgramRun, ASceneReplayPlaysInTheStoryAndComesBackToTheSceneGallery) {
    ASSERT_EQ(Run("100 close\nbox ok\n"), 0);
    std::string system = ReadFile("install/sys/system.dat");
    ASSERT_EQ(system.size(), 26972u);
    // The clear flag (index 0) shows the extras; G_CLEARED (index 6) unlocks the workshop's scene.
    const int32_t one = 1;
    std::memcpy(system.data() + 18964, &one, 4);
    std::memcpy(system.data() + 18964 + 6 * 4, &one, 4);
    std::ofstream(dir / "install/sys/system.dat", std::ios::binary) << system;
    // Title, extras, the scene gallery, its first slot; the replay's two pages are clicked on, its
    // "#" brings the gallery back.
    const std::string input =
        "box ok\n300 ldown 400 300\n320 lup 400 300\n1500 move 498 495\n1600 ldown 498 495\n1620 lup 498 495\n"
        "2600 move 400 330\n2620 ldown 400 330\n2640 lup 400 330\n3600 move 100 240\n3620 ldown 100 240\n"
        "3640 lup 100 240\n6400 capture replay.bmp\n6500 ldown 100 240\n6520 lup 100 240\n8500 ldown 100 240\n"
        "8520 lup 100 240\n11000 move 10 590\n11500 capture gallery.bmp\n11600 close\n";
    ASSERT_EQ(Run(input), 0);
    EXPECT_TRUE(ShowsPicture(ReadFile("replay.bmp"), "bg_workshop.bmp"));
    EXPECT_TRUE(ShowsPicture(ReadFile("gallery.bmp"), "kaiso_p1.bmp"));
}

TEST_F(ProgramRun, AMissingGalleryTableEndsTheStartWithItsMessage) {
    // The demo's script archive again, without the scene table.
    CArchive demo;
    demo.SetKey(kArchiveIndexKey);
    ASSERT_EQ(demo.Open((dir / "install/Script.arc").c_str()), 1u);
    arcpack::ArchiveWriter writer(true);
    std::string error;
    for (const auto& [name, entry] : demo.GetIndex()) {
        if (name == "extra_mem.csv") continue;
        uint32_t size = 0;
        ASSERT_EQ(demo.GetFileSize(name.c_str(), &size), 1u);
        std::vector<uint8_t> bytes(size);
        ASSERT_EQ(demo.ReadFile(name.c_str(), bytes.data()), 1u);
        ASSERT_TRUE(writer.Add(name, bytes, &error)) << error;
    }
    ASSERT_TRUE(writer.WriteTo((dir / "install/Script.arc").string(), &error)) << error;
    EXPECT_EQ(Run("100 close\n", {}, 10), 0);
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U8(u8"extra_mem.csvのサイズ取得が出来ませんでした。"));
    EXPECT_EQ(boxes[0].caption, "ERROR");
}

}  // namespace
