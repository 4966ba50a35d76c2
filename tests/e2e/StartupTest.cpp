// Runs the real program headless with scripted input.
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class ProgramRun : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuve2e" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit status, or -1 when the program had to be killed after `limit`.
    int Run(const std::string& script, int limitSeconds = 20) {
        std::ofstream(dir / "input.txt") << script;
        std::vector<std::string> env = {"NUV_PLATFORM=headless", "NUV_INPUT=" + (dir / "input.txt").string(),
                                        "NUV_RECORD=" + (dir / "record.txt").string()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("NUV_", 0) != 0) env.push_back(*e);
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

    fs::path dir;
};

TEST_F(ProgramRun, OpensTheWindowRunsAndExitsCleanlyOnTheCloseBox) {
    EXPECT_EQ(Run("100 move 400 300\n200 ldown 400 300\n210 lup 400 300\n300 keydown 13\n310 keyup 13\n500 close\n"), 0);
    // No message box was shown, and the log stayed off.
    EXPECT_FALSE(fs::exists(dir / "record.txt"));
    EXPECT_FALSE(fs::exists(dir / "errorlog.txt"));
}

TEST_F(ProgramRun, AnUnreadableInputScriptIsRefusedWithAMessage) {
    EXPECT_EQ(Run("100 fly away\n"), 2);
}

}  // namespace
