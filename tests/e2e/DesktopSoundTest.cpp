// The real program on the desktop backend (GTK on a virtual X server) with its mixed sound written
// to a file by SDL's disk driver: the path a player hears, on the real clock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ProgramRun.h"

namespace {

using namespace e2e;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}

// An X server of its own, on the display it finds free.
class VirtualDisplay {
public:
    // False when the server did not report a display within ten seconds.
    bool Start(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string program = xvfb;
        std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            m_pid = 0;
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return false;
        m_display = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

TEST_F(ProgramRun, OnTheDesktopTheStorysSoundPlaysOnAndNeverRepeatsASecond) {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(xvfb)) << "Xvfb did not start";
    // The opening plays the title's tune from its second picture on; nothing is clicked. The program
    // is killed after the time limit.
    const fs::path capture = dir / "capture.raw";
    EXPECT_EQ(Run("", {"NUV_PLATFORM=gtk", "DISPLAY=" + display.Display(), "NUV_AUDIO=sdl", "SDL_AUDIODRIVER=disk",
                       "SDL_DISKAUDIOFILE=" + capture.string()},
                  10),
              -1);
    std::ifstream in(capture, std::ios::binary);
    const std::string pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The device plays silence until the story's first sound, later on a slow (sanitised) build.
    const size_t start = pcm.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "all " << pcm.size() << " bytes are silent";
    const size_t second = 44100 * 4;  // 16-bit stereo
    const size_t seconds = (pcm.size() - start) / second;
    ASSERT_GE(seconds, 4u) << "the sound ran for " << (pcm.size() - start) / second << " s";
    // The ring holds one second: a stream that is never refilled plays its first second again.
    for (size_t i = 1; i < seconds; ++i) {
        const char* now = pcm.data() + start + i * second;
        EXPECT_FALSE(std::all_of(now, now + second, [](char c) { return c == 0; })) << "second " << i << " is silent";
        EXPECT_FALSE(std::equal(now, now + second, now - second)) << "second " << i << " repeats the one before";
    }
}

}  // namespace
