/*
 * Keeps the DirectDraw device, the pixel format code and the list of live surfaces in step. Init
 * starts over with a new device, no code and an empty list; CreatePrimarySurface then derives the
 * code that the other creation calls pass on, so the primary has to come first. Reload and
 * CheckSurfaceLost walk the shared list in g_surfaceRegistry and do nothing while the code is 0.
 * That list holds bare pointers it does not own, so a surface must leave it before being
 * destroyed.
 */
#include "engine/display/DirectDrawManager.h"

#include <algorithm>
#include <string>

#include "engine/display/SurfaceRegistry.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/log/ErrorLog.h"

namespace {

// Null for a code without a name here; Init then logs the number alone.
const char* CreateErrorName(HRESULT r) {
    switch (r) {
    case DDERR_DIRECTDRAWALREADYCREATED: return "DDERR_DIRECTDRAWALREADYCREATED";
    case DDERR_NODIRECTDRAWHW: return "DDERR_NODIRECTDRAWHW";
    case DDERR_INVALIDDIRECTDRAWGUID: return "DDERR_INVALIDDIRECTDRAWGUID";
    case DDERR_GENERIC: return "DDERR_GENERIC";
    case DDERR_OUTOFMEMORY: return "DDERR_OUTOFMEMORY";
    case DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
    default: return nullptr;
    }
}

std::vector<CDirectDrawSurface*>& Surfaces() { return g_surfaceRegistry.surfaces; }

}  // namespace

CDirectDrawManager* GetDirectDrawManager() { return &g_directDrawManager; }

CDirectDrawManager::CDirectDrawManager() { SetReceiverName("CDirectDrawManager"); }

CDirectDrawManager::~CDirectDrawManager() {
    if (m_device) m_device->Release();
}

LRESULT CDirectDrawManager::EventProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// May be called again: the old device goes first. Only a useDIB of exactly 1 selects GDI drawing,
// which leaves m_device null, so CreatePrimarySurface answers 1 from then on.
HRESULT CDirectDrawManager::Init(HWND hwnd, uint32_t, uint32_t useDIB) {
    g_errorLog.Print("CDirectDrawManager::Init()");
    if (m_device) m_device->Release();
    m_device = nullptr;
    // The code came from the released device's primary; a new one decides it again.
    m_pixelFormat = 0;
    m_gdiMode = 0;
    ClearSurfaceList();
    if (useDIB == 1) {
        m_gdiMode = 1;
        return 1;
    }
    HRESULT r = DirectDrawCreate(nullptr, &m_device, nullptr);
    g_errorLog.Print("DirectDrawCreate = %d", static_cast<int>(r));
    if (r != DD_OK) {
        if (const char* name = CreateErrorName(r)) g_errorLog.Print("%s", name);
        m_device = nullptr;
        return r;
    }
    r = m_device->SetCooperativeLevel(hwnd, DDSCL_NORMAL);
    g_errorLog.Print("SetCooperativeLevel = %d", static_cast<int>(r));
    if (r != DD_OK) return r;
    // Kept for CreatePrimarySurface, which ties the clipper to this window.
    m_hwnd = hwnd;
    return 0;
}

uint32_t CDirectDrawManager::GetPixelFormatCode(const DDPIXELFORMAT& f) const {
    if (m_gdiMode) return 0;
    // Depth alone does not decide the code, the channel order must match too: 32 bits with red in
    // the low byte gives 0. The 16-bit layouts differ in green, six bits (0x7E0) for 565 and five
    // (0x3E0) for 555.
    const bool rgb8 = f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF;
    if (f.dwRGBBitCount == 32 && rgb8) return 8888;
    if (f.dwRGBBitCount == 24 && rgb8) return 888;
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x7E0 && f.dwBBitMask == 0x1F) return 565;
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x3E0 && f.dwBBitMask == 0x1F) return 555;
    return 0;
}

HRESULT CDirectDrawManager::CreatePrimarySurface(CDirectDrawSurface* surface) {
    // A surface that still holds a DirectDraw surface is refused, which is why Reload calls
    // ReleaseSurface before coming here.
    if (surface->GetSurface() || !m_device) return 1;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    HRESULT r = m_device->CreateSurface(&desc, &surface->m_surface, nullptr);
    if (r != DD_OK || !surface->m_surface) return r != DD_OK ? r : 1;
    r = m_device->CreateClipper(0, &m_clipper, nullptr);
    g_errorLog.Print("CreateClipper = %d", static_cast<int>(r));
    if (r != DD_OK) return r;
    // With the window set, blits to the primary are clipped to the visible part of that window and
    // do not paint over others.
    r = m_clipper->SetHWnd(0, m_hwnd);
    g_errorLog.Print("SetHWnd = %d", static_cast<int>(r));
    if (r != DD_OK) return r;
    if (surface->m_surface->SetClipper(m_clipper) != DD_OK) return 1;
    // SetClipper took its own reference, so after this release the primary alone keeps the clipper
    // alive.
    m_clipper->Release();
    m_clipper = nullptr;

    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    surface->m_surface->GetPixelFormat(&format);
    // After the display goes from 32 bits to 16-bit 565, this turns the code from 8888 into 565,
    // and surfaces created from here on follow it.
    m_pixelFormat = GetPixelFormatCode(format);
    surface->SetPixelFormat(m_pixelFormat);
    AddSurface(surface);
    surface->SetPrimary(1);
    surface->SetMemoryCaps(CDirectDrawSurface::kVideoMemory);
    return 0;
}

int CDirectDrawManager::CreateSurface(CDirectDrawSurface* surface, int width, int height, uint32_t caps) {
    int r = surface->CreateSurface(m_device, width, height, caps, m_pixelFormat);
    if (r == 0) {
        AddSurface(surface);
        surface->ClearDirtyRect();
    }
    return r;
}

int CDirectDrawManager::CreateSurfaceFromFile(CDirectDrawSurface* surface, const char* name, uint32_t caps,
                                              CArchive* archive) {
    surface->LoadFile(m_device, name, caps, m_pixelFormat, archive);
    AddSurface(surface);
    return 0;
}

void CDirectDrawManager::Reload() {
    if (m_pixelFormat == 0) return;
    g_errorLog.Print("CDirectDrawManager::Reload");
    // Rebuilding registers nothing new: every surface here is listed already.
    for (size_t i = 0; i < Surfaces().size(); ++i) {
        CDirectDrawSurface* s = Surfaces()[i];
        // The primary refreshes m_pixelFormat, so surfaces listed after it are rebuilt in the new
        // code.
        if (s->IsPrimary()) {
            s->ReleaseSurface();
            CreatePrimarySurface(s);
            continue;
        }
        // Read before the release, with the name copied into its own string, so the rebuild does
        // not depend on what the release leaves behind.
        const int width = s->GetWidth(), height = s->GetHeight();
        const std::string name = s->GetFileName();
        const uint32_t caps = s->GetMemoryCaps();
        s->ReleaseSurface();
        if (!name.empty())
            CreateSurfaceFromFile(s, name.c_str(), caps, m_archive);
        else
            CreateSurface(s, width, height, caps);
    }
}

void CDirectDrawManager::CheckSurfaceLost() {
    if (m_pixelFormat == 0) return;
    g_errorLog.Print("check surface lost");
    // A rebuilt surface leaves its place and joins the end, where the walk meets it again.
    for (size_t i = 0; i < Surfaces().size();) {
        CDirectDrawSurface* s = Surfaces()[i];
        // The index moves on only past a restored surface. With A, B, C listed and B lost, B is
        // rebuilt at the end, giving A, C, B; index 1 now holds C, and B is met again at 2.
        if (s->Restore() == DD_OK) {
            ++i;
            continue;
        }
        const bool primary = s->IsPrimary() != 0;
        const int width = s->GetWidth(), height = s->GetHeight();
        const std::string name = s->GetFileName();
        const uint32_t caps = s->GetMemoryCaps();
        s->Release();
        if (primary)
            CreatePrimarySurface(s);
        else if (!name.empty())
            s->Load(name.c_str(), m_archive);
        else
            s->Create(width, height, caps);
    }
}

void CDirectDrawManager::AddSurface(CDirectDrawSurface* surface) {
    auto& list = Surfaces();
    // Each surface is listed at most once, so the rebuilding paths can register it again without a
    // second entry or a wrong count.
    if (std::find(list.begin(), list.end(), surface) != list.end()) return;
    list.push_back(surface);
    ++g_surfaceRegistry.count;
}

void CDirectDrawManager::RemoveSurface(CDirectDrawSurface* surface) {
    if (g_surfaceRegistry.count == 0) return;
    auto& list = Surfaces();
    for (auto it = list.begin(); it != list.end();) {
        if (*it == surface) {
            // erase returns the entry after the removed one, so the walk continues from there
            // without stepping. A surface that is not listed changes nothing.
            it = list.erase(it);
            --g_surfaceRegistry.count;
        } else {
            ++it;
        }
    }
}

void CDirectDrawManager::ClearSurfaceList() {
    Surfaces().clear();
    // Goes to zero together with the list, since RemoveSurface returns at once on a zero count
    // without looking at the entries.
    g_surfaceRegistry.count = 0;
}
