// The real program run headless on a copy of the demo data in a fresh folder, with scripted input,
// its registry file and the record of its message boxes.
#pragma once

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

struct Box {
    std::string caption, text, type;
    int answer;
};

class ProgramRun : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuve2e" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "install");
        for (const char* arc : {"Script.arc", "Pict.arc", "Bgm.arc", "Se.arc", "Voice.arc"})
            fs::copy_file(fs::path(NUV_DEMO_DIR) / arc, dir / "install" / arc);
        fs::copy(fs::path(NUV_DEMO_DIR) / "Movie", dir / "install" / "Movie", fs::copy_options::recursive);
        values = {
            {"INSTALL_PATH", "\"" + (dir / "install").string() + "/\""},
            {"PICT_ARC", "\"" + (dir / "install/Pict.arc").string() + "\""},
            {"SCRIPT_ARC", "\"" + (dir / "install/Script.arc").string() + "\""},
            {"BGM_ARC", "\"" + (dir / "install/Bgm.arc").string() + "\""},
            {"VOICE_ARC", "\"" + (dir / "install/Voice.arc").string() + "\""},
            {"SE_ARC", "\"" + (dir / "install/Se.arc").string() + "\""},
            {"INSTALL_TYPE", "dword:00000000"},
            {"MEDIA_TYPE", "\"DVD\""},
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    void WriteRegistry() {
        std::ofstream reg(dir / "registry.reg", std::ios::binary);
        reg << "[HKEY_CURRENT_USER\\Software\\MARBLECAT\\QEVLIN]\r\n";
        for (const auto& [name, value] : values)
            if (!value.empty()) reg << "\"" << name << "\"=" << value << "\r\n";
    }

    // Exit status, or -1 when the program had to be killed after `limitSeconds`. `extraEnv` entries
    // stand before the inherited ones of the same name (NUV_PLATFORM=gtk with a DISPLAY runs the
    // desktop backend).
    int Run(const std::string& script, const std::vector<std::string>& extraEnv = {}, int limitSeconds = 20) {
        WriteRegistry();
        std::ofstream(dir / "input.txt") << script;
        std::vector<std::string> env = extraEnv;
        auto given = [&env](const std::string& entry) {
            std::string name = entry.substr(0, entry.find('=') + 1);
            for (const std::string& e : env)
                if (e.rfind(name, 0) == 0) return true;
            return false;
        };
        const std::string ours[] = {"NUV_PLATFORM=headless", "NUV_INPUT=" + (dir / "input.txt").string(),
                                    "NUV_RECORD=" + (dir / "record.txt").string(),
                                    "NUV_REGISTRY=" + (dir / "registry.reg").string()};
        for (const std::string& e : ours)
            if (!given(e)) env.push_back(e);
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("NUV_", 0) != 0 && !given(*e)) env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = NUV_GAME_BINARY;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        pid_t pid = 0;
        int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -2;
        // <chrono> cannot be included here: a CP932 build cannot hold its "\u00b5s" literal.
        std::time_t deadline = std::time(nullptr) + limitSeconds;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::time(nullptr) > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            usleep(10000);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    }

    // A captured frame: a bottom-up 24-bit BMP of 800 x 600.
    std::string ReadFile(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static int FramePixel(const std::string& bmp, int x, int y, int k) {
        return static_cast<unsigned char>(bmp[54 + (static_cast<size_t>(599 - y) * 800 + x) * 3 + k]);
    }
    // Whether the frame shows the picture `name` of the installed Pict.arc at a few points that
    // no button, window or person covers (each channel within 2).
    bool ShowsPicture(const std::string& bmp, const char* name) {
        if (bmp.size() != 54u + 800u * 600u * 3u) return false;
        CArchive pict;
        pict.SetKey(kArchiveIndexKey);
        CDIB dib;
        if (pict.Open((dir / "install/Pict.arc").c_str()) != 1 || dib.Read(name, &pict) != CDIB::kRead) return false;
        const int points[][2] = {{20, 20}, {780, 20}, {790, 196}, {400, 300}};
        for (const auto& p : points)
            for (int k = 0; k < 3; ++k)
                if (std::abs(FramePixel(bmp, p[0], p[1], k) - dib.GetPixelPtr(p[0], p[1])[k]) > 2) return false;
        return true;
    }

    std::vector<Box> Boxes() {
        std::vector<Box> boxes;
        std::ifstream in(dir / "record.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream s(line);
            for (std::string part; std::getline(s, part, '\t');) f.push_back(part);
            if (f.size() == 5 && f[0] == "messagebox") boxes.push_back({f[1], f[2], f[3], std::stoi(f[4])});
        }
        return boxes;
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::string>> values;
};

// Input that skips the opening with a click, then clicks the title's new-game button; the
// story's first frame is shown at kStoryStartMs.
inline const char* const kNewGameInput =
    "300 ldown 400 300\n320 lup 400 300\n1500 move 195 499\n1600 ldown 195 499\n1620 lup 195 499\n";
constexpr int kStoryStartMs = 3100;

// Texts the program shows, as the record holds them (UTF-8).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace e2e
