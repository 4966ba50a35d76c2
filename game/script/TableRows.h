// The row rules of the script runtime's table files, applied to a file's bytes. Each reader
// stops at its table's limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CIconList;
class CVariableTable;
struct SystemData;

struct HighlightEntry {
    char key[32];    // a picture file name
    char value[32];  // its mask picture
};
static_assert(sizeof(HighlightEntry) == 64);
static_assert(offsetof(HighlightEntry, key) == 0);
static_assert(offsetof(HighlightEntry, value) == 32);

struct NamePlateEntry {
    char name[32];  // speaker name
    int32_t x;      // top-left of the speaker's 56 x 32 cell in NAMECHIP.BMP
    int32_t y;
};
static_assert(sizeof(NamePlateEntry) == 40);
static_assert(offsetof(NamePlateEntry, name) == 0);
static_assert(offsetof(NamePlateEntry, x) == 32);
static_assert(offsetof(NamePlateEntry, y) == 36);

inline constexpr int32_t kMaxHighlights = 365;
inline constexpr int32_t kMaxNamePlates = 100;

// num.csv: a header, then rows name, initial, minimum, maximum; a line beginning with a
// carriage return takes no index. Defines the records and sets the count (at most 2000).
void ReadNumRows(std::string_view text, CVariableTable& table);
// iconlist.csv: a header, then rows unused, key, file; every line is a row, an empty one too.
void ReadIconListRows(std::string_view text, CIconList& list);
// highlight.csv: rows key, value; a line shorter than 3 bytes ends the table. The count.
int32_t ReadHighlightRows(std::string_view text, HighlightEntry (&entries)[kMaxHighlights]);
// name_plate.csv: rows name, x, y. The count.
int32_t ReadNamePlateRows(std::string_view text, NamePlateEntry (&entries)[kMaxNamePlates]);
// name.csv: a header, then rows red, green, blue, name; the name runs to a comma or the end of
// the line, so without a trailing comma the carriage return stays in it.
void ReadNameRows(std::string_view text, SystemData& data);
