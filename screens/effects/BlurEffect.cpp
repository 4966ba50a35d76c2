/*
 * Draws a zooming picture that leaves trails, by mixing each zoomed frame with the previous
 * result. Start keeps a copy of the picture and seeds the feedback image; each Update zooms that
 * untouched copy, mixes it with the last result into the other buffer, shows it and swaps the two.
 * The end scale or a skip ends the run.
 */
#include "screens/effects/BlurEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"

CBlurEffect::CBlurEffect() { SetHandler(0, &CBlurEffect::Update); }

CBlurEffect::~CBlurEffect() { ReleaseImages(); }

void CBlurEffect::ReleaseImages() {
    for (CDIB* dib : {&m_previousA, &m_previousB, &m_zoomed, &m_source}) dib->Release();
}

uint32_t CBlurEffect::Start(uint32_t duration, float from, float to, CDirectDrawSurface* target,
                            CDirectDrawSurface* image, int32_t level, uint32_t spin, uint32_t notify) {
    ReleaseImages();
    m_startTime = GetTime();
    if (from == to) return Refuse();
    m_timing = ComputeScaleTiming(duration, from, to);
    m_target = target;
    m_image = image;
    // The level indexes the 256-entry blend tables.
    m_level = static_cast<uint32_t>(std::clamp(level, 0, 255));
    m_spin = spin;
    const int w = target->GetWidth(), h = target->GetHeight();
    for (CDIB* dib : {&m_previousA, &m_previousB, &m_zoomed, &m_source}) dib->Create(w, h, 1, 24);
    m_source.CopyFromSurface(image);
    // Only this buffer needs a start picture: toggle 0 reads it first and writes m_previousB
    // before that one is read.
    m_previousA.CopyFromSurface(image);
    m_toggle = 0;
    Begin(notify);
    return 1;
}

uint32_t CBlurEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, w, h, m_image, 0, 0, 0);
        return 0;
    }
    const float scale = ScaleAt(m_timing, elapsed);
    // The end scale itself is not drawn, since End runs before the zoom.
    if (scale == m_timing.to) {
        End();
        return 0;
    }
    // The scale's whole part in the turn, also below 0 and beyond the int range.
    const int angle = m_spin ? static_cast<int>(std::fmod(scale, 1024.0f)) & 1023 : 0;
    // Angle by example: scale 2560 leaves 512, a half turn, and -100 becomes 924 through the mask.
    m_zoomed.RotateZoomBlt(0, 0, m_source.GetWidth() / 2, m_source.GetHeight() / 2, &m_source, angle, scale);
    CDIB* from = m_toggle ? &m_previousB : &m_previousA;
    CDIB* shown = m_toggle ? &m_previousA : &m_previousB;
    int out[4];
    shown->CrossFade(out, from, 0, 0, w, h, &m_zoomed, 0, 0, static_cast<int>(m_level));
    m_target->CopyFromDIB(shown);
    m_toggle ^= 1;
    return 0;
}

void CBlurEffect::End() {
    // The last blurred frame stays on the screen.
    ReleaseImages();
    Finish();
}
