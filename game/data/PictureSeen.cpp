/*
 * Turns a picture's file name into its archive ordinal, and that into a flag's address, refusing
 * ordinals past the array.
 */
#include "game/data/PictureSeen.h"

#include <iterator>

#include "engine/file/Archive.h"
#include "game/data/SystemData.h"

uint32_t* PictureSeenFlag(SystemData& data, const CArchive* pict, const char* file) {
    if (!pict || !file) return nullptr;
    const ArchiveIndexValue* entry = pict->FindEntry(file);
    if (!entry || entry->ordinal >= std::size(data.pictureSeen)) return nullptr;
    return &data.pictureSeen[entry->ordinal];
}
