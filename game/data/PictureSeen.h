// The picture-seen flags of the system data: one word per entry of the picture archive, indexed
// by the entry's position in its index. Marking and reading go through the same bound.
#pragma once

#include <cstdint>

class CArchive;
struct SystemData;

// The flag of the picture `file` (with its extension), or null when the archive has no such
// entry or its position lies past the flags.
uint32_t* PictureSeenFlag(SystemData& data, const CArchive* pict, const char* file);
