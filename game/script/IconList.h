// The inline icons that message text writes as "{key}": each key with its picture file.
#pragma once

#include <cstddef>
#include <cstdint>

struct IconEntry {
    char key[32];
    char file[32];
};
static_assert(sizeof(IconEntry) == 64);
static_assert(offsetof(IconEntry, key) == 0);
static_assert(offsetof(IconEntry, file) == 32);

class CIconList {
public:
    static constexpr int32_t kCapacity = 255;

    CIconList();

    int32_t Clear();
    // 0 when 255 entries exist. Key and file are cut at 31 bytes.
    int32_t Add(const char* key, const char* file);
    // The first entry whose key equals `key` exactly; the scan stops with -1 at the first
    // empty key (an empty row hides every row after it) or at the count.
    int32_t Find(const char* key) const;
    // Copies the entry's file name (32 bytes); 0 outside 0..254 or for an empty key.
    int32_t GetFile(int32_t index, char* file) const;

    int32_t GetCount() const { return m_count; }

private:
    IconEntry m_entries[kCapacity];
    int32_t m_count = 0;
};
