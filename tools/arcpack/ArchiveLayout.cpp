/*
 * Builds the archive in one growing buffer: LayOut reserves header and index as zeros, fills each
 * entry while appending that record's bytes, and calls ScrambleIndex once every entry is written.
 */
#include "tools/arcpack/ArchiveLayout.h"

#include <algorithm>
#include <cstring>

#include "engine/file/ArchiveEntry.h"

namespace arcpack {

namespace {

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void ScrambleIndex(uint8_t* data, size_t size, const std::string& key) {
    if (key.empty()) return;
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(data[i] - static_cast<uint8_t>(key[i % key.size()]));
}

std::vector<uint8_t> LayOut(const std::vector<Record>& records, bool packed, const std::string& key) {
    const size_t indexSize = records.size() * kArchiveEntrySize;
    std::vector<uint8_t> out(kArchiveHeaderSize + indexSize);
    PutU32(out, 0, static_cast<uint32_t>(records.size()));
    PutU32(out, 4, packed ? 1 : 0);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        size_t at = kArchiveHeaderSize + i * kArchiveEntrySize;
        std::memcpy(&out[at], r.name.data(), std::min<size_t>(r.name.size(), 32));
        PutU32(out, at + 32, r.size);
        PutU32(out, at + 36, r.storedSize.value_or(static_cast<uint32_t>(r.stored.size())));
        // The buffer's end is where this record's bytes will start, so it must be read before the
        // insert below. After a first record of 10 bytes, the second offset is 10 higher.
        PutU32(out, at + 40, r.offset.value_or(static_cast<uint32_t>(out.size())));
        out.insert(out.end(), r.stored.begin(), r.stored.end());
    }
    // Entries are written plain above, so scrambling comes last. The header stays plain.
    ScrambleIndex(&out[kArchiveHeaderSize], indexSize, key);
    return out;
}

}  // namespace arcpack
