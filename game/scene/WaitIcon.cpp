/*
 * Counts calls to step a shared frame number and draws that frame over the restored background.
 */
#include "game/scene/WaitIcon.h"

int32_t CWaitIcon::s_frame = 0;
int32_t CWaitIcon::s_calls = 0;

void CWaitIcon::Advance() {
    if (++s_calls < kCallsPerFrame) return;
    s_calls = 0;
    s_frame = (s_frame + 1) % kFrames;
}

void CWaitIcon::Draw(CDirectDrawSurface* back, CDirectDrawSurface* composed, CDirectDrawSurface* parts) {
    if (!back) return;
    // Restoring comes first, since the blended cell would otherwise show the previous frame
    // through its transparent parts.
    if (composed) back->Blt(kX, kY, kSize, kSize, composed, kX, kY, 0);
    if (parts) back->Blt(kX, kY, kSize, kSize, parts, kCellX + s_frame * kCellStep, kCellY, 2);
}
