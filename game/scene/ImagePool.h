// The game main's numbered store of the pictures that scene layers and message windows show.
// Layers refer to slots by number, so the current and the next scene can share one picture;
// each slot counts its references.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "game/scene/ImageEntry.h"

class CArchive;

class CImagePool {
public:
    static constexpr int32_t kSlots = 100;
    // The name of a slot filled with one colour ("no picture named").
    static const char kSolidName[];

    CImagePool();
    ~CImagePool();
    CImagePool(const CImagePool&) = delete;
    CImagePool& operator=(const CImagePool&) = delete;

    // Null for a number outside 0..99 (a layer without a picture holds -1).
    ImageEntry* GetEntry(int32_t n);
    CDirectDrawSurface* GetSurface(int32_t n);

    // The lowest free slot filled with count 1; its number, or -1 when every slot is in use.
    int32_t AllocLoad(const char* name, CArchive* archive);
    int32_t AllocSolid(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue);

    // A picture that cannot be read still occupies the slot, with an empty surface. 1; 0 for a
    // number outside 0..99.
    int32_t Load(int32_t n, int32_t refCount, const char* name, CArchive* archive);
    int32_t CreateSolid(int32_t n, int32_t refCount, int32_t width, int32_t height, uint8_t red, uint8_t green,
                        uint8_t blue);

    // The count afterwards; a release to 0 or below frees the slot. 0 for a number outside 0..99.
    int32_t AddRef(int32_t n);
    int32_t Release(int32_t n);
    // Colour, width and height stay in the entry. 1; 0 for a number outside 0..99.
    int32_t Free(int32_t n);
    int32_t FreeAll();

    // The whole table, as a save stores it and a load gives it back.
    const ImageEntry* GetEntries() const { return m_entries; }

private:
    static bool InRange(int32_t n) { return n >= 0 && n < kSlots; }
    int32_t FindFree() const;

    ImageEntry m_entries[kSlots];
    CDirectDrawSurface m_surfaces[kSlots];
};
