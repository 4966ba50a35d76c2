// The whirl: the old scene twisted about the screen centre, tighter as time goes on and more
// far from the centre, while the new scene fades in over it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelView.h"
#include "screens/effects/Transition.h"

class CWhirlEffect : public CTransition {
public:
    CWhirlEffect();
    ~CWhirlEffect() override;

    // p = elapsed x 1024 / duration; ends when p / 4 reaches 255. Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                   CDirectDrawSurface* newPicture, uint32_t notify);

    // What one frame's twist reads.
    struct Twist {
        const int32_t* distance;  // 800 x 600, from the centre
        const int32_t* sine;      // 1024, x 1024
        const int32_t* cosine;
        uint32_t p;
    };
    // 2 x 2 blocks of `src` turned by (distance x p / 256) 1024ths of a turn into `dst`; source
    // positions wrap at 1 and at size - 2 in both directions.
    template <int N>
    static void WhirlRows(const PixelView& dst, const PixelView& src, const Twist& twist);
    static void Whirl16(const PixelView& dst, const PixelView& src, const Twist& twist);
    static void Whirl24(const PixelView& dst, const PixelView& src, const Twist& twist);
    static void Whirl32(const PixelView& dst, const PixelView& src, const Twist& twist);
    Twist TwistAt(uint32_t p) const { return {m_distance.data(), m_sine.data(), m_cosine.data(), p}; }
    uint32_t GetP() const { return m_p; }

private:
    uint32_t Update();
    void End();

    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CDirectDrawSurface m_work;
    uint32_t m_startTime = 0;
    uint32_t m_duration = 1;
    std::vector<int32_t> m_sine;
    std::vector<int32_t> m_cosine;
    std::vector<int32_t> m_distance;
    uint32_t m_p = 0;
};
