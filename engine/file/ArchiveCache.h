// Cache of unpacked archive entries, keyed by the name as the caller spelled it. A limit of 0
// (as the game sets it) switches it off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchiveCache {
public:
    static constexpr uint32_t kDefaultLimit = 20000000;

    CArchiveCache();
    virtual ~CArchiveCache();
    CArchiveCache(const CArchiveCache&) = delete;
    CArchiveCache& operator=(const CArchiveCache&) = delete;

    void SetLimit(uint32_t bytes) { m_limit = bytes; }
    uint32_t Contains(const char* name) const;
    // 0 when absent, else the record's position + 1, which Get takes.
    uint32_t Find(const char* name) const;
    // Copies `size` bytes of the record (zeros past a shorter record).
    void Get(uint32_t position, void* destination, uint32_t size);
    // 1 when the name is cached already, else 0 (also when the limit is 0 or the data alone
    // exceeds it: nothing is kept then).
    uint32_t Add(const char* name, const void* data, uint32_t size);
    // Newest first, then most used first.
    void Sort();
    // Drops the last records while the total exceeds the limit.
    void Evict();
    void Clear();

    uint32_t GetLimit() const { return m_limit; }
    uint32_t GetTotal() const { return m_total; }
    size_t GetCount() const { return m_entries.size(); }

private:
    struct Record {
        std::string name;
        uint32_t size;
        uint32_t uses;
        std::unique_ptr<uint8_t[]> data;
        uint32_t time;
    };

    uint32_t m_limit = kDefaultLimit;
    uint32_t m_total = 0;
    std::vector<std::unique_ptr<Record>> m_entries;
};
