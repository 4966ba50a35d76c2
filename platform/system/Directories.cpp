/*
 * Creates a single folder; a missing parent or an existing name gives FALSE.
 */
#include <sys/stat.h>

#include "platform/Files.h"

BOOL CreateDirectoryA(const char* path, SECURITY_ATTRIBUTES*) {
    if (!path) return FALSE;
    std::string host = nuv::HostPath(path);
    if (host.empty()) return FALSE;
    return mkdir(host.c_str(), 0777) == 0 ? TRUE : FALSE;
}
