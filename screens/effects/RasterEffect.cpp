/*
 * Plays a three-stage transition in which picture rows slide along a sine table. Update turns the
 * time since the stage began into a level, picks the source surface and amplitude from it, and has
 * RunPixelPass hand both locked surfaces to RowShift. The work surface made in Start holds the
 * cross-fade of the middle stage and is released in End.
 */
#include "screens/effects/RasterEffect.h"

#include <cmath>
#include <cstring>

#include "engine/time/Clock.h"
#include "screens/effects/PixelPass.h"

namespace {

// Gives RunPixelPass the Run<N> it expects; offsets must point at 256 entries, since ShiftRows
// wraps its index with 255.
struct RowShift {
    const int16_t* offsets;
    uint32_t phase;
    template <int N>
    void Run(const PixelView& dst, const PixelView& src) const {
        CRasterEffect::ShiftRows<N>(dst, src, offsets, phase);
    }
};

}  // namespace

CRasterEffect::CRasterEffect() : m_wave(256 * 256) {
    SetHandler(0, &CRasterEffect::Update);
    // One row of 256 offsets per amplitude, truncated toward zero by the cast: amplitude 100 at p
    // = 32 gives 70.7, stored as 70. Row 0 is all zeros, so it moves nothing.
    for (int a = 0; a < 256; ++a)
        for (int p = 0; p < 256; ++p)
            m_wave[a * 256 + p] = static_cast<int16_t>(std::sin(p * 2.0 * M_PI / 256.0) * a);
}

CRasterEffect::~CRasterEffect() { m_work.Release(); }

template <int N>
void CRasterEffect::ShiftRows(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase) {
    const int w = dst.width;
    for (int y = 0; y < dst.height; ++y) {
        // The second modulo keeps k in 0 to w - 1 for either sign. With w = 800 and o = 5, k is
        // 795: the last 5 source pixels come first, then pixels 0 to 794. The rows must not
        // overlap, as memcpy requires.
        const int o = offsets[(phase + static_cast<uint32_t>(y)) & 255];
        // Destination x shows source (x - o) mod w: the row from k on, then its first k pixels.
        const int k = ((-o) % w + w) % w;
        uint8_t* d = dst.Row(y);
        const uint8_t* s = src.Row(y);
        std::memcpy(d, s + k * N, static_cast<size_t>(w - k) * N);
        std::memcpy(d + (w - k) * N, s, static_cast<size_t>(k) * N);
    }
}

void CRasterEffect::ShiftRows16(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase) {
    ShiftRows<2>(dst, src, offsets, phase);
}
void CRasterEffect::ShiftRows24(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase) {
    ShiftRows<3>(dst, src, offsets, phase);
}
void CRasterEffect::ShiftRows32(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase) {
    ShiftRows<4>(dst, src, offsets, phase);
}

uint32_t CRasterEffect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                              CDirectDrawSurface* newPicture, uint32_t mode, uint32_t notify) {
    m_phaseDuration = duration <= 3 ? 1 : duration / 3;
    m_timing = ComputeLevelTiming(m_phaseDuration, kLevels);
    m_startTime = GetTime();
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_source = oldPicture;
    m_mode = mode;
    m_stage = 0;
    m_amplitude = 0;
    m_work.Release();
    m_work.Create(target->GetWidth(), target->GetHeight(), CDirectDrawSurface::kSystemMemory);
    Begin(notify);
    return 1;
}

uint32_t CRasterEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    const uint32_t now = GetTime();
    const uint32_t s = (now - m_startTime) / m_timing.msPerStep;
    if (s == 0) {
        m_target->Blt(0, 0, w, h, m_old, 0, 0, 0);
        return 0;
    }
    // Both the level and the wave's phase s count from the start of the current stage.
    const uint32_t level = LevelAt(m_timing, now - m_startTime, kLevels);
    if (m_stage == 0) {
        m_amplitude = level;
        m_source = m_old;
    } else if (m_stage == 1) {
        int out[4];
        m_work.CrossFade(out, m_old, 0, 0, w, h, m_new, 0, 0, static_cast<int>(level));
        m_amplitude = 255;
        m_source = &m_work;
    } else {
        // Falls from 255 at level 0 to 0 at level 255, picking up from the amplitude held in stage
        // 1.
        m_amplitude = 255 - level;
        m_source = m_new;
    }
    RunPixelPass(m_target, m_source, RowShift{Wave(m_amplitude), s});
    if (level != kLevels - 1) return 0;
    if (m_stage == 2) {
        End();
        return 0;
    }
    // A stage ends only on the last level; moving m_startTime to now makes the next one count its
    // levels from 0.
    ++m_stage;
    m_source = m_stage == 1 ? &m_work : m_new;
    m_startTime = now;
    return 0;
}

// A skip in any stage also ends here, so the new picture is put on the target before Finish.
void CRasterEffect::End() {
    m_work.Release();
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    Finish();
}
