// The table files of the script object.
#include <cstring>

#include "game/script/Script.h"
#include "game/script/TableFile.h"

namespace {

constexpr char kMissing[] = "スクリプトがありません";

}  // namespace

// The table is emptied before the read, so a failed load leaves no variables and a count of 0
// instead of the previous rows.
int32_t CScript::LoadNumCsv(const char* name) {
    CVariableTable& table = m_gameData.GetVariables();
    table.Clear();
    CTableFile file;
    if (!file.Read(m_scriptArchive, name, kMissing)) return 0;
    ReadNumRows(file.GetText(), table);
    return 1;
}

int32_t CScript::LoadIconListCsv(const char* name) {
    m_iconList.Clear();
    CTableFile file;
    if (!file.Read(m_scriptArchive, name, kMissing)) return 0;
    ReadIconListRows(file.GetText(), m_iconList);
    return 1;
}

// Entries and count are reset first; after a failed load FindHighlight therefore finds nothing and
// returns 0.
int32_t CScript::LoadHighlightCsv(const char* name) {
    std::memset(m_highlights, 0, sizeof m_highlights);
    m_highlightCount = 0;
    CTableFile file;
    if (!file.Read(m_scriptArchive, name, kMissing)) return 0;
    m_highlightCount = ReadHighlightRows(file.GetText(), m_highlights);
    return 1;
}

int32_t CScript::LoadNamePlateCsv(const char* name) {
    std::memset(m_namePlates, 0, sizeof m_namePlates);
    m_namePlateCount = 0;
    CTableFile file;
    if (!file.Read(m_scriptArchive, name, kMissing)) return 0;
    m_namePlateCount = ReadNamePlateRows(file.GetText(), m_namePlates);
    return 1;
}

// On duplicate keys the first row wins, unlike variables, where the last does. The whole 32-byte
// field is copied whatever the text's length, so `value` must have room for 32 bytes; it stays
// untouched when nothing matches.
int32_t CScript::FindHighlight(const char* key, char* value) const {
    for (int32_t i = 0; i < m_highlightCount; ++i) {
        if (std::strncmp(m_highlights[i].key, key, sizeof m_highlights[i].key) != 0) continue;
        std::memcpy(value, m_highlights[i].value, sizeof m_highlights[i].value);
        return 1;
    }
    return 0;
}

// Compares at most the 32 bytes of the name field and takes the first match. When 0 is returned,
// `x` and `y` keep what the caller put there.
int32_t CScript::FindNamePlate(const char* name, int32_t* x, int32_t* y) const {
    for (int32_t i = 0; i < m_namePlateCount; ++i) {
        if (std::strncmp(m_namePlates[i].name, name, sizeof m_namePlates[i].name) != 0) continue;
        *x = m_namePlates[i].x;
        *y = m_namePlates[i].y;
        return 1;
    }
    return 0;
}
