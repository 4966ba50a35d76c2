/*
 * Pairs a table of saved entries with surfaces at the same index and keeps the two in step. A slot
 * is claimed by finding a count of 0, filled from an archive or with one colour, shared by raising
 * its count and emptied once the count runs out. Load and CreateSolid fill the slot they are given
 * without looking at its count, so naming one in use replaces the picture for every holder of that
 * number.
 */
#include "game/scene/ImagePool.h"

#include <cstring>

const char CImagePool::kSolidName[] = "指定無し";

namespace {

// Keeps at most 31 bytes and zeroes the rest, so the field is terminated and no bytes of an older
// name reach a save. Null gives an empty name.
void CopyName(char (&field)[32], const char* name) {
    std::memset(field, 0, sizeof field);
    if (name) std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

CImagePool::CImagePool() {
    // Free leaves colour and size as they are, so without this fill those fields would start out
    // indeterminate.
    std::memset(m_entries, 0, sizeof m_entries);
    FreeAll();
}

CImagePool::~CImagePool() { FreeAll(); }

ImageEntry* CImagePool::GetEntry(int32_t n) { return InRange(n) ? &m_entries[n] : nullptr; }

CDirectDrawSurface* CImagePool::GetSurface(int32_t n) { return InRange(n) ? &m_surfaces[n] : nullptr; }

int32_t CImagePool::FindFree() const {
    for (int32_t n = 0; n < kSlots; ++n)
        if (m_entries[n].refCount == 0) return n;
    return -1;
}

int32_t CImagePool::AllocLoad(const char* name, CArchive* archive) {
    const int32_t n = FindFree();
    if (n >= 0) Load(n, 1, name, archive);
    return n;
}

int32_t CImagePool::AllocSolid(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
    const int32_t n = FindFree();
    if (n >= 0) CreateSolid(n, 1, width, height, red, green, blue);
    return n;
}

int32_t CImagePool::Load(int32_t n, int32_t refCount, const char* name, CArchive* archive) {
    if (!InRange(n)) return 0;
    ImageEntry& e = m_entries[n];
    CDirectDrawSurface& s = m_surfaces[n];
    // The caller's name may be this entry's own field.
    char copy[32];
    CopyName(copy, name);
    e.refCount = refCount;
    std::memcpy(e.name, copy, sizeof e.name);
    s.Release();
    s.Load(copy, archive);
    e.width = s.GetWidth();
    e.height = s.GetHeight();
    e.red = e.green = e.blue = 0;
    return 1;
}

int32_t CImagePool::CreateSolid(int32_t n, int32_t refCount, int32_t width, int32_t height, uint8_t red,
                                uint8_t green, uint8_t blue) {
    if (!InRange(n)) return 0;
    ImageEntry& e = m_entries[n];
    CDirectDrawSurface& s = m_surfaces[n];
    e.refCount = refCount;
    CopyName(e.name, kSolidName);
    s.Release();
    s.Create(width, height, CDirectDrawSurface::kSystemMemory);
    s.FillRect(0, 0, s.GetWidth(), s.GetHeight(), red, green, blue);
    e.width = s.GetWidth();
    e.height = s.GetHeight();
    e.red = red;
    e.green = green;
    e.blue = blue;
    return 1;
}

int32_t CImagePool::AddRef(int32_t n) {
    if (!InRange(n)) return 0;
    return ++m_entries[n].refCount;
}

int32_t CImagePool::Release(int32_t n) {
    if (!InRange(n)) return 0;
    // A count of 2 drops to 1 and the picture stays; 1 drops to 0 and the slot is freed. Releasing
    // a free slot gives -1, which Free sets back to 0, so FindFree can still hand it out.
    if (--m_entries[n].refCount <= 0) {
        Free(n);
        return 0;
    }
    return m_entries[n].refCount;
}

int32_t CImagePool::Free(int32_t n) {
    if (!InRange(n)) return 0;
    m_surfaces[n].Release();
    m_entries[n].refCount = 0;
    std::memset(m_entries[n].name, 0, sizeof m_entries[n].name);
    return 1;
}

int32_t CImagePool::FreeAll() {
    for (int32_t n = 0; n < kSlots; ++n) Free(n);
    return 1;
}
