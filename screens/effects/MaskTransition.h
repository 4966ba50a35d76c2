// What the mask transitions share: a mask from the picture archive, a screen-size weight map
// that blends the new picture over the old one, and an end that shows the new picture and lets
// both planes go.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"
#include "screens/effects/Transition.h"

class CMaskTransition : public CTransition {
public:
    ~CMaskTransition() override;

    const CAlphaPlane& GetMask() const { return m_mask; }
    const CAlphaPlane& GetMap() const { return m_map; }

protected:
    // A plane that holds data refuses to be made again, so every Start lets the last run's go.
    void ReleasePlanes();
    // Keeps the pictures, loads the mask, makes a zeroed map of the target's size and takes the
    // start time.
    void Prepare(const char* maskName, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                 CDirectDrawSurface* newPicture);
    // `picture` over the whole target.
    void Show(CDirectDrawSurface* picture);
    // The new picture, the planes let go, the shared end body.
    void End();

    // The Update of the level-timed kinds: the old picture while s is 0, then buildMap(level)
    // and the blend; the last level ends it. Without its mask the effect only keeps its time.
    template <class BuildMap>
    uint32_t RunLevels(uint32_t levels, BuildMap buildMap) {
        if (!IsRunning()) return 0;
        if (TakeSkip()) {
            End();
            return 0;
        }
        const uint32_t elapsed = GetTime() - m_startTime;
        if (elapsed / m_timing.msPerStep == 0) {
            Show(m_old);
            return 0;
        }
        const uint32_t level = LevelAt(m_timing, elapsed, levels);
        if (m_mask.HasData()) {
            buildMap(level);
            m_target->BlendByMap(m_old, m_new, m_map.GetData());
        }
        if (level == levels - 1) End();
        return 0;
    }

    uint32_t m_startTime = 0;
    LevelTiming m_timing{1, 1};
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CAlphaPlane m_mask;
    CAlphaPlane m_map;
};
