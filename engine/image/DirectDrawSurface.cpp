/*
 * Keeps an image in one of two forms chosen by m_pixelFormat: code 0 passes the work to the CDIB
 * base, any other code uses m_surface and the description in m_desc. CreateSurface and LoadFile
 * both go through KeepSurfaceMemory, which stores the pointer and description that Lock, GetWidth,
 * GetHeight and GetPitch later answer from. Create and Load supply the manager's device and
 * register the surface; Release and the destructor take it off the list. Drawing code brackets
 * pixel access with Lock and Unlock and reports changed areas through the dirty rectangle.
 */
#include "engine/image/DirectDrawSurface.h"

#include <algorithm>
#include <cstring>

#include "engine/app/NUVApp.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/display/Draw.h"
#include "engine/log/ErrorLog.h"

namespace {

// OffscreenDesc adds these rows and KeepSurfaceMemory takes them off again: a picture 480 high
// gets a surface of 482 rows, while GetHeight answers 480.
constexpr uint32_t kSpareRows = 2;

// Null for DD_OK and for codes not listed here; Restore then returns the code without logging it.
const char* RestoreErrorName(HRESULT r) {
    switch (r) {
    case DDERR_NOEXCLUSIVEMODE: return "Restore DDERR_NOEXCLUSIVEMODE";
    case DDERR_WRONGMODE: return "Restore DDERR_WRONGMODE";
    case DDERR_IMPLICITLYCREATED: return "Restore DDERR_IMPLICITLYCREATED";
    case DDERR_INVALIDOBJECT: return "Restore DDERR_INVALIDOBJECT";
    case DDERR_INVALIDPARAMS: return "Restore DDERR_INVALIDPARAMS";
    case DDERR_OUTOFMEMORY: return "Restore DDERR_OUTOFMEMORY";
    case DDERR_UNSUPPORTED: return "Restore DDERR_UNSUPPORTED";
    case DDERR_GENERIC: return "Restore DDERR_GENERIC";
    default: return nullptr;
    }
}

DDSURFACEDESC OffscreenDesc(int width, int height, DWORD caps) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height) + kSpareRows;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | caps;
    return desc;
}

}  // namespace

CDirectDrawSurface::CDirectDrawSurface() { SetReceiverName("CDirectDrawSurface"); }

CDirectDrawSurface::~CDirectDrawSurface() {
    ReleaseSurface();
    // The manager must not keep a pointer to a destroyed object.
    CDirectDrawManager::RemoveSurface(this);
}

LRESULT CDirectDrawSurface::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return 0;
    // With code 0 this test also passes a surface that is not the back buffer, which then flips
    // without marking anything dirty.
    if (m_pixelFormat != 0 && !m_backBuffer) return 0;
    if (m_backBuffer) {
        ClearDirtyRect();
        AddDirtyRect(0, 0, GetWidth(), GetHeight());
    }
    if (g_pApp) g_pApp->GetDraw()->Flip();
    return 0;
}

int CDirectDrawSurface::Release() {
    // The format code itself is kept; in the DirectDraw form the cleared m_desc then makes width
    // and height 0.
    if (m_pixelFormat == 0) CDIB::Release();
    m_alpha.Release();
    m_hasAlpha = 0;  // the plane is gone: a later blank creation must not claim one
    m_surfaceFileName.clear();
    ReleaseSurface();
    m_desc = DDSURFACEDESC{};
    CDirectDrawManager::RemoveSurface(this);
    return 0;
}

void CDirectDrawSurface::ReleaseSurface() {
    if (m_surface) m_surface->Release();
    m_surface = nullptr;
    m_pixelPtr = nullptr;  // that memory went with the surface
}

// Needs a non-null m_surface. The lock serves only to learn the address and is given back at once;
// Lock later hands out this pointer for system memory, so a failure here makes it return null
// there.
void CDirectDrawSurface::KeepSurfaceMemory(DWORD lockFlags) {
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    m_pixelPtr = m_surface->Lock(nullptr, &locked, lockFlags, nullptr) == DD_OK
                     ? static_cast<uint8_t*>(locked.lpSurface)
                     : nullptr;
    if (m_pixelPtr) m_surface->Unlock(nullptr);
    m_desc = DDSURFACEDESC{};
    m_desc.dwSize = sizeof m_desc;
    m_surface->GetSurfaceDesc(&m_desc);
    m_desc.dwHeight -= kSpareRows;
}

int CDirectDrawSurface::CreateSurface(IDirectDraw* directDraw, int width, int height, uint32_t caps,
                                      uint32_t format) {
    if (format == 0) {
        m_pixelFormat = 0;
        m_memoryCaps = caps;
        return CDIB::Create(width, height, 1, 24);
    }
    if (m_surface) return 1;
    if (!directDraw || width <= 0 || height <= 0) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC desc = OffscreenDesc(width, height, caps);
    HRESULT r = directDraw->CreateSurface(&desc, &m_surface, nullptr);
    // Any failure is retried here, while LoadFile retries only when video memory has run out. Lock
    // decides by the recorded caps whether to use the kept pointer, so they must follow the retry.
    if (r != DD_OK) {
        desc = OffscreenDesc(width, height, DDSCAPS_SYSTEMMEMORY);
        r = directDraw->CreateSurface(&desc, &m_surface, nullptr);
        caps = kSystemMemory;
    }
    if (!m_surface) return r != DD_OK ? r : DDERR_GENERIC;
    m_alpha.Create(width, height);
    m_pixelFormat = format;
    KeepSurfaceMemory(0);
    m_memoryCaps = caps;
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::Create(int width, int height, uint32_t caps) {
    CDirectDrawManager* manager = GetDirectDrawManager();
    if (CreateSurface(manager->GetDirectDraw(), width, height, caps, manager->GetPixelFormat()) != 0) return 1;
    CDirectDrawManager::AddSurface(this);
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::LoadFile(IDirectDraw* directDraw, const char* name, uint32_t caps, uint32_t format,
                                 CArchive* archive) {
    if (format == 0) {
        m_pixelFormat = 0;
        m_memoryCaps = caps;
        return CDIB::Read(name, archive);
    }
    if (m_surface) return 1;
    CDIB picture;
    // Leaves before any member changes. Load takes this 0 as success and registers the surface, so
    // a successful Load does not prove that m_surface exists.
    if (picture.Read(name, archive) != CDIB::kRead) return 0;
    if (!directDraw) return DDERR_INVALIDPARAMS;
    const int width = picture.GetWidth(), height = picture.GetHeight();
    DDSURFACEDESC desc = OffscreenDesc(width, height, caps);
    HRESULT r = directDraw->CreateSurface(&desc, &m_surface, nullptr);
    if (r == DDERR_OUTOFVIDEOMEMORY) {
        desc = OffscreenDesc(width, height, DDSCAPS_SYSTEMMEMORY);
        r = directDraw->CreateSurface(&desc, &m_surface, nullptr);
        caps = kSystemMemory;
    }
    // Without a surface nothing was loaded: the caller learns why.
    if (!m_surface) return r != DD_OK ? r : DDERR_GENERIC;
    m_pixelFormat = format;
    KeepSurfaceMemory(DDLOCK_WAIT);

    HDC dc = nullptr;
    if (m_surface->GetDC(&dc) == DD_OK) {
        BitBlt(dc, 0, 0, width, height, picture.GetDC(), 0, 0, SRCCOPY);
        m_surface->ReleaseDC(dc);
    }
    m_alpha.Release();
    m_alpha.Create(width, height);
    if (picture.HasAlpha()) {
        m_hasAlpha = 1;
        // One byte per pixel without row padding: 640 x 480 copies 307200 bytes, so the plane must
        // first be made in the picture's size.
        std::memcpy(m_alpha.GetData(), picture.GetAlphaPlane()->GetData(),
                    static_cast<size_t>(width) * static_cast<size_t>(height));
    } else {
        m_hasAlpha = 0;
    }
    m_memoryCaps = caps;
    m_surfaceFileName = name;
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::Load(const char* name, CArchive* archive) {
    CDirectDrawManager* manager = GetDirectDrawManager();
    if (LoadFile(manager->GetDirectDraw(), name, kSystemMemory, manager->GetPixelFormat(), archive) != 0) return 1;
    CDirectDrawManager::AddSurface(this);
    ClearDirtyRect();
    return 0;
}

// No reference is added, so the caller's own passes to this object and ReleaseSurface gives it up.
// The surface is not entered in the manager's list.
int CDirectDrawSurface::Attach(IDirectDrawSurface* surface) {
    if (!surface) return 1;
    ReleaseSurface();
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    m_surface = surface;
    m_memoryCaps = kSystemMemory;
    m_width = static_cast<int32_t>(desc.dwWidth);
    m_height = static_cast<int32_t>(desc.dwHeight);
    CDirectDrawSurface* back = g_pApp ? g_pApp->GetDraw()->GetSecondarySurface() : nullptr;
    m_pixelFormat = back ? back->GetPixelFormat() : GetDirectDrawManager()->GetPixelFormat();
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    // Locked just long enough to read address and pitch. On failure m_pixelPtr stays null from
    // ReleaseSurface. The caps set above make Lock use this pointer without asking DirectDraw.
    if (surface->Lock(nullptr, &locked, 0, nullptr) == DD_OK) {
        m_pixelPtr = static_cast<uint8_t*>(locked.lpSurface);
        m_stride = static_cast<uint32_t>(locked.lPitch);
        surface->Unlock(nullptr);
    }
    // Kept whole: an adopted surface has no spare rows.
    m_desc = desc;
    return 0;
}

HRESULT CDirectDrawSurface::Restore() {
    if (!m_surface) return 1;
    HRESULT r = m_surface->Restore();
    if (r != DD_OK)
        if (const char* line = RestoreErrorName(r)) g_errorLog.Print("%s", line);
    return r;
}

std::string CDirectDrawSurface::GetFileName() const {
    return m_pixelFormat ? m_surfaceFileName : std::string(CDIB::GetFileName());
}

int CDirectDrawSurface::GetWidth() const {
    return m_pixelFormat ? static_cast<int>(m_desc.dwWidth) : CDIB::GetWidth();
}

int CDirectDrawSurface::GetHeight() const {
    return m_pixelFormat ? static_cast<int>(m_desc.dwHeight) : CDIB::GetHeight();
}

int CDirectDrawSurface::GetPitch() const {
    return m_pixelFormat ? static_cast<int>(m_desc.lPitch) : static_cast<int>(GetStride());
}

uint8_t* CDirectDrawSurface::Lock() {
    if (m_pixelFormat == 0) return GetBits();
    // The comparison is exact: caps that combine system memory with another flag take the
    // DirectDraw lock below.
    if (m_memoryCaps == kSystemMemory) return m_pixelPtr;
    if (!m_surface) return nullptr;
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    if (m_surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK) return nullptr;
    return static_cast<uint8_t*>(locked.lpSurface);
}

int CDirectDrawSurface::Unlock() {
    // Mirrors the tests in Lock, so DirectDraw is asked to unlock only where Lock really locked.
    // Call it only after Lock gave a pointer.
    if (m_pixelFormat == 0 || m_memoryCaps == kSystemMemory || !m_surface) return 0;
    return m_surface->Unlock(nullptr);
}

int CDirectDrawSurface::GetDC(HDC* dc) {
    if (m_pixelFormat == 0) {
        *dc = CDIB::GetDC();
        return 0;
    }
    if (!m_surface) return 1;
    *dc = nullptr;
    // When DirectDraw refuses, the result is still 0 and the handle stays null, so callers must
    // test the handle.
    m_surface->GetDC(dc);
    return 0;
}

int CDirectDrawSurface::ReleaseDC(HDC dc) {
    if (m_pixelFormat == 0) return 0;
    if (!m_surface) return 1;
    m_surface->ReleaseDC(dc);
    return 0;
}

void CDirectDrawSurface::AddDirtyRect(int left, int top, int right, int bottom) {
    // An empty rectangle is replaced, since taking the minimum with its zeros would pull left and
    // top to 0. Otherwise the two are enclosed: (10, 10, 20, 20) and (15, 5, 40, 18) give (10, 5,
    // 40, 20).
    if (!HasDirtyRect()) {
        m_dirty[0] = left;
        m_dirty[1] = top;
        m_dirty[2] = right;
        m_dirty[3] = bottom;
        return;
    }
    m_dirty[0] = std::min(m_dirty[0], left);
    m_dirty[1] = std::min(m_dirty[1], top);
    m_dirty[2] = std::max(m_dirty[2], right);
    m_dirty[3] = std::max(m_dirty[3], bottom);
}

void CDirectDrawSurface::ClearDirtyRect() { std::memset(m_dirty, 0, sizeof m_dirty); }

uint32_t CDirectDrawSurface::HasDirtyRect() const {
    return (m_dirty[0] | m_dirty[1] | m_dirty[2] | m_dirty[3]) != 0;
}

void CDirectDrawSurface::GetDirtyRect(int* left, int* top, int* right, int* bottom) const {
    *left = m_dirty[0];
    *top = m_dirty[1];
    *right = m_dirty[2];
    *bottom = m_dirty[3];
}
