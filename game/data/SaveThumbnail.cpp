// The 128x96 picture of a save file's header block.
#include <cstring>

#include "engine/image/DirectDrawSurface.h"
#include "game/data/SaveFile.h"

namespace {

using savefile::kThumbHeight;
using savefile::kThumbWidth;

constexpr int32_t kStretchW = 640, kStretchH = 480, kCell = 5;

}  // namespace

void MakeSaveThumbnail(uint8_t* header, CDirectDrawSurface* surface) {
    if (!header) return;
    uint8_t* picture = header + savefile::kPictureOffset;
    std::memset(picture, 0, savefile::kPictureSize);
    if (!surface || surface->GetWidth() <= 0 || surface->GetHeight() <= 0) return;
    // In the DIB form the surface is its own 24-bit picture; a display-format one is copied first.
    CDIB copy, stretched;
    CDIB* screen = surface;
    if (surface->GetPixelFormat() != 0) {
        copy.Create(surface->GetWidth(), surface->GetHeight(), 1, 24);
        if (!copy.IsCreated()) return;
        copy.CopyFromSurface(surface);
        screen = &copy;
    }
    // Only the stretched 640x480 corner of the 800x600 picture is ever read.
    stretched.Create(kStretchW, kStretchH, 1, 24);
    if (!stretched.IsCreated()) return;
    stretched.StretchBlt(0, 0, kStretchW, kStretchH, screen, 0, 0, screen->GetWidth(), screen->GetHeight());
    uint8_t** rows = stretched.GetRowTable();
    for (int32_t y = 0; y < kThumbHeight; ++y) {
        for (int32_t x = 0; x < kThumbWidth; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t dy = 0; dy < kCell; ++dy) {
                const uint8_t* p = rows[y * kCell + dy] + 3 * x * kCell;
                for (int32_t dx = 0; dx < kCell * 3; dx += 3) {
                    sum[0] += p[dx];
                    sum[1] += p[dx + 1];
                    sum[2] += p[dx + 2];
                }
            }
            uint8_t* out = picture + 3 * (y * kThumbWidth + x);
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / (kCell * kCell));
        }
    }
}

void DrawSaveThumbnail(const uint8_t* header, CDirectDrawSurface* surface) {
    if (!header || !surface) return;
    CDIB picture;
    picture.Create(kThumbWidth, kThumbHeight, 1, 24);
    if (!picture.IsCreated()) return;
    uint8_t** rows = picture.GetRowTable();
    for (int32_t y = 0; y < kThumbHeight; ++y)
        std::memcpy(rows[y], header + savefile::kPictureOffset + 3 * kThumbWidth * y, 3 * kThumbWidth);
    surface->CopyFromDIB(&picture);
}
