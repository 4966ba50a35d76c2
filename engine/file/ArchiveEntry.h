// One record of an archive's index, as it reads once unscrambled; shared by the reader and our
// packer.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArchiveEntry {
    // NUL-terminated as written; a damaged index may fill all 32 bytes, so read it with that bound.
    char name[32];
    uint32_t size;        // unpacked length
    uint32_t storedSize;  // bytes in the file (the packed length in a packed archive)
    uint32_t offset;      // of the stored bytes from the start of the file
};
static_assert(sizeof(ArchiveEntry) == 44);
static_assert(offsetof(ArchiveEntry, name) == 0);
static_assert(offsetof(ArchiveEntry, size) == 32);
static_assert(offsetof(ArchiveEntry, storedSize) == 36);
static_assert(offsetof(ArchiveEntry, offset) == 40);

// The file starts with the entry count and the packed flag (u32 each), then the index.
constexpr uint32_t kArchiveHeaderSize = 8;
constexpr uint32_t kArchiveEntrySize = sizeof(ArchiveEntry);
