// Builds an archive the game can read: checks the names, packs the data when asked, lays out the
// scrambled index.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/file/ArchiveKey.h"
#include "tools/arcpack/ArchiveLayout.h"

namespace arcpack {

class ArchiveWriter {
public:
    explicit ArchiveWriter(bool packed, std::string key = kArchiveIndexKey);

    // False with the reason for a name of 32 bytes or more, or one that equals an earlier name
    // once "A" to "Z" are lowered byte by byte (the reader would keep only the later one).
    bool Add(const std::string& name, const std::vector<uint8_t>& data, std::string* error);
    std::vector<uint8_t> Build() const;
    // Writes the archive to a host path; false with the reason.
    bool WriteTo(const std::string& path, std::string* error) const;

    // The reader's lower-casing.
    static std::string LowerName(const std::string& name);

private:
    bool m_packed;
    std::string m_key;
    std::vector<Record> m_records;
    // Lowered name -> the name as added, so a clash is found without a scan of every record.
    std::unordered_map<std::string, std::string> m_lowerNames;
};

}  // namespace arcpack
