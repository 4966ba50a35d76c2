// Saving to slot 1 after some pages, playing on and loading it again, in the real program.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/ProgramRun.h"

namespace {

using namespace e2e;

class SaveLoad : public ProgramRun {
protected:
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // How many pixels of the lower message window's text (x 40 to 560, y 430 to 500) two
    // 800x600 captures differ in.
    static int Differing(const std::string& a, const std::string& b) {
        if (a.size() != b.size() || a.size() < 54 + 800 * 600 * 3) return -1;
        int n = 0;
        for (int y = 430; y < 500; ++y)
            for (int x = 40; x < 560; ++x) {
                const size_t at = 54 + (static_cast<size_t>(599 - y) * 800 + static_cast<size_t>(x)) * 3;
                n += a.compare(at, 3, b, at, 3) != 0;
            }
        return n;
    }
};

TEST_F(SaveLoad, ALoadBringsBackThePageThatWasSaved) {
    // From the title into the story; times below count from the end of its date card.
    const int start = kStoryStartMs + 2700;
    auto at = [&](int ms) { return std::to_string(start + ms); };
    std::string input = std::string(kNewGameInput) + at(100) + " move 150 452\n";
    int t = 0;
    for (int i = 0; i < 6; ++i) {
        t = 2000 * (i + 1);
        input += at(t) + " ldown 150 452\n" + at(t + 20) + " lup 150 452\n";
    }
    // Save: S opens the dialog in save mode; row 1, 適用, yes, 戻る.
    input += at(14000) + " capture saved.bmp\n" + at(14100) + " keydown 83\n" + at(14120) + " keyup 83\n";
    input += "dialog 114 select 1065 0\ndialog 114 click 1068\nbox ok\ndialog 114 click 1071\n";
    for (int i = 0; i < 4; ++i) {
        t = 16000 + 2000 * i;
        input += at(t) + " ldown 150 452\n" + at(t + 20) + " lup 150 452\n";
    }
    // Load: L opens it in load mode; row 1, ロード, yes: the dialog closes by itself.
    input += at(24000) + " capture later.bmp\n" + at(24100) + " keydown 76\n" + at(24120) + " keyup 76\n";
    input += "dialog 114 select 1065 0\ndialog 114 click 1067\nbox ok\n";
    input += at(27000) + " capture loaded.bmp\n" + at(27500) + " close\nbox ok\n";
    EXPECT_EQ(Run(input, {"NUV_LOCAL_TIME=2026-12-19 11:00"}, 60), 0);

    const fs::path file = fs::exists(dir / "save" / "File1.sav") ? dir / "save" / "File1.sav" : dir / "install" / "save" / "File1.sav";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 122548u);
    std::ifstream record(dir / "record.txt");
    std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("dialog\t114\t" + U8(u8"セーブするファイルを選択して下さい") + "\t0"), std::string::npos) << text;
    EXPECT_NE(text.find("dialog\t114\t" + U8(u8"ロードするファイルを選択して下さい") + "\t1"), std::string::npos) << text;
    const std::string saved = Read(dir / "saved.bmp"), later = Read(dir / "later.bmp"), loaded = Read(dir / "loaded.bmp");
    ASSERT_FALSE(saved.empty());
    ASSERT_FALSE(loaded.empty());
    // Playing on showed other pages; the load brought the saved page back (petals may cross it).
    EXPECT_GT(Differing(saved, later), 2000);
    EXPECT_LT(Differing(saved, loaded), 600) << Differing(later, loaded);
}

TEST_F(SaveLoad, TheTitlesLoadButtonStartsTheStoryFromASave) {
    // First run: six pages, save to slot 1, one page more, quit.
    const int start = kStoryStartMs + 2700;
    auto at = [&](int ms) { return std::to_string(start + ms); };
    std::string input = std::string(kNewGameInput) + at(100) + " move 150 452\n";
    for (int i = 0; i < 6; ++i) {
        const int t = 2000 * (i + 1);
        input += at(t) + " ldown 150 452\n" + at(t + 20) + " lup 150 452\n";
    }
    input += at(14000) + " capture saved.bmp\n" + at(14100) + " keydown 83\n" + at(14120) + " keyup 83\n";
    input += "dialog 114 select 1065 0\ndialog 114 click 1068\nbox ok\ndialog 114 click 1071\n";
    input += at(16000) + " ldown 150 452\n" + at(16020) + " lup 150 452\n";
    input += at(18000) + " capture next.bmp\n" + at(18500) + " close\nbox ok\n";
    ASSERT_EQ(Run(input, {"NUV_LOCAL_TIME=2026-12-19 11:00"}, 60), 0);
    const std::string saved = ReadFile("saved.bmp"), next = ReadFile("next.bmp");
    ASSERT_GT(Differing(saved, next), 2000);

    // Second run: past the opening, the title's load button; row 1, ロード, yes. The title fades
    // into the saved page, and a click goes on to the page after it.
    input = "300 ldown 400 300\n320 lup 400 300\n1400 capture title.bmp\n1500 move 340 497\n"
            "1600 ldown 340 497\n1620 lup 340 497\n"
            "dialog 114 select 1065 0\ndialog 114 click 1067\nbox ok\n"
            "5000 move 150 452\n5000 capture loaded.bmp\n5100 ldown 150 452\n5120 lup 150 452\n"
            "7100 capture loaded-next.bmp\n7500 close\nbox ok\n";
    ASSERT_EQ(Run(input, {"NUV_LOCAL_TIME=2026-12-19 12:00"}, 60), 0);
    std::ifstream record(dir / "record.txt");
    std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("dialog\t114\t" + U8(u8"ロードするファイルを選択して下さい") + "\t1"), std::string::npos) << text;
    const std::string title = ReadFile("title.bmp"), loaded = ReadFile("loaded.bmp");
    EXPECT_TRUE(ShowsPicture(title, "title_05.bmp"));
    EXPECT_GT(Differing(saved, title), 2000);
    EXPECT_LT(Differing(saved, loaded), 600) << Differing(title, loaded);
    EXPECT_LT(Differing(next, ReadFile("loaded-next.bmp")), 600);
}

}  // namespace
