// The row wave: every row rotated sideways by a travelling sine wave that swells on the old
// scene, holds while the scenes cross, and calms on the new one (three equal stages).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelView.h"
#include "screens/effects/Transition.h"

class CRasterEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 256;

    CRasterEffect();
    ~CRasterEffect() override;

    // Three stages of duration / 3 ms, 256 levels each; mode is always 2. Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                   CDirectDrawSurface* newPicture, uint32_t mode, uint32_t notify);

    // Row y of `src` rotated by offsets[(phase + y) mod 256] pixels into `dst` (to the right when
    // positive); both views of one layout.
    template <int N>
    static void ShiftRows(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase);
    static void ShiftRows16(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase);
    static void ShiftRows24(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase);
    static void ShiftRows32(const PixelView& dst, const PixelView& src, const int16_t* offsets, uint32_t phase);
    // (int)(sin(p x 2 pi / 256) x a) for p = 0..255.
    const int16_t* Wave(uint32_t amplitude) const { return &m_wave[(amplitude & 255) * 256]; }
    uint32_t GetStage() const { return m_stage; }
    uint32_t GetAmplitude() const { return m_amplitude; }

private:
    uint32_t Update();
    void End();

    uint32_t m_phaseDuration = 1;
    uint32_t m_startTime = 0;
    LevelTiming m_timing{1, 1};
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_source = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CDirectDrawSurface m_work;
    std::vector<int16_t> m_wave;
    uint32_t m_amplitude = 0;
    uint32_t m_stage = 0;
    uint32_t m_mode = 2;
};
