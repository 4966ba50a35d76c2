// UpDate's kinds whose shape comes from a picture of the archive (a mask or a pattern strip),
// and the noise cross.
#include "game/app/GameApp.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "screens/effects/AlphaCEffect.h"
#include "screens/effects/ImageBlindEffect.h"
#include "screens/effects/ImageCross2Effect.h"
#include "screens/effects/ImageCrossEffect.h"
#include "screens/effects/NoiseCEffect.h"
#include "screens/effects/PatternEffect.h"

namespace {

using command::Argument;
using command::Duration;
using command::Is;

// Chooses the effect for a transition kind, reads its arguments by position from the script line
// and starts it with the old and new scenes. StartSceneTransition comes here with the kinds it
// does not match itself and takes a returned effect as already running. So a failed Start gives
// null, just as an unknown kind does. Direction turns a word into 1 to 3, and any other word into
// 0.
uint32_t Direction(const char* word) {
    if (Is(word, "right")) return 2;
    if (Is(word, "top")) return 1;
    if (Is(word, "bottom")) return 3;
    return 0;
}

}  // namespace

// Uses the application and the target without checking them; StartSceneTransition has tested both
// before the call.
CTransition* CGameMain::StartMaskTransition(const char* kind, CDirectDrawSurface* target) {
    CGameApp* app = GameApp();
    auto number = [this](int32_t k) { return static_cast<float>(command::Value(m_script, k)); };
    CDirectDrawSurface* from = &m_oldScene;
    CDirectDrawSurface* to = &m_newScene;
    if (Is(kind, "AlphaC")) {
        CAlphaCEffect* e = app->GetAlphaCEffect();
        const uint32_t spin = Is(Argument(m_script, 5), "ON") ? 1 : 0;
        // AlphaC has its duration last, in argument 6, after the picture, two numbers and the "ON"
        // word; the other kinds here have it in argument 2.
        return e->Start(Duration(m_script, 6), Argument(m_script, 2), number(3), number(4), target, from, to, spin, 1)
                   ? e
                   : nullptr;
    }
    if (Is(kind, "NoiseC")) {
        CNoiseCEffect* e = app->GetNoiseCEffect();
        // The only kind here that reads no picture name.
        return e->Start(Duration(m_script, 2), target, from, to, 1, nullptr) ? e : nullptr;
    }
    if (Is(kind, "ImageCross")) {
        CImageCrossEffect* e = app->GetImageCrossEffect();
        return e->Start(Duration(m_script, 2), Argument(m_script, 3), target, from, to, 1) ? e : nullptr;
    }
    if (Is(kind, "ImageBlind")) {
        CImageBlindEffect* e = app->GetImageBlindEffect();
        const uint32_t soft = Is(Argument(m_script, 4), "ON") ? 1 : 0;
        return e->Start(Duration(m_script, 2), Argument(m_script, 3), target, from, to, 1, soft) ? e : nullptr;
    }
    if (Is(kind, "ImageCross2")) {
        CImageCross2Effect* e = app->GetImageCross2Effect();
        const uint32_t direction = Direction(Argument(m_script, 4));
        return e->Start(Duration(m_script, 2), Argument(m_script, 3), target, from, to, direction, 1) ? e : nullptr;
    }
    if (Is(kind, "Pattern")) {
        CPatternEffect* e = app->GetPatternEffect();
        auto value = [this](int32_t k) { return command::Value(m_script, k); };
        // Pattern is given the new scene but not the old one, and its three numbers go in as
        // integers.
        return e->Start(Duration(m_script, 2), Argument(m_script, 3), value(4), value(5), value(6), target, to, 1)
                   ? e
                   : nullptr;
    }
    return nullptr;
}
