#include "engine/file/ConfigFile.h"

#include <cstdio>
#include <vector>

#include "engine/file/Archive.h"
#include "platform/Files.h"

CConfigFile::CConfigFile() = default;

CConfigFile::~CConfigFile() = default;

uint32_t CConfigFile::Load(const char* name, CArchive* archive) {
    std::vector<char> text;
    if (archive) {
        uint32_t size = 0;
        if (!archive->GetFileSize(name, &size)) return 0;
        text.resize(size);
        if (!archive->ReadFile(name, text.data())) return 0;
    } else {
        std::FILE* f = nuv::OpenFile(name, "rb");
        if (!f) return 0;
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        std::rewind(f);
        if (size > 0) {
            text.resize(static_cast<size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), f));
        }
        std::fclose(f);
    }
    return Parse(text.data(), static_cast<uint32_t>(text.size()));
}

uint32_t CConfigFile::Parse(const char* text, uint32_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (uint32_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (c == '\r') {
            if (!line.empty()) lines.push_back(std::move(line));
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
