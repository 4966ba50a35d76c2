// The work surface of the effects that turn or scale the whole picture about its centre: a copy
// of the screen at the start that is never cleared, so where a smaller or turned picture leaves
// room the earlier frames stay.
#pragma once

#include "engine/image/DirectDrawSurface.h"

class CRotateZoomCanvas {
public:
    CRotateZoomCanvas() = default;
    ~CRotateZoomCanvas() { m_work.Release(); }
    CRotateZoomCanvas(const CRotateZoomCanvas&) = delete;
    CRotateZoomCanvas& operator=(const CRotateZoomCanvas&) = delete;

    // Keeps both surfaces (borrowed); the work surface is made at the target's size in system
    // memory and filled with what the target shows.
    void Open(CDirectDrawSurface* target, CDirectDrawSurface* image);
    // The image at `angle` (1024ths of a turn) and `zoom` (1024.0 is natural size) about its
    // centre into the work surface, then the whole work surface onto the target.
    void Draw(int angle, float zoom);
    // The image as it is onto the whole target.
    void ShowImage();
    void Close() { m_work.Release(); }

private:
    CDirectDrawSurface m_work;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
};
