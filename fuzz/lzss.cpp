// Decodes the input (after two bytes that give the destination size) into an exact-size buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/file/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint32_t destinationSize = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8);
    std::vector<uint8_t> source(data + 2, data + size);
    std::vector<uint8_t> out(destinationSize);
    LzssDecode(source.data(), static_cast<uint32_t>(source.size()), out.data(), destinationSize);
    return 0;
}
