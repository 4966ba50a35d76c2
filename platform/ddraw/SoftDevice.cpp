// The device: DirectDrawCreate, surfaces, clippers and the emulated display mode.
#include "platform/Display.h"
#include "platform/backend/Backend.h"
#include "platform/ddraw/DisplayFormat.h"
#include "platform/ddraw/Faults.h"
#include "platform/ddraw/SoftClipper.h"
#include "platform/ddraw/SoftSurface.h"

namespace nuv::ddraw {
namespace {

// Starts with one reference, owned by the caller of DirectDrawCreate, and deletes itself when the
// last is released.
class SoftDevice : public IDirectDraw {
public:
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        DWORD left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

    // Only windowed use is offered; exclusive or full-screen flags are refused.
    HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
        return flags == DDSCL_NORMAL ? DD_OK : DDERR_INVALIDPARAMS;
    }

    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override {
        if (!desc || !out) return DDERR_INVALIDPARAMS;
        *out = nullptr;
        // DD_OK is zero, so only an injected failure enters the branch. Bad pointers are rejected
        // earlier and use none up.
        if (HRESULT fault = TakeFault(FaultKind::CreateSurface)) return fault;
        const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
        // A primary surface ignores any width and height in the description, since it follows the
        // current display mode.
        if (caps & DDSCAPS_PRIMARYSURFACE) {
            *out = SoftSurface::NewPrimary(m_format);
            return DD_OK;
        }
        // Both sizes must be flagged as present and nonzero, and must fit an int because of the
        // casts below: 0x80000000 would turn negative.
        if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc->dwWidth == 0 ||
            desc->dwHeight == 0 || desc->dwWidth > 0x7FFFFFFF || desc->dwHeight > 0x7FFFFFFF)
            return DDERR_INVALIDPARAMS;
        SoftSurface* s = SoftSurface::NewOffscreen(static_cast<int>(desc->dwWidth), static_cast<int>(desc->dwHeight),
                                                   caps, m_format);
        if (!s) return DDERR_OUTOFMEMORY;
        *out = s;
        return DD_OK;
    }

    HRESULT CreateClipper(DWORD, IDirectDrawClipper** out, void*) override {
        if (!out) return DDERR_INVALIDPARAMS;
        *out = new SoftClipper;
        return DD_OK;
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (width == 0 || height == 0) return DDERR_INVALIDPARAMS;
        // Asking for the real desktop size ends the emulation instead of emulating an identical
        // mode. On a 1920x1080 desktop, 640x480 is emulated and 1920x1080 restores; depth plays no
        // part in the choice.
        SIZE desk = backend::Current().Desktop();
        if (static_cast<LONG>(width) == desk.cx && static_cast<LONG>(height) == desk.cy)
            RestoreVirtualDisplayMode();
        else
            SetVirtualDisplayMode(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitsPerPixel));
        return DD_OK;
    }

    HRESULT RestoreDisplayMode() override {
        nuv::RestoreVirtualDisplayMode();
        return DD_OK;
    }

private:
    DWORD m_refs = 1;
    // Read once per device, so all its surfaces share one format and a later change of the setting
    // affects only new devices.
    DisplayFormat m_format = ReadDisplayFormat();
};

}  // namespace
}  // namespace nuv::ddraw

HRESULT DirectDrawCreate(void* guid, IDirectDraw** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Only the default device exists, so any driver id is refused, with the output already null.
    if (guid) return DDERR_INVALIDDIRECTDRAWGUID;
    *out = new nuv::ddraw::SoftDevice;
    return DD_OK;
}
