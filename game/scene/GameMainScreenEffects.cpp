// Effect's kinds: each starts on the back surface with the new scene as its picture.
#include "game/app/GameApp.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "screens/effects/Blur2Effect.h"
#include "screens/effects/BlurEffect.h"

using command::Argument;
using command::Duration;
using command::Is;

CTransition* CGameMain::StartScreenEffect(const char* kind, CDirectDrawSurface* target) {
    CGameApp* app = GameApp();
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    if (Is(kind, "Blur")) {
        CBlurEffect* e = app->GetBlurEffect();
        const uint32_t spin = Is(Argument(m_script, 2), "ON") ? 1 : 0;
        return e->Start(Duration(m_script, 6), static_cast<float>(value(3)), static_cast<float>(value(4)), target,
                        &m_newScene, value(5), spin, 1)
                   ? e
                   : nullptr;
    }
    if (Is(kind, "Blur2")) {
        CBlur2Effect* e = app->GetBlur2Effect();
        const uint32_t vertical = Is(Argument(m_script, 2), "x") ? 0 : 1;
        return e->Start(Duration(m_script, 4), target, &m_newScene, vertical, value(3), 1) ? e : nullptr;
    }
    // Water, Rotate and Shake start here once their effects exist.
    return nullptr;
}
