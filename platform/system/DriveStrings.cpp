/*
 * Answers drive queries from a drive table fetched anew on each call.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/system/Drives.h"

DWORD GetLogicalDriveStringsA(DWORD size, char* buffer) {
    std::string list;
    for (const auto& [letter, drive] : nuv::DriveTable()) {
        list += letter;
        list += ":\\";
        list += '\0';
    }
    DWORD length = static_cast<DWORD>(list.size());
    // Drives C and D make two entries of 4 bytes, so 8 are returned on success, but 9 when the
    // buffer is missing or too small, counting the final terminator.
    if (!buffer || size < length + 1) return length + 1;
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return length;
}

UINT GetDriveTypeA(const char* root) {
    if (!root || !std::isalpha(static_cast<unsigned char>(root[0])) || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    auto table = nuv::DriveTable();
    auto it = table.find(static_cast<char>(std::toupper(static_cast<unsigned char>(root[0]))));
    if (it == table.end()) return DRIVE_NO_ROOT_DIR;
    return it->second.cdrom ? DRIVE_CDROM : DRIVE_FIXED;
}
