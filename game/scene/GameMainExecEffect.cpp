// The Effect command: the next scene shown at once without being committed, then a screen
// effect over it.
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

using command::Argument;
using command::Is;

bool CGameMain::ExecEffect(ScriptState& state, const char* name) {
    if (!Is(name, "Effect")) return false;
    // The current state keeps its values, so the next redraw and the next UpDate start from it.
    ComposeLayers(&m_newScene, state.nextLayers);
    if (CDirectDrawSurface* back = BackSurface())
        back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_newScene, 0, 0, 0);
    if (m_skip || m_script->GetGameData().GetSystemData().effectsOff == 1) return true;
    const char* kind = Argument(m_script, 1);
    if (Is(kind, "Water") || Is(kind, "Rotate") || Is(kind, "Shake") || Is(kind, "Blur") || Is(kind, "Blur2")) {
        // CWaterEffect, CRotateEffect, CShakeEffect, CBlurEffect and CBlur2Effect start here on
        // the back surface with the new scene, and this task waits on its link (task state 1).
        // Until they exist nothing starts, so nothing waits.
    }
    return true;
}
