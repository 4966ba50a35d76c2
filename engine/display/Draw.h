// The display: the task that runs last in phase 0 of every frame, presents what the frame drew
// into the back surface and waits out the frame time; and the receiver that places the window for
// window and full-screen modes and reacts to activation and display changes.
#pragma once

#include <cstdint>

#include "engine/display/DisplayMode.h"
#include "engine/display/FrameRate.h"
#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"

class CDraw : public CTask, public CDisplayMode {
public:
    CDraw();
    ~CDraw() override;

    // Device, primary and back surface (a DIB when DirectDraw cannot give one), receivers,
    // 30 fps, the backup image. Always 1.
    uint32_t Init(HWND hwnd, int width, int height, uint32_t fullScreen, uint32_t caps, uint32_t useDIB);
    // Phase 0: present unless skipped, then pace.
    uint32_t Flip();
    void BltToPrimary();
    void BltDIBToWindow();
    CDirectDrawSurface* GetSecondarySurface() { return &m_back; }
    CDirectDrawSurface* GetPrimarySurface() { return &m_primary; }
    CDIB* GetBackup() { return &m_backup; }
    void SetFrameRate(uint32_t fps) { m_frameRate.SetFps(fps); }
    CFrameRate* GetFrameRate() { return &m_frameRate; }
    // Real nanoseconds spent pacing frames so far, for measuring the work of a frame.
    int64_t GetPacedNs() const { return m_pacedNs; }
    void SetSkipFlip(uint32_t value) { m_skipFlip = value; }
    uint32_t IsSkipFlip() const { return m_skipFlip; }
    uint32_t IsSwitching() const { return m_switching; }
    // 0. In GDI mode this is SetFullscreenDIB.
    int SetFullscreen(uint32_t on);
    int SetFullscreenDIB(uint32_t on);

    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Copies between the back surface and the backup image through their DCs.
    void CopyBackToBackup();
    void CopyBackupToBack();
    // The back image around a display mode change, in a temporary surface.
    void ChangeModeKeepingPicture(CDirectDrawSurface* temp, int width, int height);

    uint32_t m_skipFlip = 0;
    uint32_t m_switching = 0;
    CFrameRate m_frameRate;
    int64_t m_pacedNs = 0;
    CDirectDrawSurface m_primary;
    CDirectDrawSurface m_back;
    CDIB m_backup;
};
