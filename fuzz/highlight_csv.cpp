// highlight.csv rows on arbitrary bytes: the count stays within the table and every field is
// terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/script/TableRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HighlightEntry entries[kMaxHighlights];
    std::memset(entries, 0, sizeof entries);
    int32_t count = ReadHighlightRows(std::string_view(reinterpret_cast<const char*>(data), size), entries);
    if (count < 0 || count > kMaxHighlights) __builtin_trap();
    for (int32_t i = 0; i < count; ++i)
        if (strnlen(entries[i].key, 32) >= 32 || strnlen(entries[i].value, 32) >= 32) __builtin_trap();
    return 0;
}
