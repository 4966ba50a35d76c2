// The index key of all five archives: the game hands it to every reader, our packer writes with it.
#pragma once

inline constexpr char kArchiveIndexKey[] = "vQ7";
static_assert(sizeof(kArchiveIndexKey) == 4);
