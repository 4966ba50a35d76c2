/*
 * Turns the bytes of the table files into records. Each reader gets its lines from
 * CTableFile::SplitLines, takes fields from left to right with CCsvFields and places the record by
 * its row number or in order of arrival. The order of the Next calls is the column order, so none
 * can be moved or removed alone.
 */
#include "game/script/TableRows.h"

#include <string>
#include <vector>

#include "game/data/SystemData.h"
#include "game/script/CsvFields.h"
#include "game/script/DecimalText.h"
#include "game/script/IconList.h"
#include "game/script/TableFile.h"
#include "game/script/VariableTable.h"

void ReadNumRows(std::string_view text, CVariableTable& table) {
    std::vector<std::string_view> lines = CTableFile::SplitLines(text);
    int32_t row = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '\r') continue;
        CCsvFields f(lines[i]);
        std::string name(f.Next(","));
        int32_t initial = ParseDecimal(f.Next(","));
        int32_t minimum = ParseDecimal(f.Next(","));
        int32_t maximum = ParseDecimal(f.Next(","));
        // `row` counts accepted rows and lags behind `i` by the header and the skipped lines.
        // Define refuses row 2000, which ends the reading.
        if (!table.Define(row, name.c_str(), initial, minimum, maximum)) break;
        row++;
    }
    // Needed because Define leaves the count alone and lookups by name search only below it.
    table.SetCount(row);
}

void ReadIconListRows(std::string_view text, CIconList& list) {
    std::vector<std::string_view> lines = CTableFile::SplitLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        CCsvFields f(lines[i]);
        // The first column is unused but has to be consumed, or the key would be read from it.
        f.Next(",\r");
        // With the carriage return among the separators, the last field of a row comes out without
        // it.
        std::string key(f.Next(",\r"));
        std::string file(f.Next(",\r"));
        if (!list.Add(key.c_str(), file.c_str())) break;
    }
}

int32_t ReadHighlightRows(std::string_view text, HighlightEntry (&entries)[kMaxHighlights]) {
    int32_t count = 0;
    for (std::string_view line : CTableFile::SplitLines(text)) {
        // A blank line ends the table here, since at most its carriage return is left, 1 byte.
        if (line.size() < 3 || count >= kMaxHighlights) break;
        CCsvFields f(line);
        HighlightEntry& e = entries[count++];
        CopyField(e.key, sizeof e.key, f.Next(",\r"));
        CopyField(e.value, sizeof e.value, f.Next(",\r"));
    }
    return count;
}

int32_t ReadNamePlateRows(std::string_view text, NamePlateEntry (&entries)[kMaxNamePlates]) {
    int32_t count = 0;
    for (std::string_view line : CTableFile::SplitLines(text)) {
        if (count >= kMaxNamePlates) break;
        CCsvFields f(line);
        NamePlateEntry& e = entries[count++];
        CopyField(e.name, sizeof e.name, f.Next(","));
        e.x = ParseDecimal(f.Next(","));
        e.y = ParseDecimal(f.Next(",\r"));
    }
    return count;
}

void ReadNameRows(std::string_view text, SystemData& data) {
    std::vector<std::string_view> lines = CTableFile::SplitLines(text);
    int32_t row = 0;
    for (size_t i = 1; i < lines.size() && row < SystemData::kCharacters; ++i, ++row) {
        CCsvFields f(lines[i]);
        uint32_t red = static_cast<uint32_t>(ParseDecimal(f.Next(",")));
        uint32_t green = static_cast<uint32_t>(ParseDecimal(f.Next(",")));
        uint32_t blue = static_cast<uint32_t>(ParseDecimal(f.Next(",")));
        // Red 1, green 2 and blue 3 give 3 x 65536 + 2 x 256 + 1 = 197121, red in the lowest byte.
        data.characterColours[row] = blue * 65536u + green * 256u + red;
        CopyField(data.characterNames[row], sizeof data.characterNames[row], f.Next(","));
    }
}
