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
    CDirectDrawSurface* back = BackSurface();
    if (!back) return true;
    back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_newScene, 0, 0, 0);
    if (m_skip || m_script->GetGameData().GetSystemData().effectsOff == 1) return true;
    // A kind that starts nothing (unknown, or refused by its Start) makes nothing wait.
    if (CTransition* effect = StartScreenEffect(Argument(m_script, 1), back)) WaitFor(effect, kStopped);
    return true;
}
