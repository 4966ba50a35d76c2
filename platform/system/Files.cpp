/*
 * Reports the working folder as a CP932 Windows path.
 */
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/Cp932.h"
#include "platform/Files.h"

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::string cwd;
    for (size_t n = 256;; n *= 2) {
        std::string buf(n, '\0');
        if (getcwd(buf.data(), n)) {
            cwd = buf.c_str();
            break;
        }
        // ERANGE means the buffer was too small, so it is doubled; other errors end the call.
        if (errno != ERANGE) return 0;
    }
    // The root file system is drive C:; separators become backslashes.
    std::string path = "C:" + nuv::Utf8ToCp932(cwd);
    for (char& c : path)
        if (c == '/') c = '\\';
    // "/home" becomes 7 characters: 8 is returned if they do not fit, 7 once copied.
    if (path.size() + 1 > size || !buffer) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
