/*
 * Collects named records one at a time and turns them into an archive. Add checks a name, packs
 * the data if asked and keeps it in memory; Build hands the records to LayOut in the order they
 * were added, and WriteTo saves that result.
 */
#include "tools/arcpack/ArchiveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/arcpack/LzssEncoder.h"

namespace arcpack {

ArchiveWriter::ArchiveWriter(bool packed, std::string key) : m_packed(packed), m_key(std::move(key)) {}

// Works on bytes, so the second byte of a two-byte CP932 character is lowered too when it falls in
// "A" to "Z".
std::string ArchiveWriter::LowerName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool ArchiveWriter::Add(const std::string& name, const std::vector<uint8_t>& data, std::string* error) {
    if (name.size() >= 32) {
        if (error) *error = "name longer than 31 bytes: " + name;
        return false;
    }
    if (name.find('\0') != std::string::npos) {
        if (error) *error = "name holds a NUL byte";
        return false;
    }
    // On a clash emplace keeps the old entry, so it->second is the earlier spelling.
    auto [it, added] = m_lowerNames.emplace(LowerName(name), name);
    if (!added) {
        if (error) *error = "names differ only in letter case: " + it->second + " and " + name;
        return false;
    }
    Record r;
    r.name = name;
    r.size = static_cast<uint32_t>(data.size());
    r.stored = m_packed ? LzssEncode(data.data(), data.size()) : data;
    m_records.push_back(std::move(r));
    return true;
}

std::vector<uint8_t> ArchiveWriter::Build() const { return LayOut(m_records, m_packed, m_key); }

bool ArchiveWriter::WriteTo(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes = Build();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so a failure here also counts as a failed write.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && error) *error = path + ": " + std::strerror(errno);
    return ok;
}

}  // namespace arcpack
