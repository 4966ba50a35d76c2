/*
 * Holds the variables in a fixed array, reached by row or by name. Define fills a row without
 * counting it, so SetCount has to follow before Get and Set can find it by name; access by index
 * covers the full capacity regardless of the count. Set and SetAt both pass the value through the
 * record's own limits.
 */
#include "game/script/VariableTable.h"

#include <cstring>

#include "platform/Cp932.h"

CVariableTable::CVariableTable() { Clear(); }

int32_t CVariableTable::Clear() {
    std::memset(m_records, 0, sizeof m_records);
    m_count = 0;
    return 1;
}

int32_t CVariableTable::Define(int32_t index, const char* name, int32_t initial, int32_t minimum, int32_t maximum) {
    if (index < 0 || index >= kCapacity) return 0;
    VariableRecord& r = m_records[index];
    std::memset(&r, 0, sizeof r);
    // At most 35 bytes go into the zeroed 36-byte field, so the name keeps its terminating NUL.
    std::memcpy(r.name, name, nuv::CutToCharBoundary(name, kMaxName));
    r.value = initial;
    r.initial = initial;
    r.minimum = minimum;
    r.maximum = maximum;
    return 1;
}

int32_t CVariableTable::FindLast(const char* name) const {
    // SetCount takes any number, so the search is held to the array here; a count of 0 or less
    // finds nothing.
    int32_t last = m_count < kCapacity ? m_count : kCapacity;
    // Searching backwards makes the later row win: with the same name in rows 3 and 8, row 8 is
    // read and written.
    for (int32_t i = last - 1; i >= 0; --i)
        if (std::strcmp(m_records[i].name, name) == 0) return i;
    return -1;
}

int32_t CVariableTable::Get(const char* name) const {
    int32_t i = FindLast(name);
    return i < 0 ? -1 : m_records[i].value;
}

int32_t CVariableTable::Set(const char* name, int32_t value) {
    int32_t i = FindLast(name);
    if (i < 0) return 0;
    m_records[i].value = Clamp(m_records[i], value);
    return 1;
}

int32_t CVariableTable::SetAt(int32_t index, int32_t value) {
    if (index < 0 || index >= kCapacity) return 0;
    m_records[index].value = Clamp(m_records[index], value);
    return 1;
}

int32_t CVariableTable::ResetGameVariables() {
    for (int32_t i = 0; i < kCapacity; ++i)
        if (!IsSystemWide(i)) m_records[i].value = m_records[i].initial;
    return 1;
}

const VariableRecord* CVariableTable::GetRecord(int32_t index) const {
    return index >= 0 && index < kCapacity ? &m_records[index] : nullptr;
}

bool CVariableTable::IsSystemWide(int32_t index) const {
    const VariableRecord* r = GetRecord(index);
    return r && nuv::StartsWithNoCase(r->name, "G_");
}

int32_t CVariableTable::Clamp(const VariableRecord& record, int32_t value) {
    // With limits 0 and 100, 120 gives 100. With minimum 10 and maximum 5, 3 gives 10 but 7 gives
    // 5.
    int32_t stored = value;
    if (value < record.minimum) stored = record.minimum;
    if (value > record.maximum) stored = record.maximum;
    return stored;
}
