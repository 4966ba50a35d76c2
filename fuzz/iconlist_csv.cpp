// iconlist.csv rows on arbitrary bytes: the count stays within the list and every file name read
// back is terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/script/IconList.h"
#include "game/script/TableRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = std::make_unique<CIconList>();
    ReadIconListRows(std::string_view(reinterpret_cast<const char*>(data), size), *list);
    if (list->GetCount() > CIconList::kCapacity) __builtin_trap();
    char file[32];
    for (int32_t i = 0; i < CIconList::kCapacity; ++i) {
        if (!list->GetFile(i, file)) continue;
        if (strnlen(file, sizeof file) >= sizeof file) __builtin_trap();
    }
    list->Find("");
    return 0;
}
