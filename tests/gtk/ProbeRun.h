// Probe programs on the real GTK path, each under an X server of its own (Xvfb).
#pragma once

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The parent's environment. RunProbeOnce filters it before handing it to the probe.
extern char** environ;

namespace gtkprobe {

namespace fs = std::filesystem;

// Owns one server process: the constructor waits for it to report its display, the destructor
// stops and reaps it. Display() stays "" when the start failed, so look at it before running a
// probe.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // With -displayfd the server picks a free display number itself and writes it to
            // descriptor 3.
            dup2(fds[1], 3);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        // Without this close the read below would see no end of file when the exec fails and the
        // child exits with 127.
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buffer[16] = {};
        // Waits up to ten seconds. A reply of "99\n" is cut at the newline and becomes ":99"; a
        // timeout or end of file leaves m_display empty.
        if (poll(&p, 1, 10000) > 0 && read(fds[0], buffer, sizeof buffer - 1) > 0) m_display = ":" + std::string(buffer, strcspn(buffer, "\n"));
        // Kept open while the server runs: it may write to it again.
        m_pipe = fds[0];
    }
    ~Xvfb() {
        if (m_pipe >= 0) close(m_pipe);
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

inline bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// The first line the probe prints, or "" when it did not finish in time. `extraEnv` goes with the
// desktop backend's settings; the probe's stdout and stderr are left in `dir`.
inline std::string RunProbeOnce(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& extraEnv, const std::string& display,
                                const fs::path& dir) {
    std::vector<std::string> env = {"NUV_PLATFORM=gtk", "DISPLAY=" + display, "NUV_AUDIO=none"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Inherited NUV_ and DISPLAY entries are dropped, so the caller's own settings can't reach the
    // probe.
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("NUV_", 0) != 0 && s.rfind("DISPLAY=", 0) != 0) env.push_back(s);
    }
    std::vector<char*> envp;
    // Pointers are taken only once `env` is complete; a later push_back could move the strings and
    // leave them dangling.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string out = (dir / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string err = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return "";
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Polls 3000 times at 10 ms, about 30 seconds. If the child was reaped here, the next waitpid
    // returns -1, not 0, and the output is read.
    for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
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
inline std::string RunProbe(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv, const std::string& display,
                            const fs::path& dir) {
    for (int attempt = 0;; ++attempt) {
        std::string out = RunProbeOnce(program, args, extraEnv, display, dir);
        std::ifstream err(dir / "err.txt");
        std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        // err.txt is truncated by each run, so this sees the latest attempt only. Other failures
        // return at once; a refused display gets at most five runs, 300 ms apart.
        if (attempt == 4 || text.find("No display") == std::string::npos) return out;
        usleep(300000);
    }
}

}  // namespace gtkprobe
