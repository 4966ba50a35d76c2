/*
 * Resets the character names and colours, then hands the text of the table file to the row reader.
 */
#include "game/script/NameTable.h"

#include <cstring>

#include "game/data/SystemData.h"
#include "game/script/TableFile.h"
#include "game/script/TableRows.h"

int32_t CNameTable::Load(SystemData& data) {
    // Cleared before the read, so a failed load leaves no old names behind.
    std::memset(data.characterColours, 0, sizeof data.characterColours);
    std::memset(data.characterNames, 0, sizeof data.characterNames);
    CTableFile file;
    if (!file.Read(m_archive, "name.csv", "NAME.csv がありません", false)) return 0;
    ReadNameRows(file.GetText(), data);
    return 1;
}
