// Dialogs on the real GTK path: the probe runs under an Xvfb of its own, is worked by a dialog
// script, and leaves a picture of the dialog as the player sees it.
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

// Runs the dialog probe as a separate process and checks both the line it prints and the pictures
// it leaves. Each test starts an Xvfb, writes a script into its own directory, then calls
// RunProbe, which passes the display, script and picture directory through the environment and
// gives back the first line of output. The script must be on disk before the probe starts, and the
// Xvfb object must outlive the run, since its destructor stops the server.
extern char** environ;

namespace {

namespace fs = std::filesystem;

class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // Descriptor 3 is the one -displayfd names below; the server picks a free display and
            // writes its number there.
            dup2(fds[1], 3);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        // With the parent's copy of the write end closed, a child that fails to exec ends the
        // pipe, so read returns 0 at once and Display() stays empty, instead of the poll running
        // its full 10 seconds.
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buffer[16] = {};
        if (poll(&p, 1, 10000) > 0 && read(fds[0], buffer, sizeof buffer - 1) > 0) m_display = ":" + std::string(buffer, strcspn(buffer, "\n"));
        // Kept open while the server runs: it may write to it again.
        m_pipe = fds[0];
    }
    ~Xvfb() {
        if (m_pipe >= 0) close(m_pipe);
        // After a failed fork m_pid is -1, and kill with -1 would signal every process this user
        // may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
    std::string m_display;
};

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Output of the probe, or "" when it did not finish in time.
std::string RunProbeOnce(const std::string& display, const fs::path& dir, const std::string& dialog) {
    std::vector<std::string> env = {"NUV_PLATFORM=gtk", "DISPLAY=" + display, "NUV_AUDIO=none",
                                    "NUV_DIALOG_SCRIPT=" + (dir / "script.txt").string(),
                                    "NUV_DIALOG_SHOTS=" + dir.string()};
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        // Inherited NUV_ settings and DISPLAY are dropped, so the caller's own session cannot mix
        // with the values set above.
        if (s.rfind("NUV_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0) env.push_back(s);
    }
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = NUV_DIALOG_PROBE, arg = dialog, out = (dir / "out.txt").string();
    char* argv[] = {program.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string err = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) return "";
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
    // If the loop already reaped the child, this waitpid returns -1, not 0, and the output is
    // read. It gives 0 only for a probe still running after 3000 waits of 10 ms, about 30 seconds.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return "";
    }
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return line;
}

// A fresh server may refuse the first connection for a moment.
std::string RunProbe(const std::string& display, const fs::path& dir, const std::string& dialog) {
    for (int attempt = 0;; ++attempt) {
        std::string out = RunProbeOnce(display, dir, dialog);
        std::ifstream err(dir / "err.txt");
        std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        // Only a refused display is tried again, five runs at most with 0.3 seconds between them;
        // another outcome, good or bad, is returned at once.
        if (attempt == 4 || text.find("No display") == std::string::npos) return out;
        usleep(300000);
    }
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
        // dir is still empty when SetUp skipped the test. Setting NUV_KEEP_SHOTS leaves the
        // pictures to be looked at afterwards.
        if (!dir.empty() && !std::getenv("NUV_KEEP_SHOTS")) fs::remove_all(dir);
    }
    // The picture is a PNG with more than one colour in it.
    static bool Picture(const fs::path& png) {
        std::ifstream in(png, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file reads as empty and must fail the size check first, because compare from
        // offset 1 throws on an empty string. Offset 1 skips the signature's leading byte, 0x89.
        return data.size() > 1000 && data.compare(1, 3, "PNG") == 0;
    }
    fs::path dir;
};

TEST_F(GtkDialogTest, TheCommandListIsShownAndClosedByItsButton) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty());
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the probe opens it.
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
    // A count of 0 would mean the dialog closed without its picture control ever being painted.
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
