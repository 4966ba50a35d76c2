/*
 * Enters caller-owned pixels in the shared object table as a bitmap already selected into a new
 * device context, and takes the pair out again. Each function holds the table's lock from lookup
 * to last change.
 */
#include "platform/gdi/SurfaceDc.h"

#include "platform/gdi/Objects.h"

namespace nuv::gdi {

HDC CreateSurfaceDc(const PixelBuffer& pixels) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    Bitmap b;
    b.pixels = pixels;  // memory stays null: nothing of it is ours to free
    uintptr_t bitmap = t.nextId++;
    uintptr_t dc = t.nextId++;
    b.selectedInto = dc;
    t.bitmaps[bitmap] = b;
    t.dcs[dc] = DeviceContext{nullptr, bitmap, false};
    return reinterpret_cast<HDC>(dc);
}

bool DeleteSurfaceDc(HDC handle) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    auto dc = t.dcs.find(reinterpret_cast<uintptr_t>(handle));
    if (dc == t.dcs.end() || dc->second.window || dc->second.screen) return false;
    auto bm = t.bitmaps.find(dc->second.bitmap);
    // Bitmaps with `memory` or a stock flag are not CreateSurfaceDc's, so such a DC stays in the
    // table.
    if (bm == t.bitmaps.end() || bm->second.memory || bm->second.stock) return false;
    t.bitmaps.erase(bm);
    ReleaseFont(t, dc->second);
    t.dcs.erase(dc);
    return true;
}

}  // namespace nuv::gdi
