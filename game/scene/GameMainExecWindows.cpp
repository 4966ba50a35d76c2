// The message-window commands of the display side: place, order and pictures of the windows.
#include "engine/file/Archive.h"
#include "engine/math/Saturate.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

using command::Argument;
using command::Is;

}  // namespace

bool CGameMain::ExecWindowCommand(ScriptState& state, const char* name) {
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    const int32_t w = state.CurrentWindow();
    WindowRecord& back = state.windowRecords[w];
    WindowRecord& text = state.windowRecords[w + 3];
    if (Is(name, "WinPos")) {
        // "Def" in either place puts the window back where it starts ("WinPos Def" alone too).
        const bool byDefault = Is(Argument(m_script, 1), "Def") || Is(Argument(m_script, 2), "Def");
        const int32_t x = byDefault ? WindowHome::kX : value(1);
        const int32_t y = byDefault ? WindowHome::kY : value(2);
        back.x = x;
        back.y = y;
        text.x = SaturateToInt32(int64_t{x} + WindowHome::kTextDX);
        text.y = SaturateToInt32(int64_t{y} + WindowHome::kTextDY);
        state.windowPosition = byDefault ? 0 : 1;
    } else if (Is(name, "WinCurrent")) {
        // The script side refuses a window outside 0..2 before this runs.
        const int32_t n = value(1);
        if (n >= 0 && n < ScriptState::kWindows) state.currentWindow = n;
    } else if (Is(name, "WinSetPry")) {
        // Each text lies directly in front of its own window.
        for (int32_t k = 0; k < ScriptState::kWindows; ++k) {
            const int64_t priority = 10 * int64_t{value(k + 1)};
            state.windowRecords[k].priority = SaturateToInt32(priority + 1);
            state.windowRecords[k + 3].priority = SaturateToInt32(priority);
        }
    } else if (Is(name, "WinImage")) {
        LoadLayerImage(back, Argument(m_script, 1), m_pictArchive, 1);
        CDirectDrawSurface* picture = m_imagePool.GetSurface(back.image);
        const int32_t width = picture ? picture->GetWidth() : 0, height = picture ? picture->GetHeight() : 0;
        MakeColorLayer(text, width, height, 128, 128, 128, 128);
        // Hidden until the next WinFrame "ON".
        back.visible = text.visible = 0;
    } else {
        return false;
    }
    return true;
}
