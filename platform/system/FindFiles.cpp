// Listing a folder by a pattern, deleting files, and the local time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "platform/system/Handles.h"

namespace {

// One match, captured while FindFirstFileA reads the folder.
struct Entry {
    std::string name;  // CP932
    bool folder;
    uint64_t size;
};

// The whole result of a search, so FindNextFileA needs no open folder and later changes on disk do
// not show. `next` is the index of the entry to hand out next.
class FindObject : public nuv::KernelObject {
public:
    std::vector<Entry> entries;
    size_t next = 0;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `*` any run of bytes, `?` one byte; letters compare without regard to case.
bool Matches(const char* pattern, const char* name) {
    if (!*pattern) return !*name;
    if (*pattern == '*') {
        // Tries the rest of the pattern at each position, the end included, so `*` may also stand
        // for nothing. For "*.TXT" and "a.txt" the first try at "a" fails and the second, at
        // ".txt", matches.
        for (const char* n = name;; ++n) {
            if (Matches(pattern + 1, n)) return true;
            if (!*n) return false;
        }
    }
    if (!*name) return false;
    if (*pattern != '?' && Lower(*pattern) != Lower(*name)) return false;
    return Matches(pattern + 1, name + 1);
}

void Fill(const Entry& e, WIN32_FIND_DATAA* data) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = e.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // The 64-bit size is split into two 32-bit halves.
    data->nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(e.size);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", e.name.c_str());
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    std::string whole = pattern;
    // The last single-byte separator splits the folder from the name's pattern.
    size_t cut = std::string::npos;
    // Walks by character, because the trail byte of a two-byte character can be 0x5C, the same as
    // a backslash.
    for (size_t i = 0; i < whole.size(); ++i) {
        if (nuv::IsLeadByte(static_cast<unsigned char>(whole[i])) && i + 1 < whole.size()) {
            ++i;
            continue;
        }
        if (whole[i] == '\\' || whole[i] == '/') cut = i;
    }
    // The folder keeps its separator, so a pattern right below the root gives the root and not an
    // empty folder. Without a separator the current folder is listed.
    std::string folder = cut == std::string::npos ? "." : whole.substr(0, cut + 1);
    std::string namePattern = cut == std::string::npos ? whole : whole.substr(cut + 1);
    std::string host = nuv::HostPath(folder.c_str());
    if (host.empty()) return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(host.c_str());
    if (!dir) return INVALID_HANDLE_VALUE;
    auto find = std::make_shared<FindObject>();
    while (dirent* e = readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        std::string name = nuv::Utf8ToCp932(e->d_name);
        // The pattern is CP932, so the name is converted before matching. Names of MAX_PATH bytes
        // or more leave no room for the terminator and are left out.
        if (name.size() >= MAX_PATH || !Matches(namePattern.c_str(), name.c_str())) continue;
        struct stat st;
        // Uses the name as the host spells it, since converting to CP932 can lose characters.
        std::string full = host + (host.ends_with('/') ? "" : "/") + e->d_name;
        // An entry that vanished since readdir, or a link to nothing, is passed over.
        if (stat(full.c_str(), &st) != 0) continue;
        find->entries.push_back({name, S_ISDIR(st.st_mode), static_cast<uint64_t>(st.st_size)});
    }
    closedir(dir);
    if (find->entries.empty()) return INVALID_HANDLE_VALUE;
    // readdir promises no order; sorting by the bytes of the name makes the listing repeatable.
    std::sort(find->entries.begin(), find->entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    Fill(find->entries[0], data);
    // Entry 0 has just been handed out.
    find->next = 1;
    return nuv::AddHandle(find);
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    auto find = nuv::FindHandleOf<FindObject>(handle);
    if (!find || !data || find->next >= find->entries.size()) return FALSE;
    Fill(find->entries[find->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    // Checks the type first, so that the handle of an open file is not closed through this call.
    if (!nuv::FindHandleOf<FindObject>(handle)) return FALSE;
    return nuv::RemoveHandle(handle) ? TRUE : FALSE;
}

BOOL DeleteFileA(const char* name) {
    if (!name) return FALSE;
    std::string host = nuv::HostPath(name);
    struct stat st;
    // lstat looks at a link itself, so a link to a folder can be deleted while a real folder is
    // refused.
    if (host.empty() || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    return unlink(host.c_str()) == 0 ? TRUE : FALSE;
}

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    if (const char* fixed = std::getenv("NUV_LOCAL_TIME")) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        // All five numbers must be read, as in "2001-02-03 04:05"; weekday, seconds and
        // milliseconds then stay 0. Otherwise the real clock is used.
        if (std::sscanf(fixed, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi) == 5) {
            out->wYear = static_cast<WORD>(y);
            out->wMonth = static_cast<WORD>(mo);
            out->wDay = static_cast<WORD>(d);
            out->wHour = static_cast<WORD>(h);
            out->wMinute = static_cast<WORD>(mi);
            return;
        }
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // tm counts years from 1900 and months from 0: 101 and 1 become 2001 and 2.
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}
