// The Effect command: the next scene shown at once without being committed, then a screen
// effect over it.
#include <algorithm>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/RotateEffect.h"
#include "screens/effects/ShakeEffect.h"
#include "screens/effects/WaterEffect.h"

using command::Argument;
using command::Is;

bool CGameMain::ExecEffect(ScriptState& state, const char* name) {
    if (!Is(name, "Effect")) return false;
    // The current state keeps its values, so the next redraw and the next UpDate start from it.
    ComposeLayers(&m_newScene, state.nextLayers);
    if (CDirectDrawSurface* back = BackSurface())
        back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_newScene, 0, 0, 0);
    if (m_skip || m_script->GetGameData().GetSystemData().effectsOff == 1) return true;
    StartScreenEffect(Argument(m_script, 1));
    return true;
}

bool CGameMain::StartScreenEffect(const char* kind) {
    CDirectDrawSurface* target = BackSurface();
    if (!g_pApp || !target) return false;
    CGameApp* app = GameApp();
    // A missing, negative or non-numeric duration is 0, as UpDate reads it.
    auto value = [this](int32_t k) { return static_cast<uint32_t>(std::max(0, command::Value(m_script, k))); };
    const char* word = Argument(m_script, 2);
    CTransition* effect = nullptr;
    uint32_t started = 0;
    if (Is(kind, "Water")) {
        CWaterEffect* water = app->GetWaterEffect();
        started = water->StartEffect(value(3), command::Value(m_script, 2), target, &m_newScene, 1);
        effect = water;
    } else if (Is(kind, "Rotate")) {
        CRotateEffect* rotate = app->GetRotateEffect();
        started = rotate->Start(value(3), Is(word, "WatchR") ? 1 : 0, target, &m_newScene, 1);
        effect = rotate;
    } else if (Is(kind, "Shake")) {
        const uint32_t mode = Is(word, "X") ? CShakeEffect::kHorizontal
                              : Is(word, "Y") ? CShakeEffect::kVertical
                                              : CShakeEffect::kBoth;
        CShakeEffect* shake = app->GetShakeEffect();
        started = shake->Start(mode, command::Value(m_script, 3), target, &m_newScene, 1);
        effect = shake;
    }
    // Blur and Blur2 start here once their effects exist; until then they start nothing.
    if (!effect || !started) return false;
    WaitFor(effect, kStopped);
    return true;
}
