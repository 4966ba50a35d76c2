// Read-only reader of one packed archive: the index is loaded once into a map keyed by the
// lower-cased entry name; each read opens the file anew and unpacks with LZSS when the archive is
// a packed one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/file/ArchiveCache.h"
#include "engine/file/ArchiveEntry.h"

struct ArchiveIndexValue {
    ArchiveEntry entry;
    uint32_t ordinal;  // 0-based position in the file's index (the picture-seen flags use it)
};

class CArchive {
public:
    using Index = std::map<std::string, ArchiveIndexValue>;

    CArchive();
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // At most 255 bytes are kept; empty means a plain index.
    void SetKey(const char* key);
    // 1 with the index loaded; 0 when the file is missing (message box) or its index does not fit
    // the file; the index of an earlier opening then stays.
    uint32_t Open(const char* path);
    // Null when absent, when the stored size is 0 or less as a signed number, when the stored
    // bytes do not lie inside the file, or (with a log line) when the unpacked size is more than
    // they can give: more than stored in a plain archive, more than LZSS expands them to in a
    // packed one.
    const ArchiveIndexValue* FindEntry(const char* name) const;
    // 1 with the unpacked size, or 0 with size 0.
    uint32_t GetFileSize(const char* name, uint32_t* size) const;
    // The destination holds the entry's unpacked size; exactly that many bytes are written, what
    // the file could not supply as zeros. 1 when read; 0 when absent or the file cannot be opened.
    uint32_t ReadFile(const char* name, void* destination);
    CArchiveCache* GetCache() { return &m_cache; }

    // Adds key[i mod k] to byte i; nothing with an empty key.
    static void DescrambleIndex(uint8_t* data, size_t size, const char* key);
    // "A" to "Z" become "a" to "z", byte by byte, trail bytes of double-byte characters included.
    static std::string LowerName(const char* name, size_t maxLength);

    // Walked in byte order of the lower-cased names.
    const Index& GetIndex() const { return m_index; }
    const char* GetPath() const { return m_path; }
    uint32_t IsPacked() const { return m_packed; }
    uint32_t GetCount() const { return m_count; }
    uint32_t IsOpened() const { return m_opened; }

private:
    char m_path[260] = {};
    char m_key[256] = {};
    uint32_t m_packed = 0;
    uint32_t m_count = 0;
    uint32_t m_opened = 0;
    Index m_index;
    CArchiveCache m_cache;
    uint64_t m_fileSize = 0;  // at opening; records reaching past it count as absent
};
