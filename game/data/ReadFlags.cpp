// Read-flag lookups of the game data: which file record a script has, the KW ordinal of a line
// and the flag byte of one page.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/log/ErrorLog.h"
#include "game/app/ErrorBox.h"
#include "game/data/GameData.h"
#include "game/data/ReadFlagLayout.h"
#include "game/script/ScriptSource.h"
#include "platform/Cp932.h"

using readflags::kRecordName;
using readflags::kRecordSize;
using readflags::ReadU32;

uint32_t CGameData::ReadFileCount() const {
    if (m_readFlags.size() < 4) return 0;
    uint32_t n = ReadU32(m_readFlags.data());
    // A count the block cannot hold is cut to what it can.
    uint64_t fits = (m_readFlags.size() - 4) / (kRecordSize + 4);
    return n > fits ? static_cast<uint32_t>(fits) : n;
}

namespace {

// Start-up has already said that the table is missing; every load and page saying it again
// would stop the game at each one, so the lookups only log it.
void LogNoTable(const char* where) { g_errorLog.Print("%s : 既読情報が設定されていません", where); }

}  // namespace

int32_t CGameData::FindReadFile(const char* name) const {
    if (m_readFlags.empty()) {
        LogNoTable("CGameData::FindReadFile");
        return 0;
    }
    std::string_view wanted(name);
    uint32_t n = ReadFileCount();
    for (uint32_t i = 0; i < n; ++i) {
        const char* record = reinterpret_cast<const char*>(m_readFlags.data() + 4 + kRecordSize * i);
        std::string_view stored(record, strnlen(record, kRecordName));
        if (nuv::EqualsNoCase(stored, wanted)) return static_cast<int32_t>(i);
    }
    ShowErrorBox("既読ファイル名が検索できませんでした");
    return -1;
}

int32_t CGameData::GetKwIndex(const CScriptSource& source, int32_t line) {
    int32_t count = 0;
    std::string token;
    int32_t number = 0;
    for (int32_t i = 0; i <= line && source.GetToken(i, &token, &number); ++i) {
        if (!token.empty() && token[0] == '#') return -1;
        if (token.compare(0, 4, "<KW>") == 0) count++;
    }
    return count;
}

const uint8_t* CGameData::FlagAt(int32_t file, int32_t ordinal) const {
    uint32_t n = ReadFileCount();
    if (file < 0 || ordinal < 0 || static_cast<uint32_t>(file) >= n) return nullptr;
    size_t flags = 4 + (kRecordSize + 4) * static_cast<size_t>(n);
    uint64_t at = flags + static_cast<uint64_t>(ReadU32(m_readFlags.data() + 4 + kRecordSize * n + 4 * file)) +
                  static_cast<uint64_t>(ordinal);
    // The next file's offset bounds this one's pages (the page at that offset is still ours).
    uint64_t end = m_readFlags.size();
    if (static_cast<uint32_t>(file) + 1 < n)
        end = flags + static_cast<uint64_t>(ReadU32(m_readFlags.data() + 4 + kRecordSize * n + 4 * (file + 1))) + 1;
    if (at >= end || at >= m_readFlags.size()) return nullptr;
    return m_readFlags.data() + at;
}

bool CGameData::GetReadFlag(int32_t file, int32_t ordinal, int32_t* flag) const {
    if (m_readFlags.empty()) {
        LogNoTable("CGameData::GetReadFlag");
        return false;
    }
    const uint8_t* p = FlagAt(file, ordinal);
    if (!p) return false;
    *flag = static_cast<int8_t>(*p);
    return true;
}

bool CGameData::SetReadFlag(int32_t file, int32_t ordinal, uint8_t value) {
    if (m_readFlags.empty()) {
        LogNoTable("CGameData::SetReadFlag");
        return false;
    }
    uint8_t* p = const_cast<uint8_t*>(FlagAt(file, ordinal));
    if (!p) return false;
    *p = value;
    return true;
}
