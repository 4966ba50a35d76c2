/*
 * Turns key=value text from an archive entry or a loose file into a sorted map and writes the map
 * back. Both sources are read whole into one buffer and go through Parse, which first cuts the
 * text into lines and then splits them at the first equals sign. Parse never overwrites, so of
 * several files loaded in a row the earliest wins; SetString does overwrite, and Clear gives a
 * fresh start.
 */
#include "engine/file/ConfigFile.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/log/ErrorLog.h"
#include "platform/Files.h"

CConfigFile::CConfigFile() = default;

CConfigFile::~CConfigFile() = default;

namespace {

// A text that reads as 2 GB or more is damage, as the script and table readers count it.
constexpr uint64_t kMaxTextBytes = 0x7FFFFFFF;

// Room for the whole text, or null with a log line for a size that is damage or cannot be had.
std::unique_ptr<char[]> TextBuffer(const char* name, uint64_t size) {
    // An empty text still gets one byte, so null stands for refusal alone and an empty file loads
    // as a success.
    std::unique_ptr<char[]> text(size <= kMaxTextBytes ? new (std::nothrow) char[size ? size : 1] : nullptr);
    if (!text) g_errorLog.Print("CConfigFile::Load refuses %s: %llu bytes", name, static_cast<unsigned long long>(size));
    return text;
}

}  // namespace

uint32_t CConfigFile::Load(const char* name, CArchive* archive) {
    std::unique_ptr<char[]> text;
    uint64_t size = 0;
    if (archive) {
        uint32_t entrySize = 0;
        if (!archive->GetFileSize(name, &entrySize)) return 0;
        size = entrySize;
        if (!(text = TextBuffer(name, size)) || !archive->ReadFile(name, text.get())) return 0;
    } else {
        std::FILE* f = nuv::OpenFile(name, "rb");
        if (!f) return 0;
        long end = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
        std::rewind(f);
        // A failed seek or tell leaves end at -1 and counts as an empty text.
        size = end > 0 ? static_cast<uint64_t>(end) : 0;
        text = TextBuffer(name, size);
        // The size shrinks to what was really read, so Parse stays out of bytes that were never
        // filled.
        if (text) size = std::fread(text.get(), 1, static_cast<size_t>(size), f);
        std::fclose(f);
        if (!text) return 0;
    }
    return Parse(text.get(), static_cast<uint32_t>(size));
}

uint32_t CConfigFile::Parse(const char* text, uint32_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (uint32_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (c == '\r') {
            if (!line.empty()) lines.push_back(std::move(line));
            // A moved-from string has no specified content; clearing makes it an empty line again.
            line.clear();
            if (i + 1 < size && text[i + 1] == '\n') ++i;
            continue;
        }
        line.push_back(c);
    }
    if (!line.empty()) lines.push_back(std::move(line));

    for (const std::string& l : lines) {
        if (l.starts_with("//")) continue;
        size_t eq = l.find('=');
        // "a = b = c" arrives here as "a=b=c" and gives key a with value b=c; "a=" is dropped.
        if (eq == std::string::npos || eq + 1 >= l.size()) continue;
        m_map.try_emplace(l.substr(0, eq), l.substr(eq + 1));
    }
    return 1;
}

std::string CConfigFile::GetString(const char* key) { return m_map.try_emplace(key ? key : "").first->second; }

uint32_t CConfigFile::SetString(const char* key, const char* value) {
    m_map.insert_or_assign(key ? key : "", value ? value : "");
    return 1;
}

void CConfigFile::Clear() { m_map.clear(); }

uint32_t CConfigFile::Save(const char* path) {
    std::string out;
    for (const auto& [key, value] : m_map) {
        out += key;
        out += '=';
        out += value;
        out += "\r\n";
    }
    return nuv::WriteWholeFile(path, out.data(), out.size()) ? 1 : 0;
}
