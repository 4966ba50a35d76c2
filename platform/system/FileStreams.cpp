// fopen-style files and whole-file replacement.
#include <atomic>
#include <cerrno>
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

bool WriteWholeFile(const char* windowsPath, const void* data, size_t size) {
    std::string host = HostPath(windowsPath);
    if (host.empty() || host.back() == '/') return false;
    // A name of our own beside the target, so that the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    std::string temp = host + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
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
    return ok;
}

}  // namespace nuv
