// A whole entry of an archive read into a new buffer for parsing, one byte longer than the entry
// and ending in NUL. Each failure shows its box ("ERROR", the entry's name first): the size
// cannot be had or is 0, no room can be had, or the entry cannot be read.
#pragma once

#include <cstdint>
#include <memory>

class CArchive;

std::unique_ptr<char[]> ReadArchiveText(CArchive* archive, const char* name, uint32_t* size);
