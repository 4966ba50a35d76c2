// The BMP reader on arbitrary bytes: every picture it accepts is walked whole, spare rows and
// alpha plane included, so a short allocation shows under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "engine/image/DIB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDIB dib;
    if (dib.CreateFromBmp(data, size) != 0) return 0;
    unsigned sum = 0;
    const uint8_t* bits = dib.GetBits();
    for (size_t i = 0; i < static_cast<size_t>(dib.GetStride()) * (dib.GetHeight() + 2); ++i) sum += bits[i];
    CAlphaPlane* alpha = dib.GetAlphaPlane();
    for (int y = 0; y < alpha->GetHeight(); ++y)
        for (int x = 0; x < alpha->GetWidth(); ++x) sum += alpha->GetRow(y)[x];
    dib.Release();
    return static_cast<int>(sum & 0);
}
