// The reader of name.csv: the 40 character names and their text colours in the system data.
#pragma once

#include <cstdint>

class CArchive;
struct SystemData;

class CNameTable {
public:
    // The Script archive it reads from; until it is set, or while it is not open, Load fails.
    void SetArchive(CArchive* archive) { m_archive = archive; }
    // Clears the names and colours, then fills them from "name.csv"; 1 or 0 (after the message
    // "NAME.csv がありません", the names and colours stay cleared).
    int32_t Load(SystemData& data);

private:
    CArchive* m_archive = nullptr;
};
