// Runs the real program headless on a copy of the demo data, with scripted input.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/SystemData.h"
#include "platform/Files.h"
#include "platform/Kernel.h"
#include "tests/e2e/ProgramRun.h"

namespace {

using namespace e2e;

TEST_F(ProgramRun, TheQuitQuestionCancelledKeepsTheGameThenOkEndsIt) {
    EXPECT_EQ(Run("box cancel\n100 move 400 300\n200 close\n300 menu 40047\n"), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& b : boxes) {
        EXPECT_EQ(b.caption, "Velmora");
        EXPECT_EQ(b.text, U8(u8"ゲームを終了します、宜しいですか？"));
        EXPECT_EQ(b.type, "0x41");
    }
    EXPECT_EQ(boxes[0].answer, 2);  // IDCANCEL
    EXPECT_EQ(boxes[1].answer, 1);  // IDOK
    // The settings file is made when it is missing, with its one key.
    std::ifstream ini(dir / "install/sys/setting.ini", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "ムービーの読み飛ばし=OFF\r\n");  // Shift-JIS, as the literal is compiled
    EXPECT_FALSE(fs::exists(dir / "errorlog.txt"));
}

TEST_F(ProgramRun, EveryMissingInstallValueEndsTheStartWithTheNotInstalledMessage) {
    auto full = values;
    for (size_t i = 0; i < full.size(); ++i) {
        values = full;
        values[i].second.clear();
        fs::remove(dir / "record.txt");
        EXPECT_EQ(Run("100 close\n"), 0) << full[i].first;
        std::vector<Box> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << full[i].first;
        EXPECT_EQ(boxes[0].text, U8(u8"Velmoraがインストールされていません。"));
        EXPECT_EQ(boxes[0].caption, "Velmora");
    }
}

TEST_F(ProgramRun, TheLauncherOrASecondInstanceRefuseTheStart) {
    struct Row {
        const char* mutex;
        size_t boxes;
    } rows[] = {{"qevlin_menu", 1}, {"qevlin_app", 0}};
    for (const Row& r : rows) {
        fs::remove(dir / "record.txt");
        HANDLE held = CreateMutexA(nullptr, FALSE, r.mutex);
        ASSERT_EQ(GetLastError(), 0u) << "another copy of the game runs on this machine";
        EXPECT_EQ(Run("100 close\n"), 0);
        CloseHandle(held);
        std::vector<Box> boxes = Boxes();
        ASSERT_EQ(boxes.size(), r.boxes) << r.mutex;
        if (r.boxes) {
            EXPECT_EQ(boxes[0].text,
                      U8(u8"起動メニューが起動されています、起動メニューを終了して再度起動して下さい。"));
        }
    }
}

TEST_F(ProgramRun, AMissingScriptArchiveIsNamed) {
    fs::remove(dir / "install/Script.arc");
    EXPECT_EQ(Run("100 close\n"), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U8(u8"Script.arcファイルがありません"));
    EXPECT_EQ(boxes[0].caption, "ERROR");
}

TEST_F(ProgramRun, TheVoiceDiscIsFoundOnACdDriveOrGivenUp) {
    fs::create_directories(dir / "disc");
    values[6].second = "dword:00000001";
    // No disc: the box comes back after OK until Cancel, then the game runs without voices.
    EXPECT_EQ(Run("box ok\nbox cancel\n100 close\n", {"NUV_DRIVES=Q:=" + (dir / "disc").string()}), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, U8(u8"音声を再生する場合は、disc1を挿入しOKボタンを押して下さい。"));
    EXPECT_EQ(boxes[1].answer, 2);
    EXPECT_EQ(boxes[2].text, U8(u8"ゲームを終了します、宜しいですか？"));
    // The disc put in while the box is up is found when OK scans again.
    std::ofstream(dir / "disc/QEV.exe") << "x";
    fs::remove(dir / "record.txt");
    EXPECT_EQ(Run("box ok\ndrive 1 R:=" + (dir / "disc").string() + "\n100 close\n"), 0);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, U8(u8"ゲームを終了します、宜しいですか？"));
    // With the disc in the drive nothing is asked.
    fs::copy_file(dir / "install/Voice.arc", dir / "disc/Voice.arc");
    fs::remove(dir / "record.txt");
    EXPECT_EQ(Run("100 close\n", {"NUV_DRIVES=Q:=" + (dir / "disc").string()}), 0);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U8(u8"ゲームを終了します、宜しいですか？"));
}

TEST_F(ProgramRun, FramesRunAndTheBackSurfaceIsPresented) {
    // A click skips the opening: the title picture fades in and stays.
    EXPECT_EQ(Run("300 ldown 400 300\n320 lup 400 300\n1500 capture shot.bmp\n1600 close\n"), 0);
    const std::string bmp = ReadFile("shot.bmp");
    ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
    auto le32 = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bmp[at])) |
                                        static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8; };
    EXPECT_EQ(le32(18), 800u);
    EXPECT_EQ(le32(22), 600u);
    EXPECT_TRUE(ShowsPicture(bmp, "title_05.bmp"));
}

TEST_F(ProgramRun, TheFirstPageIsRevealedInTheMessageWindowOverTheBackground) {
    // From the title into the story; its date card fades in and out (about 2.6 s), then the
    // background before the page, then the page fully shown and waiting for a click.
    const int plainAt = kStoryStartMs + 2650, pageAt = kStoryStartMs + 5400;
    EXPECT_EQ(Run(std::string(kNewGameInput) + std::to_string(plainAt) + " capture plain.bmp\n" +
                  std::to_string(pageAt) + " capture page.bmp\n" + std::to_string(pageAt + 100) + " close\n"),
              0);
    const std::string plain = ReadFile("plain.bmp"), page = ReadFile("page.bmp");
    for (const std::string* bmp : {&plain, &page}) ASSERT_EQ(bmp->size(), 54u + 800u * 600u * 3u);
    // Bottom-up rows of 800 blue, green, red triples.
    auto at = [](int x, int y) { return 54 + (static_cast<size_t>(599 - y) * 800 + x) * 3; };
    // The white text inside the window area; the ground under it is dark (30, 26, 40).
    auto bright = [&](const std::string& bmp) {
        int n = 0;
        for (int y = 400; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const size_t i = at(x, y);
                if (static_cast<unsigned char>(bmp[i]) > 200 && static_cast<unsigned char>(bmp[i + 1]) > 200 &&
                    static_cast<unsigned char>(bmp[i + 2]) > 200)
                    ++n;
            }
        return n;
    };
    EXPECT_EQ(bright(plain), 0);
    EXPECT_GT(bright(page), 500);
    // Only the window area changes: the scene above it is untouched.
    EXPECT_EQ(plain.substr(at(0, 399), 800 * 3 * 300), page.substr(at(0, 399), 800 * 3 * 300));
}

TEST_F(ProgramRun, TheSystemDataIsWrittenAtExitAndReadAtTheNextStart) {
    const fs::path file = dir / "install/sys/system.dat";
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto i32 = [](const std::string& b, size_t at) {
        int32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    auto put = [](std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // No file: the defaults, with the names of the demo's name.csv.
    EXPECT_EQ(Run("100 close\n"), 0);
    std::string bytes = read();
    ASSERT_EQ(bytes.size(), 26972u);
    EXPECT_EQ(i32(bytes, 92), 1);  // text speed
    EXPECT_EQ(i32(bytes, 10692), 128);  // window alpha
    EXPECT_EQ(bytes.substr(276, 4), "ルカ");
    EXPECT_EQ(bytes[280], '\0');
    // g_clear_flg (index 0, range 0..1) goes through the variable: 2 comes back clamped. The slot of
    // the game variable "mood" (index 1) and the other settings come back as the file had them.
    put(bytes, 18964, 2);
    put(bytes, 18968, 5);
    put(bytes, 10692, 77);
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(Run("100 close\n"), 0);
    bytes = read();
    ASSERT_EQ(bytes.size(), 26972u);
    EXPECT_EQ(i32(bytes, 18964), 1);
    EXPECT_EQ(i32(bytes, 18968), 5);
    EXPECT_EQ(i32(bytes, 10692), 77);
}

TEST_F(ProgramRun, MenuCommandsAndKeysChangeTheSettingsWrittenAtExit) {
    // A short file sets only the screen mode: the game starts in full screen.
    fs::create_directories(dir / "install/sys");
    const int32_t fullScreen = 1;
    std::ofstream(dir / "install/sys/system.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(&fullScreen), sizeof fullScreen);
    // Alt+Enter three times (from the file's full screen to a window), all sounds muted, effects
    // off, another program in front, then E to quit.
    std::string script;
    for (int t : {100, 200, 300})
        script += std::to_string(t) + " keydown 13 alt\n" + std::to_string(t + 10) + " keyup 13 alt\n";
    EXPECT_EQ(Run(script + "400 menu 40107\n500 menu 40040\n600 deactivate\n700 keyup 69\n"), 0);
    std::ifstream in(dir / "install/sys/system.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), sizeof(SystemData));
    SystemData data;
    std::memcpy(&data, bytes.data(), sizeof data);
    EXPECT_EQ(data.screenMode, 0);
    for (int32_t word : {data.allMute, data.bgmMute, data.seMute, data.voiceMute, data.effectsOff}) EXPECT_EQ(word, 1);
    EXPECT_EQ(data.skipUnread, 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U8(u8"ゲームを終了します、宜しいですか？"));
}

TEST_F(ProgramRun, AnUnreadableInputScriptIsRefusedWithAMessage) { EXPECT_EQ(Run("100 fly away\n"), 2); }

TEST_F(ProgramRun, PipesInPlaceOfTheDataFilesCountAsMissing) {
    // Reading a pipe that no one writes would wait for ever: each counts as a missing file, and
    // the files written at exit take the pipes' places.
    fs::create_directories(dir / "install/sys");
    for (const char* name : {"system.dat", "kidoku.dat", "setting.ini"})
        ASSERT_EQ(mkfifo((dir / "install/sys" / name).c_str(), 0600), 0) << name;
    EXPECT_EQ(Run("100 close\n"), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U8(u8"ゲームを終了します、宜しいですか？"));
    for (const char* name : {"system.dat", "kidoku.dat", "setting.ini"})
        EXPECT_TRUE(fs::is_regular_file(dir / "install/sys" / name)) << name;
    EXPECT_EQ(fs::file_size(dir / "install/sys/system.dat"), sizeof(SystemData));
}

}  // namespace
