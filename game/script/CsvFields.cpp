/*
 * Copies text into a fixed field and zeroes the rest.
 */
#include "game/script/CsvFields.h"

#include <cstring>

#include "platform/Cp932.h"

void CopyField(char* destination, size_t size, std::string_view field) {
    // Without this return, size - 1 would wrap to a huge limit.
    if (size == 0) return;
    size_t n = nuv::CutToCharBoundary(field, size - 1);
    std::memcpy(destination, field.data(), n);
    std::memset(destination + n, 0, size - n);
}
