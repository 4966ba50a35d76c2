/*
 * Twists the old picture further from frame to frame while the new one fades in over it. The
 * constructor builds the sine, cosine and distance tables, and Start stores the surfaces and makes
 * the work surface. Update turns elapsed time into p, has WhirlRows write the twisted old picture
 * into m_work, then cross-fades that with the new picture onto the target. The target and both
 * pictures are held by pointer, so they must outlive the run.
 */
#include "screens/effects/WhirlEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/time/Clock.h"
#include "screens/effects/PixelPass.h"

namespace {

struct WhirlPass {
    const CWhirlEffect::Twist& twist;
    template <int N>
    void Run(const PixelView& dst, const PixelView& src) const {
        CWhirlEffect::WhirlRows<N>(dst, src, twist);
    }
};

// A source position wrapped into 1 .. size - 3, so that its 2 x 2 block lies inside the picture.
inline int Wrap(int v, int size) {
    // One step of size - 2 is enough for an 800 x 600 picture: its corners lie 500 from the
    // centre, so x stays within -100 .. 900, and -100 becomes 698.
    if (v < 1) return v + size - 2;
    if (v >= size - 2) return v - (size - 2);
    return v;
}

}  // namespace

CWhirlEffect::CWhirlEffect() : m_sine(1024), m_cosine(1024), m_distance(kWarpWidth * kWarpHeight) {
    SetHandler(0, &CWhirlEffect::Update);
    for (int i = 0; i < 1024; ++i) {
        m_sine[i] = static_cast<int32_t>(std::sin(i * 2.0 * M_PI / 1024.0) * 1024);
        m_cosine[i] = static_cast<int32_t>(std::cos(i * 2.0 * M_PI / 1024.0) * 1024);
    }
    for (int y = 0; y < kWarpHeight; ++y)
        for (int x = 0; x < kWarpWidth; ++x) {
            const double dx = x - kWarpWidth / 2, dy = y - kWarpHeight / 2;
            m_distance[y * kWarpWidth + x] = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
        }
}

CWhirlEffect::~CWhirlEffect() { m_work.Release(); }

template <int N>
void CWhirlEffect::WhirlRows(const PixelView& dst, const PixelView& src, const Twist& t) {
    const int w = dst.width, h = dst.height;
    for (int y = 0; y + 1 < h; y += 2) {
        const int yy = y - h / 2;
        // The table's rows are kWarpWidth long whatever the picture's width, so the picture may
        // not exceed the table in either direction.
        const int32_t* distance = t.distance + y * kWarpWidth;
        uint8_t* d0 = dst.Row(y);
        uint8_t* d1 = dst.Row(y + 1);
        for (int x = 0; x + 1 < w; x += 2) {
            const int xx = x - w / 2;
            // At distance 100 and p 656 this is 256, a quarter turn: c is 0 and s 1024, so the
            // block 100 right of the centre reads from 100 above it and the picture turns
            // clockwise. The mask keeps larger angles inside the tables.
            const uint32_t a = (static_cast<uint32_t>(distance[x]) * t.p / 256) & 1023;
            const int c = t.cosine[a], s = t.sine[a];
            // Wrapped alike in every pixel size (the twist reaches past the picture's edges).
            const int sx = Wrap(xx * c / 1024 + yy * s / 1024 + w / 2, w);
            const int sy = Wrap(yy * c / 1024 - xx * s / 1024 + h / 2, h);
            const uint8_t* s0 = src.Row(sy) + sx * N;
            std::memcpy(d0 + x * N, s0, 2 * N);
            std::memcpy(d1 + x * N, s0 + src.pitch, 2 * N);
        }
    }
}

void CWhirlEffect::Whirl16(const PixelView& dst, const PixelView& src, const Twist& t) { WhirlRows<2>(dst, src, t); }
void CWhirlEffect::Whirl24(const PixelView& dst, const PixelView& src, const Twist& t) { WhirlRows<3>(dst, src, t); }
void CWhirlEffect::Whirl32(const PixelView& dst, const PixelView& src, const Twist& t) { WhirlRows<4>(dst, src, t); }

uint32_t CWhirlEffect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                             CDirectDrawSurface* newPicture, uint32_t notify) {
    // Update divides by the duration, so 0 becomes 1.
    m_duration = duration ? duration : 1;
    m_startTime = GetTime();
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_p = 0;
    m_work.Release();
    m_work.Create(target->GetWidth(), target->GetHeight(), CDirectDrawSurface::kSystemMemory);
    Begin(notify);
    return 1;
}

uint32_t CWhirlEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    // Wider than 32 bits, so that a long stall cannot wrap back to an untwisted picture.
    const uint64_t p = uint64_t{GetTime() - m_startTime} * 1024 / m_duration;
    // 1020 is the p at which alpha reaches 255. With a duration of 2000, 500 elapsed gives p 256
    // and alpha 64.
    m_p = static_cast<uint32_t>(std::min<uint64_t>(p, 1020));
    const uint32_t alpha = std::min<uint32_t>(255, m_p / 4);
    RunPixelPass(&m_work, m_old, WhirlPass{TwistAt(m_p)});
    int out[4];
    m_target->CrossFade(out, &m_work, 0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0,
                        static_cast<int>(alpha));
    // Comes after the frame at 255 is drawn, since End releases m_work, which the cross-fade
    // reads.
    if (alpha == 255) End();
    return 0;
}

void CWhirlEffect::End() {
    Finish();
    m_work.Release();
}
