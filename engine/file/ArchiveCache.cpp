#include "engine/file/ArchiveCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Time.h"

CArchiveCache::CArchiveCache() = default;

CArchiveCache::~CArchiveCache() = default;

uint32_t CArchiveCache::Contains(const char* name) const { return Find(name) != 0 ? 1 : 0; }

uint32_t CArchiveCache::Find(const char* name) const {
    if (!name) return 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->name == name) return static_cast<uint32_t>(i + 1);
    return 0;
}

void CArchiveCache::Get(uint32_t position, void* destination, uint32_t size) {
    if (position == 0 || position > m_entries.size()) return;
    Record& r = *m_entries[position - 1];
    uint32_t n = std::min(size, r.size);
    if (n) std::memcpy(destination, r.data.get(), n);
    if (size > n) std::memset(static_cast<uint8_t*>(destination) + n, 0, size - n);
    r.uses++;
    Sort();
    Evict();
}

uint32_t CArchiveCache::Add(const char* name, const void* data, uint32_t size) {
    if (!name) return 0;
    if (Contains(name)) return 1;
    // A record that could never fit is not kept, rather than emptying the cache for it.
    if (m_limit == 0 || size > m_limit) return 0;
    m_total += size;
    Sort();
    Evict();
    auto record = std::make_unique<Record>();
    record->name = name;
    record->size = size;
    record->uses = 0;
    record->data = std::make_unique<uint8_t[]>(size);
    if (size) std::memcpy(record->data.get(), data, size);
    record->time = timeGetTime();
    m_entries.push_back(std::move(record));
    return 0;
}

void CArchiveCache::Sort() {
    size_t n = m_entries.size();
    if (n < 2) return;
    // Two exchange sorts; the second, by use count, decides the final order.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (m_entries[j]->time > m_entries[i]->time) std::swap(m_entries[i], m_entries[j]);
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (m_entries[j]->uses > m_entries[i]->uses) std::swap(m_entries[i], m_entries[j]);
}

void CArchiveCache::Evict() {
    // While a newcomer is being added its size is counted but it is not listed yet: stop at the
    // last record rather than run past it.
    while (m_total > m_limit && !m_entries.empty()) {
        m_total -= m_entries.back()->size;
        m_entries.pop_back();
    }
}

void CArchiveCache::Clear() {
    m_entries.clear();
    m_total = 0;
}
