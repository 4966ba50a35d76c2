// The factory settings of the system data.
#pragma once

#include <cstdint>

class CNameTable;
struct SystemData;

// keep 0 (no file yet) starts from a zeroed record; keep 1 (the option dialog's default button)
// keeps the picture-seen flags, the words at 10764 and 10768, the save list's sort key and
// direction and the system-wide variable values. The names and colours come from name.csv
// through `names` (cleared when it is null or the table cannot be read).
void SetDefaultSystemData(SystemData& data, int32_t keep, CNameTable* names);
