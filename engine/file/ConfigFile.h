// A small key=value text file held as an ordered map (byte order, case-sensitive). Reading drops
// every blank and tab, skips comment lines and keys without a value, and keeps the first
// definition of a key; writing puts one "key=value" CR LF line per key in key order.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CArchive;

class CConfigFile {
public:
    using Map = std::map<std::string, std::string>;

    CConfigFile();
    virtual ~CConfigFile();

    // The entry of that name from the archive, or the file of that path without one; merged into
    // the map. 0 when missing, and with a log line when it is 2 GB or more or no room can be had
    // for it (the map stays as it was).
    uint32_t Load(const char* name, CArchive* archive);
    // Merges the lines of the text; a key already held keeps its value.
    uint32_t Parse(const char* text, uint32_t size);
    // An absent key is added with an empty value, which Save then writes.
    std::string GetString(const char* key);
    uint32_t SetString(const char* key, const char* value);
    void Clear();
    // 0 when the file cannot be written; the old file then stays as it was.
    uint32_t Save(const char* path);

    const Map& GetMap() const { return m_map; }

private:
    Map m_map;
};
