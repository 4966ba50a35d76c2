// The byte layout of an archive: header, scrambled index, then each record's stored bytes in
// record order. No checks: the tests lay out damaged archives with it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arcpack {

struct Record {
    std::string name;             // 32 bytes at most; exactly 32 leaves no terminator
    std::vector<uint8_t> stored;  // the bytes in the file (packed already in a packed archive)
    uint32_t size = 0;            // unpacked length for the index
    // What the index says instead of the truth, for damaged fixtures.
    std::optional<uint32_t> storedSize;
    std::optional<uint32_t> offset;
};

// Stores byte i of the index as (byte - key[i mod k]) mod 256; nothing with an empty key.
void ScrambleIndex(uint8_t* data, size_t size, const std::string& key);

std::vector<uint8_t> LayOut(const std::vector<Record>& records, bool packed, const std::string& key);

}  // namespace arcpack
