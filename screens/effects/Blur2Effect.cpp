/*
 * Smears a picture along one axis by mixing it repeatedly with shifted copies of itself. Start
 * fills three work images with the picture and turns the duration into a rate; each Update derives
 * the offset from the elapsed time, makes two mixes, shows the second and rotates the roles.
 * Reaching a tenth of the axis, or a skip, ends the run and releases the images.
 */
#include "screens/effects/Blur2Effect.h"

#include <algorithm>

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"

CBlur2Effect::CBlur2Effect() { SetHandler(0, &CBlur2Effect::Update); }

CBlur2Effect::~CBlur2Effect() { ReleaseImages(); }

void CBlur2Effect::ReleaseImages() {
    for (CDIB& dib : m_work) dib.Release();
}

uint32_t CBlur2Effect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* image,
                             uint32_t vertical, int32_t level, uint32_t notify) {
    ReleaseImages();
    // Kept in tenths, so the offset's size / 10 pixels take about the whole duration.
    const uint64_t tenths = uint64_t{duration ? duration : 1} * 10;
    m_duration = static_cast<uint32_t>(std::min<uint64_t>(tenths, UINT32_MAX));
    m_vertical = vertical;
    const uint32_t size = static_cast<uint32_t>(std::max(1, vertical ? target->GetHeight() : target->GetWidth()));
    // For 1000 ms and 800 pixels, 10000 / 800 gives 12 ms a step, and offset 80 comes after 960
    // ms; for 10 ms, 100 is below 800, so the next line gives 8 steps a millisecond instead.
    m_msPerStep = std::max<uint32_t>(1, m_duration / size);
    m_stepsPerMs = std::max<uint32_t>(1, size / m_duration);
    m_target = target;
    m_image = image;
    m_level = static_cast<uint32_t>(std::clamp(level, 0, 255));
    const int w = target->GetWidth(), h = target->GetHeight();
    for (CDIB& dib : m_work) {
        dib.Create(w, h, 1, 24);
        dib.CopyFromSurface(image);
    }
    m_phase = 0;
    m_startTime = GetTime();
    Begin(notify);
    return 1;
}

uint32_t CBlur2Effect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    const uint64_t d = uint64_t{m_stepsPerMs} * ((GetTime() - m_startTime) / m_msPerStep);
    if (d == 0) {
        m_target->Blt(0, 0, w, h, m_image, 0, 0, 0);
        return 0;
    }
    const int32_t last = (m_vertical ? h : w) / 10;
    const int32_t offset = static_cast<int32_t>(std::min<uint64_t>(d, static_cast<uint64_t>(std::max(0, last))));
    const int ox = m_vertical ? 0 : offset, oy = m_vertical ? offset : 0;
    // (X, Y, Z) = (0, 1, 2), then (2, 0, 1), then (1, 2, 0).
    CDIB& x = m_work[(3 - m_phase) % 3];
    // The z of one frame becomes the x of the next, so the mix builds on the picture last shown.
    CDIB& y = m_work[(4 - m_phase) % 3];
    CDIB& z = m_work[(5 - m_phase) % 3];
    const int level = static_cast<int>(m_level);
    int out[4];
    y.CrossFade(out, &x, 0, 0, w - ox, h - oy, &z, ox, oy, level);
    z.CrossFade(out, &y, ox, oy, w - ox, h - oy, &x, 0, 0, level);
    m_target->CopyFromDIB(&z);
    m_phase = (m_phase + 1) % 3;
    // A side under 10 pixels makes last 0, so the first step already ends the run.
    if (offset == last) End();
    return 0;
}

void CBlur2Effect::End() {
    // The last streaked frame stays on the screen.
    ReleaseImages();
    Finish();
}
