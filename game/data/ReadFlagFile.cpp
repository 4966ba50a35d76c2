// sys\kidoku.dat: the read-flag table built from the Script archive, read and written whole.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file/Archive.h"
#include "game/app/ErrorBox.h"
#include "game/data/FieldText.h"
#include "game/data/GameData.h"
#include "game/data/ReadFlagLayout.h"
#include "platform/Files.h"

namespace {

using readflags::kRecordName;
using readflags::kRecordSize;
using readflags::kSpare;

// The name records' scrambler key; reader and writer use only this one.
constexpr char kReadFlagKey[] = "Kd4q";
static_assert(sizeof(kReadFlagKey) == 5);

uint32_t Count(const std::vector<uint8_t>& t) { return t.size() < 4 ? 0 : readflags::ReadU32(t.data()); }

// Adds (or takes away) the key from the record bytes, counted from the first record's first byte.
void Scramble(std::vector<uint8_t>& t, bool add) {
    uint64_t n = Count(t);
    uint64_t bytes = n * kRecordSize;
    if (t.size() < 4 + bytes) bytes = t.size() > 4 ? t.size() - 4 : 0;
    for (uint64_t j = 0; j < bytes; ++j) {
        uint8_t k = static_cast<uint8_t>(kReadFlagKey[j % 4]);
        t[4 + j] = static_cast<uint8_t>(add ? t[4 + j] + k : t[4 + j] - k);
    }
}

// Every first-flag offset lies inside the flag area.
bool OffsetsFit(const std::vector<uint8_t>& t) {
    const uint64_t n = Count(t);
    const uint64_t flags = 4 + 36 * n;
    if (t.size() < flags) return false;
    for (uint64_t i = 0; i < n; ++i)
        if (readflags::ReadU32(t.data() + 4 + kRecordSize * n + 4 * i) > t.size() - flags) return false;
    return true;
}

bool IsCsv(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".csv") == 0; }

// True when some name record is an entry of the archive: a table made for other scripts (the same
// size by chance, or from another game) would find no page of this one.
bool NamesSomeEntry(const std::vector<uint8_t>& t, const CArchive& scripts) {
    const uint32_t n = Count(t);
    for (uint32_t i = 0; i < n; ++i) {
        const char* record = reinterpret_cast<const char*>(t.data() + 4 + kRecordSize * i);
        if (scripts.GetIndex().count(CArchive::LowerName(record, kRecordName))) return true;
    }
    return false;
}

std::string KidokuPath(const char* baseFolder, bool makeFolder) {
    std::string folder = std::string(baseFolder ? baseFolder : "") + "sys\\";
    if (makeFolder) CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "kidoku.dat";
}

}  // namespace

uint32_t CGameData::CountKwTags(CArchive* scripts, const char* name) {
    if (!name || IsCsv(name)) return 0;
    uint32_t size = 0;
    if (!scripts || !scripts->GetFileSize(name, &size) || size == 0) {
        ShowErrorBox("既読情報がありません", name);
        return 0;
    }
    std::vector<char> text;
    try {
        text.assign(static_cast<size_t>(size) + kSpare, '\0');
    } catch (const std::bad_alloc&) {
        ShowErrorBox("既読領域が確保できませんでした");
        return 0;
    }
    if (!scripts->ReadFile(name, text.data())) {
        ShowErrorBox("既読情報がありません", name);
        return 0;
    }
    uint32_t count = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '<') continue;
        size_t end = i + 1;
        while (end < size && text[end] != '>') ++end;
        if (end - i - 1 == 2 && text[i + 1] == 'K' && text[i + 2] == 'W') ++count;
        i = end;
    }
    return count;
}

bool CGameData::CreateReadFlags(const char* baseFolder, CArchive* scripts) {
    if (!scripts) return false;
    const CArchive::Index& index = scripts->GetIndex();
    const uint32_t n = static_cast<uint32_t>(index.size());
    std::vector<uint32_t> counts;
    counts.reserve(n);
    uint64_t total = 0;
    for (const auto& [lower, value] : index) {
        counts.push_back(CountKwTags(scripts, FieldText(value.entry.name).c_str()));
        total += counts.back();
    }
    std::vector<uint8_t> table;
    uint64_t size = 4 + 36ull * n + total + kSpare;
    try {
        table.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        ShowErrorBox("既読情報生成用の領域が確保できません");
        return false;
    }
    readflags::WriteU32(table.data(), n);
    uint32_t i = 0, sum = 0;
    for (const auto& [lower, value] : index) {
        uint8_t* record = table.data() + 4 + kRecordSize * i;
        std::memcpy(record, value.entry.name, strnlen(value.entry.name, kRecordName));
        readflags::WriteU32(table.data() + 4 + kRecordSize * n + 4 * i, sum);
        sum += counts[i];
        ++i;
    }
    SetReadFlagTable(std::move(table));
    return SaveReadFlags(baseFolder);
}

bool CGameData::LoadReadFlags(const char* baseFolder, CArchive* scripts) {
    std::string path = KidokuPath(baseFolder, false);
    std::FILE* f = nuv::OpenFile(path.c_str(), "rb");
    if (!f) return CreateReadFlags(baseFolder, scripts);
    std::vector<uint8_t> table;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 4 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            table.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            std::fclose(f);
            ShowErrorBox("既読情報展開用の領域が確保できません");
            return false;
        }
        ok = std::fread(table.data(), 1, table.size(), f) == table.size();
    }
    std::fclose(f);
    // A file too short for its own count, or whose offsets point past its flags, is rebuilt
    // rather than trusted (its pages could never be flagged).
    if (!ok || !OffsetsFit(table)) return CreateReadFlags(baseFolder, scripts);
    Scramble(table, false);
    if (scripts && !scripts->GetIndex().empty() && !NamesSomeEntry(table, *scripts))
        return CreateReadFlags(baseFolder, scripts);
    SetReadFlagTable(std::move(table));
    return true;
}

bool CGameData::SaveReadFlags(const char* baseFolder) const {
    if (m_readFlags.empty()) return false;
    std::vector<uint8_t> block = m_readFlags;
    Scramble(block, true);
    std::string path = KidokuPath(baseFolder, true);
    return nuv::WriteWholeFile(path.c_str(), block.data(), block.size());
}
