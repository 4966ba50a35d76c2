// The layout of a save file and the helpers around it that need no game data: the body
// scrambler, the header block alone, and the thumbnail between a screen and the header buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/data/SaveHeader.h"
#include "game/data/ScriptState.h"
#include "game/script/VariableTable.h"

class CDirectDrawSurface;

namespace savefile {

constexpr int32_t kThumbWidth = 128;
constexpr int32_t kThumbHeight = 96;
constexpr size_t kPictureOffset = sizeof(SaveHeader);
constexpr size_t kPictureSize = kThumbWidth * kThumbHeight * 3;
constexpr size_t kHeaderBlock = kPictureOffset + kPictureSize;
constexpr size_t kBodySize = sizeof(ScriptState) + CVariableTable::kCapacity * sizeof(int32_t);
constexpr size_t kFileSize = kHeaderBlock + kBodySize;
static_assert(kHeaderBlock == 37212);
static_assert(kBodySize == 85336);
static_assert(kFileSize == 122548);

// The save body's key; reader and writer use only this one.
extern const char kSaveBodyKey[9];

}  // namespace savefile

// The rolling additive scrambler of the save body: byte i gains (or, decoding, loses) working key
// byte i mod 8, which then grows by (i mod 8) + 1.
void ScrambleBytes(bool decode, const char* key, uint8_t* bytes, size_t length);

// The header block (header and picture) of a save file into `buffer` (37212 bytes); 1, or 0 when
// the file cannot be read or is no save file (not exactly 122548 bytes).
int32_t ReadSaveHeader(const char* path, uint8_t* buffer);
// The header block over the first 37212 bytes of an existing file, the rest kept; the file is
// replaced whole, so a failed write leaves the old one. 1 or 0 (no such file, or not written).
int32_t WriteSaveHeader(const char* path, const uint8_t* buffer);

// The screen scaled to 640x480 in an 800x600 picture, then each 5x5 block averaged (rounded down)
// into the header buffer's 128x96 picture. Nothing without a picture on the surface.
void MakeSaveThumbnail(uint8_t* header, CDirectDrawSurface* surface);
// The stored picture onto a 128x96 surface.
void DrawSaveThumbnail(const uint8_t* header, CDirectDrawSurface* surface);
