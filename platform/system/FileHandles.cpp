// Files read through kernel handles.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/system/Handles.h"
#include "platform/system/RegularFile.h"

namespace {

// Owns the descriptor: it is closed when the last shared pointer goes, so a call that still holds
// the object can finish after the handle is removed.
class FileObject : public nuv::KernelObject {
public:
    explicit FileObject(int fd) : fd(fd) {}
    ~FileObject() override { close(fd); }
    const int fd;
};

std::shared_ptr<FileObject> FindFile(HANDLE file) { return nuv::FindHandleOf<FileObject>(file); }

}  // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD, HANDLE) {
    // Opening an existing file for reading is the one supported case; other access or disposition
    // values are refused, not approximated.
    if (!name || access != GENERIC_READ || disposition != OPEN_EXISTING) return INVALID_HANDLE_VALUE;
    std::string host = nuv::HostPath(name);
    if (host.empty()) return INVALID_HANDLE_VALUE;
    int fd = nuv::OpenRegularFile(host, O_RDONLY);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    return nuv::AddHandle(std::make_shared<FileObject>(fd));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED* overlapped) {
    if (read) *read = 0;
    auto f = FindFile(file);
    if (!f || overlapped || (!buffer && toRead)) return FALSE;
    DWORD done = 0;
    // read may deliver less than asked, so it repeats until the count is met or the file ends.
    // Reaching the end is a success with a smaller count, 0 at the very end.
    while (done < toRead) {
        ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (read) *read = done;
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method) {
    auto f = FindFile(file);
    if (!f) return INVALID_SET_FILE_POINTER;
    // With `high`, the two halves form one signed 64-bit distance: 1 and 0 give 4294967296, -1 and
    // -10 give -10. The low half must go in unsigned, or its sign would overwrite the high one.
    // Without `high`, `distance` is signed by itself.
    int64_t move = high ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) |
                                               static_cast<uint32_t>(distance))
                        : distance;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) return INVALID_SET_FILE_POINTER;
    off_t at = lseek(f->fd, static_cast<off_t>(move), whence);
    if (at < 0) return INVALID_SET_FILE_POINTER;
    if (high) *high = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
    return static_cast<DWORD>(static_cast<uint64_t>(at) & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
    auto f = FindFile(file);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    // A size of 4294967301 is split into 1 here and 5 as the result.
    if (high) *high = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}
