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
    CDIB copy;
    CDIB* screen = surface;
    if (surface->GetPixelFormat() != 0) {
        copy.Create(surface->GetWidth(), surface->GetHeight(), 1, 24);
        if (!copy.IsCreated()) return;
        copy.CopyFromSurface(surface);
        screen = &copy;
    }
    // The picture is the 800x600 screen stretched (nearest pixel) into its 640x480 corner, then
    // averaged in 5x5 cells. The stretch is not drawn: each cell reads the source pixels the
    // stretch would have put there, through the same column and row tables.
    const int32_t width = screen->GetWidth(), height = screen->GetHeight();
    int32_t column[kStretchW], row[kStretchH];
    for (int32_t i = 0; i < kStretchW; ++i) column[i] = 3 * static_cast<int32_t>(int64_t{i} * width / kStretchW);
    for (int32_t j = 0; j < kStretchH; ++j) row[j] = static_cast<int32_t>(int64_t{j} * height / kStretchH);
    uint8_t** rows = screen->GetRowTable();
    for (int32_t y = 0; y < kThumbHeight; ++y) {
        for (int32_t x = 0; x < kThumbWidth; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t dy = 0; dy < kCell; ++dy) {
                const uint8_t* line = rows[row[y * kCell + dy]];
                for (int32_t dx = 0; dx < kCell; ++dx) {
                    const uint8_t* p = line + column[x * kCell + dx];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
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
