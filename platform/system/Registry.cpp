/*
 * Answers registry reads from a text file in .reg form. RegOpenKeyExA parses the file anew and
 * stores the values of one key as a snapshot under a numeric handle; RegQueryValueExA reads that
 * snapshot until RegCloseKey drops it. An edit to the file therefore shows only in keys opened
 * later. One mutex guards the table of open keys, and names and texts are held in CP932, as
 * callers pass them.
 */
#include "platform/Registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <strings.h>

#include "platform/Cp932.h"

namespace {

// In CP932 bytes without the terminator; RegQueryValueExA reports a longer text as not found.
constexpr size_t kMaxString = 259;

// Makes names that differ only in case one entry, so a repeated name in the file replaces the
// earlier value.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// The type decides which member counts: text for REG_SZ, number for REG_DWORD.
struct Value {
    DWORD type;
    std::string text;  // CP932
    DWORD number;
};

using Key = std::map<std::string, Value, NoCase>;

// Ids count up from a nonzero start, so a handle is not null and a closed one is not soon given
// out again.
struct OpenKeys {
    std::mutex lock;
    std::map<uintptr_t, Key> keys;
    uintptr_t next = 0x1000;
};

OpenKeys& Open() {
    static OpenKeys o;
    return o;
}

// The first variable that is set and not empty wins. With none, the empty path fails to open and
// keys count as not found.
std::string RegistryPath() {
    if (const char* p = std::getenv("NUV_REGISTRY"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/nuv/registry.reg";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/nuv/registry.reg";
    return "";
}

// A quoted text with \\ and \" escapes, from s[i] == '"'; i ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (c == '"') {
            ++i;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

std::string RootName(HKEY root) {
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    return "";
}

// The values of one key of the file; false when the file or the key is missing.
bool ReadKey(const std::string& wanted, Key& key) {
    std::ifstream in(RegistryPath(), std::ios::binary);
    if (!in) return false;
    std::string line;
    bool inKey = false, found = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Searching from the right lets a key name contain ']' itself. The whole path must
            // match, so a subkey's section does not count as its parent.
            size_t end = line.rfind(']');
            std::string name = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            inKey = strcasecmp(name.c_str(), wanted.c_str()) == 0;
            found = found || inKey;
            continue;
        }
        if (!inKey) continue;
        size_t i = 0;
        std::string name, text;
        // Lines without a quoted name, such as "@=", are skipped.
        if (!ReadQuoted(line, i, name) || i >= line.size() || line[i] != '=') continue;
        ++i;
        Value v{};
        if (i < line.size() && line[i] == '"') {
            if (!ReadQuoted(line, i, text)) continue;
            v.type = REG_SZ;
            v.text = nuv::Utf8ToCp932(text);
        } else if (line.compare(i, 6, "dword:") == 0) {
            char* end = nullptr;
            std::string digits = line.substr(i + 6);
            unsigned long n = std::strtoul(digits.c_str(), &end, 16);
            // Digits must fill the rest of the line: "dword:000000ff" gives 255, while "dword:12
            // x" is dropped whole.
            if (digits.empty() || !end || *end) continue;
            v.type = REG_DWORD;
            v.number = static_cast<DWORD>(n);
        } else {
            continue;
        }
        key[nuv::Utf8ToCp932(name)] = v;
    }
    return found;
}

}  // namespace

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result) {
    if (!result) return ERROR_INVALID_HANDLE;
    *result = nullptr;
    std::string rootName = RootName(root);
    if (rootName.empty()) return ERROR_INVALID_HANDLE;
    std::string name = rootName;
    if (subKey && *subKey) name += "\\" + nuv::Cp932ToUtf8(subKey);
    Key key;
    // The file is parsed before the lock is taken, so slow reading does not hold up other threads.
    // A key without values still opens.
    if (!ReadKey(name, key)) return ERROR_FILE_NOT_FOUND;
    std::lock_guard<std::mutex> g(Open().lock);
    uintptr_t id = Open().next++;
    Open().keys[id] = std::move(key);
    *result = reinterpret_cast<HKEY>(id);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hkey, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard<std::mutex> g(Open().lock);
    auto k = Open().keys.find(reinterpret_cast<uintptr_t>(hkey));
    if (k == Open().keys.end()) return ERROR_INVALID_HANDLE;
    auto v = k->second.find(name ? name : "");
    if (v == k->second.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = v->second;
    if (value.type == REG_SZ && value.text.size() > kMaxString) return ERROR_FILE_NOT_FOUND;
    // The size counts the terminator: "abc" needs 4. With a buffer of 3 the caller gets
    // ERROR_MORE_DATA and 4 in *size; with null data it gets just the size.
    DWORD needed = value.type == REG_SZ ? static_cast<DWORD>(value.text.size() + 1) : 4;
    if (type) *type = value.type;
    // Without a size the buffer's room is unknown, so nothing is copied.
    if (!size) return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (value.type == REG_SZ)
        std::memcpy(data, value.text.c_str(), needed);
    else
        std::memcpy(data, &value.number, 4);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> g(Open().lock);
    return Open().keys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
