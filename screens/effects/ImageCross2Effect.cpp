/*
 * Slides the mask over the screen as the moving border between the two pictures. Start turns the
 * duration into a step rate; Update turns the elapsed time into a step count, has PlaceMask
 * rebuild the map for it, and blends by that map. The count comes from the start time, so late
 * updates skip positions and no earlier map is needed.
 */
#include "screens/effects/ImageCross2Effect.h"

#include <algorithm>

CImageCross2Effect::CImageCross2Effect() { SetHandler(0, &CImageCross2Effect::Update); }

CImageCross2Effect::~CImageCross2Effect() = default;

uint32_t CImageCross2Effect::Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture,
                                   uint32_t direction, uint32_t notify) {
    ReleasePlanes();
    if (direction > 3) return Refuse();
    Prepare(maskName, target, oldPicture, newPicture);
    const uint32_t d = duration ? duration : 1;
    const int32_t size = direction == 0 || direction == 2 ? target->GetWidth() : target->GetHeight();
    // The mask crosses the screen in the middle third of its travel; the last third shows the
    // new picture alone.
    m_travel = 3 * size / 8;
    // Travel is 0 for a side of 1 or 2 pixels, hence the floor of 1 for the divisions. With 300
    // steps, 3000 ms gives 10 ms per step, and 100 ms gives 3 steps per ms.
    const uint32_t travel = static_cast<uint32_t>(std::max(1, m_travel));
    m_timing = {std::max<uint32_t>(1, d / travel), std::max<uint32_t>(1, travel / d)};
    m_direction = direction;
    Begin(notify);
    return 1;
}

void CImageCross2Effect::PlaceMask(int32_t n) {
    const int32_t W = m_map.GetWidth(), H = m_map.GetHeight();
    const int32_t p = kStep * n;
    // The mask's screen-size rectangle, and whether the passed side (left or top) comes first.
    int32_t x = 0, y = 0;
    bool passedFirst = true;
    switch (m_direction) {
    case 0: x = p - W; break;
    case 2: x = W - p, passedFirst = false; break;
    case 1: y = p - H; break;
    default: y = H - p, passedFirst = false; break;
    }
    const uint8_t first = passedFirst ? 255 : 0, second = passedFirst ? 0 : 255;
    const bool vertical = m_direction % 2 == 1;
    const int32_t size = vertical ? H : W, at = vertical ? y : x;
    // The part of the mask on the screen. From the left with W = 800, n = 50 gives x = -400: 0 to
    // 400 lies under the mask and the rest is still old. n = 150 gives x = 400, with 0 to 400
    // already new.
    const int32_t from = std::clamp(at, 0, size), to = std::clamp(at + size, 0, size);
    if (!vertical) {
        m_map.FillRect(0, 0, from, H, first);
        m_map.FillRect(to, 0, W - to, H, second);
    } else {
        m_map.FillRect(0, 0, W, from, first);
        m_map.FillRect(0, to, W, H - to, second);
    }
    // Inside the rectangle a smaller or missing mask counts as 0 where it has no bytes.
    if (m_mask.GetWidth() < W || m_mask.GetHeight() < H) m_map.FillRect(x, y, W, H, 0);
    if (m_mask.HasData()) m_map.Blt(x, y, W, H, m_mask, 0, 0, 0);
}

uint32_t CImageCross2Effect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t s = (GetTime() - m_startTime) / m_timing.msPerStep;
    if (s == 0) {
        Show(m_old);
        return 0;
    }
    const int32_t n =
        static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_timing.stepsPerMs) * s, m_travel));
    PlaceMask(n);
    // Blends without mask data too, unlike RunLevels: the mask's area then counts as 0.
    m_target->BlendByMap(m_old, m_new, m_map.GetData());
    if (n == m_travel) End();
    return 0;
}
