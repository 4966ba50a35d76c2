// Parses the input as a key=value file, twice (the second merges), and reads every key back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/file/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CConfigFile config;
    const char* text = reinterpret_cast<const char*>(data);
    config.Parse(text, static_cast<uint32_t>(size));
    config.Parse(text, static_cast<uint32_t>(size / 2));
    std::string keys;
    for (const auto& [key, value] : config.GetMap()) keys += key;
    config.GetString(keys.c_str());
    return 0;
}
