// The band wipes: 16-pixel bands, each filled line by line (louver) or faded in (blind), with
// the fronts running down the rows or right along the columns.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/Transition.h"

class CWaipEffect : public CTransition {
public:
    static constexpr int kBand = 16;

    CWaipEffect();
    ~CWaipEffect() override;

    // vertical 1: bands are rows moving down; 0: columns moving right. louver 1 fills lines,
    // 0 cross-fades each band. Always runs: 1.
    uint32_t Start(uint32_t duration, uint32_t vertical, uint32_t louver, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify);

private:
    uint32_t Update();
    void DrawFront(int32_t front);
    void End();

    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    uint32_t m_msPerBand = 1;
    uint32_t m_bandsPerMs = 1;
    int32_t m_bandCount = 0;
    int32_t m_lastFront = 0;
    uint32_t m_vertical = 1;
    uint32_t m_louver = 1;
    CDirectDrawSurface m_work;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
};
