// The clipper: remembers the window whose client area bounds blits to the primary surface.
#pragma once

#include "platform/DDraw.h"

namespace nuv::ddraw {

class SoftClipper : public IDirectDrawClipper {
public:
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override;
    HRESULT SetHWnd(DWORD flags, HWND hwnd) override;
    HRESULT GetHWnd(HWND* hwnd) override;
    HWND Window() const { return m_window; }

private:
    DWORD m_refs = 1;
    HWND m_window = nullptr;
};

}  // namespace nuv::ddraw
