// fopen-style files and whole-file replacement.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/system/RegularFile.h"

namespace nuv {

std::FILE* OpenFile(const char* windowsPath, const char* mode) {
    std::string host = HostPath(windowsPath);
    if (host.empty() || !mode) return nullptr;
    const std::string m = mode;
    if (m.starts_with("r")) {
        int fd = OpenRegularFile(host, m.find('+') != std::string::npos ? O_RDWR : O_RDONLY);
        if (fd < 0) return nullptr;
        std::FILE* f = fdopen(fd, mode);
        if (!f) close(fd);
        return f;
    }
    // Writing creates the file, but never over a folder, a pipe or a device.
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(host.c_str(), mode);
}

namespace {

// The temporary names of a target: its name, ".tmp", the writer's process id, "_", a counter.
std::string TempName(const std::string& host, pid_t pid, unsigned serial) {
    return host + ".tmp" + std::to_string(pid) + "_" + std::to_string(serial);
}

// Temporary files of the target that a killed writer left: those of processes that no longer run.
void RemoveStaleTemps(const std::string& host) {
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const std::string prefix = host.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (end == name.c_str() + prefix.size() || *end != '_' || pid <= 0) continue;
        const char* serial = end + 1;
        if (!*serial || std::strspn(serial, "0123456789") != std::strlen(serial)) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlink((folder + name).c_str());
    }
    closedir(d);
}

// The rename is durable only once the folder that holds the names is on disk too.
void SyncFolderOf(const std::string& host) {
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteWholeFile(const char* windowsPath, const void* data, size_t size) {
    std::string host = HostPath(windowsPath);
    if (host.empty() || host.back() == '/') return false;
    RemoveStaleTemps(host);
    // A name of our own beside the target, so that the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    std::string temp = TempName(host, getpid(), counter++);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), host.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    if (ok) SyncFolderOf(host);
    return ok;
}

}  // namespace nuv
