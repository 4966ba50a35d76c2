/*
 * Sets up and ends a mask transition: Start calls ReleasePlanes and Prepare, Update draws through
 * the map, and End leaves the new picture on the target.
 */
#include "screens/effects/MaskTransition.h"

#include "game/app/GameApp.h"

CMaskTransition::~CMaskTransition() { ReleasePlanes(); }

void CMaskTransition::ReleasePlanes() {
    m_mask.Release();
    m_map.Release();
}

void CMaskTransition::Prepare(const char* maskName, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                              CDirectDrawSurface* newPicture) {
    m_mask.LoadFromBmp(maskName, GameApp()->GetPictArchive());
    m_map.Create(target->GetWidth(), target->GetHeight());
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    // Taken after the mask is loaded, so the loading time does not count towards the duration.
    m_startTime = GetTime();
}

void CMaskTransition::Show(CDirectDrawSurface* picture) {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), picture, 0, 0, 0);
}

void CMaskTransition::End() {
    Show(m_new);
    ReleasePlanes();
    Finish();
}
