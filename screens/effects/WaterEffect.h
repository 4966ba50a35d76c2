// The ripple: rings travelling out from the screen centre shift 2 x 2 blocks sideways. As a
// transition it swells and fades while the scenes cross; as an effect it holds its strength on
// the current scene until the duration has passed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelView.h"
#include "screens/effects/Transition.h"

class CWaterEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 256;
    static constexpr uint32_t kTransitionMode = 3;

    CWaterEffect();
    ~CWaterEffect() override;

    // 256 levels over `duration` ms; mode is always 3. Always runs: 1.
    uint32_t StartTransition(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                             CDirectDrawSurface* newPicture, uint32_t mode, uint32_t notify);
    // A steady ripple of `strength` (clamped to 0..255) on `image` until more than `duration` ms
    // have passed. Always runs: 1.
    uint32_t StartEffect(uint32_t duration, int32_t strength, CDirectDrawSurface* target, CDirectDrawSurface* image,
                         uint32_t notify);

    // What one frame's ripple reads: the rings' distance per pixel, the sine of the ring phase
    // and the displacement column of the strength.
    struct Ripple {
        const int32_t* distance;  // 800 x 600
        const int32_t* sine;      // 1024
        const int32_t* offsets;   // 256: the displacement of each sine value at this strength
        int32_t wave;             // (int)(elapsed x -0.1)
    };
    template <int N>
    static void RippleRows(const PixelView& dst, const PixelView& src, const Ripple& ripple);
    static void Ripple16(const PixelView& dst, const PixelView& src, const Ripple& ripple);
    static void Ripple24(const PixelView& dst, const PixelView& src, const Ripple& ripple);
    static void Ripple32(const PixelView& dst, const PixelView& src, const Ripple& ripple);
    Ripple RippleAt(uint32_t elapsed, uint32_t strength) const;
    // Transition strength at level L: 2L below 128, else 2 (255 - L).
    static uint32_t StrengthAt(uint32_t level) { return level < 128 ? 2 * level : 2 * (255 - level); }
    uint32_t GetStrength() const { return m_strength; }

private:
    uint32_t Update();
    void End();

    uint32_t m_duration = 1;
    uint32_t m_startTime = 0;
    LevelTiming m_timing{1, 1};
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_source = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CDirectDrawSurface m_work;
    std::vector<int32_t> m_sine;
    std::vector<int32_t> m_product;  // [strength][sine value], the transpose of the rule's table
    std::vector<int32_t> m_distance;
    uint32_t m_mode = kTransitionMode;
    uint32_t m_fixed = 0;  // 1: the effect's steady ripple
    uint32_t m_strength = 0;
};
