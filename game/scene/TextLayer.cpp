/*
 * Draws a page of message text either into an effect surface based on the attached target or into
 * a surface the caller passes. Redraw needs an earlier Attach to have anything to draw into.
 */
#include "game/scene/TextLayer.h"

int32_t CTextLayer::Attach(CDirectDrawSurface* target) {
    if (!target) return 0;
    m_target = target;
    m_effect.SetBase(target);
    return 1;
}

int32_t CTextLayer::Redraw(const MessageText& text, int32_t xOffset, int32_t yOffset, int32_t readPermission) {
    m_effect.Clear();
    // Nothing attached yet: the surface is empty and there is nothing to draw into.
    if (m_effect.GetSurface()->GetWidth() > 0)
        DrawTextLayout(m_effect.GetSurface(), text, xOffset, yOffset, readPermission, Context());
    return 1;
}

int32_t CTextLayer::RenderTo(CDirectDrawSurface* surface, const MessageText& text, int32_t xOffset, int32_t yOffset,
                             int32_t readPermission) {
    if (!surface) return 0;
    // Colour and alpha are reset separately, so nothing of the earlier content stays around the
    // new text.
    surface->FillRect(0, 0, surface->GetWidth(), surface->GetHeight(), 0, 0, 0);
    surface->GetAlphaPlane()->Fill(0);
    DrawTextLayout(surface, text, xOffset, yOffset, readPermission, Context());
    return 1;
}
