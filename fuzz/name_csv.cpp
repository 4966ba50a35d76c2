// name.csv rows on arbitrary bytes: the 40 names stay terminated and nothing after them in the
// system data is touched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/data/SystemData.h"
#include "game/script/TableRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto system = std::make_unique<SystemData>();
    std::memset(system.get(), 0x5A, sizeof *system);
    std::memset(system->characterNames, 0, sizeof system->characterNames);
    ReadNameRows(std::string_view(reinterpret_cast<const char*>(data), size), *system);
    for (const char* name : system->characterNames)
        if (strnlen(name, 260) >= 260) __builtin_trap();
    if (system->windowDisplay != 0x5A5A5A5A) __builtin_trap();
    return 0;
}
