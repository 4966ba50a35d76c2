// The current page drawn in full beside a window's text image, for the text reveal.
#pragma once

#include <cstdint>
#include <optional>

#include "game/scene/DrawTextLayout.h"
#include "game/scene/EffectSurface.h"

class CTextLayer {
public:
    CTextLayer() = default;
    CTextLayer(const CTextLayer&) = delete;
    CTextLayer& operator=(const CTextLayer&) = delete;

    // 0 for a null target; else the target becomes the effect surface's base; 1.
    int32_t Attach(CDirectDrawSurface* target);
    // The page into the cleared effect surface; 1.
    int32_t Redraw(const MessageText& text, int32_t xOffset, int32_t yOffset, int32_t readPermission);
    // 0 for a null surface; else the page into it after black and alpha 0; 1.
    int32_t RenderTo(CDirectDrawSurface* surface, const MessageText& text, int32_t xOffset, int32_t yOffset,
                     int32_t readPermission);

    CDirectDrawSurface* GetTarget() const { return m_target; }
    CEffectSurface& GetEffectSurface() { return m_effect; }
    // Without one, the application's renderer, script and picture archive at each call.
    void SetContext(const TextLayoutContext& context) { m_context = context; }

private:
    TextLayoutContext Context() const { return m_context ? *m_context : AppTextLayoutContext(); }

    CDirectDrawSurface* m_target = nullptr;
    CEffectSurface m_effect;
    std::optional<TextLayoutContext> m_context;
};
