#include "platform/system/Drives.h"

#include <cstdlib>
#include <string_view>

namespace nuv {

namespace {

std::string TrimRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

char UpperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c : 0;
}

// "D:=/path;E:=/other"; malformed items are skipped.
void AddFromEnvironment(std::map<char, Drive>& table) {
    const char* env = std::getenv("NUV_DRIVES");
    if (!env) return;
    std::string_view rest(env);
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (item.size() < 4 || item[1] != ':' || item[2] != '=') continue;
        char letter = UpperLetter(item[0]);
        if (!letter) continue;
        table[letter] = Drive{TrimRoot(std::string(item.substr(3))), true};
    }
}

}  // namespace

std::map<char, Drive> DriveTable() {
    std::map<char, Drive> table;
    table['C'] = Drive{"/", false};
    // Mounted iso9660/udf media (from /proc/self/mounts) take D:, E:, ... here once drives are
    // enumerated; the environment then overrides them.
    AddFromEnvironment(table);
    return table;
}

}  // namespace nuv
