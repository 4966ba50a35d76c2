/*
 * Imitates Windows named mutexes with abstract Unix sockets: CreateMutexA claims a name by binding
 * a listening socket to it, and OpenMutexA finds a claimed name by connecting to it. The kernel
 * frees the name when that socket closes, even after a crash, so no stale lock stays behind.
 * Results reach the caller through the returned handle and a per-thread last-error value.
 */
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Kernel.h"
#include "platform/system/Handles.h"

namespace {

thread_local DWORD g_lastError = 0;

// The abstract socket name of a mutex, per user; names longer than the address holds are cut.
sockaddr_un AddressOf(const char* name, socklen_t* length) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::string text = "nuv-mutex-" + std::to_string(getuid()) + "-" + (name ? name : "");
    // One byte goes to the leading zero. The name needs no terminator, since the length marks its
    // end: user 1000 and "abc" give n = 18.
    size_t n = std::min(text.size(), sizeof a.sun_path - 1);
    std::memcpy(a.sun_path + 1, text.data(), n);  // sun_path[0] == 0: abstract
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

class Mutex : public nuv::KernelObject {
public:
    explicit Mutex(int socket) : m_socket(socket) {}
    ~Mutex() override {
        if (m_socket >= 0) close(m_socket);
    }

private:
    int m_socket;  // bound and listening while this handle holds the name; -1 otherwise
};

bool NameTaken(const char* name) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    socklen_t length = 0;
    sockaddr_un a = AddressOf(name, &length);
    // Nobody accepts these connections, so the backlog can fill up; EAGAIN then still proves that
    // a listener holds the name.
    bool taken = connect(s, reinterpret_cast<sockaddr*>(&a), length) == 0 || errno == EAGAIN || errno == EINPROGRESS;
    close(s);
    return taken;
}

}  // namespace

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD code) { g_lastError = code; }

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, const char* name) {
    g_lastError = 0;
    if (!name || !*name) return nuv::AddHandle(std::make_shared<Mutex>(-1));
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return nullptr;
    socklen_t length = 0;
    sockaddr_un a = AddressOf(name, &length);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), length) != 0) {
        // Saved first because close may change errno.
        int error = errno;
        close(s);
        if (error != EADDRINUSE) return nullptr;
        g_lastError = ERROR_ALREADY_EXISTS;
        // The name is bound elsewhere; this handle has no socket and so does not keep the name
        // alive.
        return nuv::AddHandle(std::make_shared<Mutex>(-1));
    }
    // Listening lets OpenMutexA tell a taken name by connecting to it.
    listen(s, 1);
    return nuv::AddHandle(std::make_shared<Mutex>(s));
}

HANDLE OpenMutexA(DWORD, BOOL, const char* name) {
    if (!name || !NameTaken(name)) {
        g_lastError = 2;  // ERROR_FILE_NOT_FOUND
        return nullptr;
    }
    g_lastError = 0;
    return nuv::AddHandle(std::make_shared<Mutex>(-1));
}

// Ownership is not tracked: success means only that the handle is open and holds a Mutex.
BOOL ReleaseMutex(HANDLE mutex) { return nuv::FindHandleOf<Mutex>(mutex) ? TRUE : FALSE; }
