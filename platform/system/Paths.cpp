// Windows paths to host paths.
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/system/Drives.h"

namespace nuv {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// Folds only A to Z, so it can run bytewise on UTF-8: the bytes of other letters must match
// exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The first name in byte order in `folder` that equals `name` but for letter case; empty if none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    // The folder is empty for the first part of a relative path, which is looked up in the current
    // directory.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::vector<std::string> matches;
    while (dirent* e = readdir(dir))
        if (SameIgnoringCase(e->d_name, name)) matches.emplace_back(e->d_name);
    closedir(dir);
    if (matches.empty()) return {};
    // readdir promises no order, so taking the smallest name keeps the choice repeatable: of
    // "DATA" and "Data", "DATA" wins.
    return *std::min_element(matches.begin(), matches.end());
}

// Discs and copied data show names in another case than the game writes them.
std::string ResolveCase(const std::string& path) {
    if (Exists(path)) return path;
    std::string out = path.starts_with('/') ? "/" : "";
    bool missing = false;
    size_t pos = out.size();
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        if (!part.empty()) {
            if (!out.empty() && out.back() != '/') out.push_back('/');
            std::string folder = out;
            // Each part is tried as written, then by scanning the folder built so far. With
            // "/disc/data" on the host, "/disc/DATA/new.sav" becomes "/disc/data/new.sav". After
            // the first miss the later parts are kept as given, so a file yet to be created still
            // gets a path in the right folder.
            if (!missing && part != "." && part != ".." && !Exists(out + part)) {
                std::string found = FindIgnoringCase(folder, part);
                if (found.empty()) missing = true;
                else part = found;
            }
            out += part;
        }
        if (end == path.size()) break;
        pos = end + 1;
    }
    // The loop drops empty parts, so a closing slash has to be put back.
    if (path.size() > 1 && path.back() == '/' && out.back() != '/') out.push_back('/');
    return out;
}

// Single-byte backslashes become "/"; a 0x5C that closes a double-byte character stays.
std::string Separators(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Copied as a pair, so that the second byte is not tested: 0x95 0x5C is one character. A
        // lead byte at the very end is copied alone.
        if (IsLeadByte(c) && i + 1 < s.size()) {
            out.push_back(s[i]);
            out.push_back(s[++i]);
        } else {
            out.push_back(c == '\\' ? '/' : s[i]);
        }
    }
    return out;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Gives an empty string for null and for a drive that is not in the table. Relative names and
// those starting with two backslashes get no root. Separators runs before the conversion to UTF-8
// because it depends on CP932 lead bytes.
std::string HostPath(const char* windowsPath) {
    if (!windowsPath) return {};
    std::string_view in(windowsPath);
    std::string root;
    if (in.size() >= 2 && IsDriveLetter(in[0]) && in[1] == ':') {
        // Clearing bit 0x20 gives upper case for a letter: 'd' (0x64) becomes 'D' (0x44).
        char letter = static_cast<char>(in[0] & ~0x20);
        auto table = DriveTable();
        auto it = table.find(letter);
        if (it == table.end()) return {};
        root = it->second.root;
        in.remove_prefix(2);
    } else if (in.starts_with('\\') && !in.starts_with("\\\\")) {
        root = DriveTable()['C'].root;
    }
    std::string rest = Cp932ToUtf8(Separators(in));
    std::string path;
    if (root.empty()) {
        path = rest;
    } else {
        // "D:", "D:name" and "D:\name" all start at the drive's root (its only current folder).
        while (rest.starts_with('/')) rest.erase(0, 1);
        path = root;
        if (!rest.empty()) {
            if (path.back() != '/') path.push_back('/');
            path += rest;
        }
    }
    return ResolveCase(path);
}

}  // namespace nuv
