/*
 * Keeps key and file pairs in a fixed array filled from the front, where an empty key marks the
 * end for lookups.
 */
#include "game/script/IconList.h"

#include <cstring>

#include "game/script/CsvFields.h"

CIconList::CIconList() { Clear(); }

int32_t CIconList::Clear() {
    std::memset(m_entries, 0, sizeof m_entries);
    m_count = 0;
    return 1;
}

// Duplicate keys are accepted, but Find returns the earliest, so a later one is reachable only by
// index.
int32_t CIconList::Add(const char* key, const char* file) {
    if (m_count >= kCapacity) return 0;
    IconEntry& e = m_entries[m_count++];
    CopyField(e.key, sizeof e.key, key);
    CopyField(e.file, sizeof e.file, file);
    return 1;
}

int32_t CIconList::Find(const char* key) const {
    for (int32_t i = 0; i < m_count && m_entries[i].key[0] != 0; ++i)
        if (std::strcmp(m_entries[i].key, key) == 0) return i;
    return -1;
}

int32_t CIconList::GetFile(int32_t index, char* file) const {
    // Testing against the capacity is enough, because Clear zeroes the unused rows and their keys
    // are empty.
    if (index < 0 || index >= kCapacity || m_entries[index].key[0] == 0) return 0;
    std::memcpy(file, m_entries[index].file, sizeof m_entries[index].file);
    return 1;
}
