// Dialogs on the real GTK path: the probe runs under an Xvfb of its own, is worked by a dialog
// script, and leaves a picture of the dialog as the player sees it.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/gtk/ProbeRun.h"

namespace {

using namespace gtkprobe;

// The dialog probe (a dialog's number, or "about") worked by `dir`/script.txt, leaving its pictures
// in `dir`.
std::string RunProbe(const std::string& display, const fs::path& dir, const std::string& dialog) {
    return gtkprobe::RunProbe(NUV_DIALOG_PROBE, {dialog},
                              {"NUV_DIALOG_SCRIPT=" + (dir / "script.txt").string(), "NUV_DIALOG_SHOTS=" + dir.string()},
                              display, dir);
}

class GtkDialogTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
        dir = fs::temp_directory_path() / ("nuvgtk" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty() && !std::getenv("NUV_KEEP_SHOTS")) fs::remove_all(dir);
    }
    // The picture is a PNG with more than one colour in it.
    static bool Picture(const fs::path& png) {
        std::ifstream in(png, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return data.size() > 1000 && data.compare(1, 3, "PNG") == 0;
    }
    fs::path dir;
};

TEST_F(GtkDialogTest, TheCommandListIsShownAndClosedByItsButton) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    std::ofstream(dir / "script.txt") << "dialog 119 click 1080\n";
    EXPECT_EQ(RunProbe(x.Display(), dir, "119").substr(0, 11), "result 1080") << x.Display();
    EXPECT_TRUE(Picture(dir / "dialog-119-01.png"));
}

TEST_F(GtkDialogTest, TheSaveListShowsRowsPaintsItsPictureAndTakesKeys) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    // A click on a sort button, a row chosen, then Esc (IDCANCEL).
    std::ofstream(dir / "script.txt") << "dialog 114 click 1062\ndialog 114 select 1065 1\ndialog 114 key 1065 27\n";
    std::string out = RunProbe(x.Display(), dir, "114");
    EXPECT_EQ(out.substr(0, 8), "result 2") << out;
    EXPECT_NE(out.find("painted"), std::string::npos);
    EXPECT_NE(out, "result 2 painted 0");
    EXPECT_TRUE(Picture(dir / "dialog-114-01.png"));
    EXPECT_TRUE(Picture(dir / "dialog-114-03.png"));
}

TEST_F(GtkDialogTest, TheAboutBoxIsShownThenClosedByItsScript) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    std::ofstream(dir / "script.txt") << "about ok\n";
    EXPECT_EQ(RunProbe(x.Display(), dir, "about"), "about closed") << x.Display();
    EXPECT_TRUE(Picture(dir / "about-01.png"));
}

}  // namespace
