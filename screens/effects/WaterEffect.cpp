/*
 * Shifts a source picture sideways through lookup tables and writes it to the target. The
 * constructor builds the tables once; RippleAt bundles them with the current phase and strength,
 * and RipplePass hands them to RippleRows for the pixel size in use. A transition first
 * cross-fades both scenes into m_work and ripples that, while the steady effect ripples the
 * caller's image directly. Both starts share Update, which tells them apart by m_fixed.
 */
#include "screens/effects/WaterEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/time/Clock.h"
#include "screens/effects/PixelPass.h"

namespace {

// Holds a reference, so it must be used within the statement that creates its Ripple.
struct RipplePass {
    const CWaterEffect::Ripple& ripple;
    template <int N>
    void Run(const PixelView& dst, const PixelView& src) const {
        CWaterEffect::RippleRows<N>(dst, src, ripple);
    }
};

}  // namespace

CWaterEffect::CWaterEffect() : m_sine(1024), m_product(256 * 256), m_distance(kWarpWidth * kWarpHeight) {
    SetHandler(0, &CWaterEffect::Update);
    // Values run from 0 to 254 and index a row of m_product directly.
    for (int i = 0; i < 1024; ++i) m_sine[i] = static_cast<int32_t>((std::sin(i * 2.0 * M_PI / 1024.0) + 1) * 127);
    // Kept by strength, so that a frame reads one row of 256.
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 256; ++r) m_product[c * 256 + r] = c * (r - 128) / 255;
    for (int y = 0; y < kWarpHeight; ++y)
        for (int x = 0; x < kWarpWidth; ++x) {
            const double dx = x - kWarpWidth / 2, dy = y - kWarpHeight / 2;
            // The phase grows by 32 for every 2 pixels of distance, so one ring of 1024 spans 64
            // pixels.
            m_distance[y * kWarpWidth + x] = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * 0.5) * 32;
        }
}

CWaterEffect::~CWaterEffect() { m_work.Release(); }

template <int N>
void CWaterEffect::RippleRows(const PixelView& dst, const PixelView& src, const Ripple& r) {
    const int w = dst.width;
    for (int y = 0; y + 1 < dst.height; y += 2) {
        const int32_t* distance = r.distance + y * kWarpWidth;
        const uint8_t* s0 = src.Row(y);
        const uint8_t* s1 = src.Row(y + 1);
        uint8_t* d0 = dst.Row(y);
        uint8_t* d1 = dst.Row(y + 1);
        for (int x = 0; x + 1 < w; x += 2) {
            // Masked: the ring phase runs negative as the rings travel out.
            const int o = r.offsets[r.sine[(distance[x] + r.wave) & 1023]];
            // Stopping at w - 2 keeps the two-pixel copy inside the row; blocks near the edges
            // repeat border pixels.
            const int sx = std::clamp(x + o, 0, w - 2);
            std::memcpy(d0 + x * N, s0 + sx * N, 2 * N);
            std::memcpy(d1 + x * N, s1 + sx * N, 2 * N);
        }
    }
}

void CWaterEffect::Ripple16(const PixelView& dst, const PixelView& src, const Ripple& r) { RippleRows<2>(dst, src, r); }
void CWaterEffect::Ripple24(const PixelView& dst, const PixelView& src, const Ripple& r) { RippleRows<3>(dst, src, r); }
void CWaterEffect::Ripple32(const PixelView& dst, const PixelView& src, const Ripple& r) { RippleRows<4>(dst, src, r); }

// The pointers lead into this object's tables. The phase falls by 1024 in 10240 ms, so each ring
// moves 64 pixels outward in that time.
CWaterEffect::Ripple CWaterEffect::RippleAt(uint32_t elapsed, uint32_t strength) const {
    return {m_distance.data(), m_sine.data(), &m_product[std::min<uint32_t>(strength, 255) * 256],
            static_cast<int32_t>(static_cast<double>(elapsed) * -0.1)};
}

uint32_t CWaterEffect::StartTransition(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                                       CDirectDrawSurface* newPicture, uint32_t mode, uint32_t notify) {
    m_duration = duration ? duration : 1;
    m_timing = ComputeLevelTiming(m_duration, kLevels);
    m_startTime = GetTime();
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_mode = mode;
    m_fixed = 0;
    m_strength = 0;
    m_work.Release();
    m_work.Create(target->GetWidth(), target->GetHeight(), CDirectDrawSurface::kSystemMemory);
    // Update fills m_work with the cross-fade before each ripple reads it.
    m_source = &m_work;
    Begin(notify);
    return 1;
}

uint32_t CWaterEffect::StartEffect(uint32_t duration, int32_t strength, CDirectDrawSurface* target,
                                   CDirectDrawSurface* image, uint32_t notify) {
    m_duration = duration;
    m_startTime = GetTime();
    m_target = target;
    m_source = image;
    m_fixed = 1;
    // The strength picks a row of a 256-row table.
    m_strength = static_cast<uint32_t>(std::clamp(strength, 0, 255));
    Begin(notify);
    return 1;
}

uint32_t CWaterEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (m_fixed) {
        // A duration of 0 needs no correction here, as this path never divides by it.
        if (elapsed > m_duration) {
            End();
            return 0;
        }
        RunPixelPass(m_target, m_source, RipplePass{RippleAt(elapsed, m_strength)});
        return 0;
    }
    if (elapsed / m_timing.msPerStep == 0) return 0;
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    int out[4];
    m_work.CrossFade(out, m_old, 0, 0, m_work.GetWidth(), m_work.GetHeight(), m_new, 0, 0, static_cast<int>(level));
    // Strength climbs to 254 at levels 127 and 128 and is 0 again at 255, so the last frame shows
    // the cross-fade unshifted.
    m_strength = std::min<uint32_t>(255, StrengthAt(level));
    RunPixelPass(m_target, m_source, RipplePass{RippleAt(elapsed, m_strength)});
    if (level == kLevels - 1) End();
    return 0;
}

void CWaterEffect::End() {
    m_work.Release();
    Finish();
}
