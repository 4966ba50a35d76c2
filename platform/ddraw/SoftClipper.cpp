/*
 * Holds a reference-counted window handle that is checked only when set, so the window may have
 * been destroyed by the time it is read.
 */
#include "platform/ddraw/SoftClipper.h"

#include "platform/Window.h"

namespace nuv::ddraw {

DWORD SoftClipper::Release() {
    DWORD left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT SoftClipper::SetHWnd(DWORD flags, HWND hwnd) {
    // Null is accepted and detaches the window.
    if (flags != 0 || (hwnd && !IsWindow(hwnd))) return DDERR_INVALIDPARAMS;
    m_window = hwnd;
    return DD_OK;
}

HRESULT SoftClipper::GetHWnd(HWND* hwnd) {
    if (!hwnd) return DDERR_INVALIDPARAMS;
    *hwnd = m_window;
    return DD_OK;
}

}  // namespace nuv::ddraw
