// The player's input becomes request words and queued system commands; Update acts on them.
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

// Sorts window messages into work for later frames. Nothing is taken while the wait link is
// stopped or no script is set; the system lock also drops keys, clicks and the wheel, but the
// button state and the hovered bar button are still followed. Advance, hide and backlog requests
// are made only when StopAutoOrSkip returns true.
LRESULT CGameMain::EventProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_waitLink.IsStopped() || !m_script) return 0;
    const ScriptState& state = State();
    const bool locked = state.sysLock != 0;
    switch (message) {
    case WM_KEYUP:
        // 13 is VK_RETURN and 87 is 'W', the lowest and highest codes KeyUp handles; a new key
        // outside them needs a wider range.
        if (wParam >= 13 && wParam <= 87 && !locked) KeyUp(wParam);
        break;
    case WM_LBUTTONUP:
        m_buttonDown = 0;
        if (!locked && StopAutoOrSkip()) m_advanceRequest = 1;
        break;
    case WM_LBUTTONDOWN:
        m_buttonDown = 1;
        break;
    case WM_RBUTTONUP:
        // StopAutoOrSkip is called before the choice mode is tested, so it takes effect in mode 2
        // as well, where nothing is hidden.
        if (!locked && StopAutoOrSkip() && state.choiceMode != 2) m_hideRequest = 1;
        break;
    case WM_MOUSEMOVE:
        if (const int32_t button = HitTestButtonBar(static_cast<int16_t>(LOWORD(lParam)),
                                                    static_cast<int16_t>(HIWORD(lParam)));
            button != m_barButton) {
            m_barButton = button;
            m_windowsRedraw = 1;
        }
        break;
    case WM_MOUSEWHEEL:
        // The wheel delta is signed: one notch back is -120, which would read as 65416 without the
        // cast and pass as forward.
        if (!locked && static_cast<int16_t>(HIWORD(wParam)) > 0 && StopAutoOrSkip()) m_backlogRequest = 1;
        break;
    default:
        break;
    }
    return 0;
}

void CGameMain::KeyUp(WPARAM key) {
    const ScriptState& state = State();
    switch (key) {
    case VK_RETURN:
        if (StopAutoOrSkip()) m_advanceRequest = 1;
        break;
    case VK_CONTROL:
        QueueSystemCommand(11);
        break;
    case VK_ESCAPE:
    case 'W':
        if (StopAutoOrSkip() && state.choiceMode != 2) m_hideRequest = 1;
        break;
    case VK_SPACE:
    case 'A':
        QueueSystemCommand(10);
        break;
    case VK_PRIOR:
        if (StopAutoOrSkip()) m_backlogRequest = 1;
        break;
    case VK_UP:
        m_cursorKey = -1;
        break;
    case VK_DOWN:
        m_cursorKey = 1;
        break;
    case VK_DELETE:
        // With the windows already hidden, Delete acts like Return.
        if (WindowsShown())
            QueueSystemCommand(12);
        else if (StopAutoOrSkip())
            m_advanceRequest = 1;
        break;
    case 'L':
        if (m_sceneMode == 0) QueueSystemCommand(9);
        break;
    case 'S':
        if (m_sceneMode == 0) QueueSystemCommand(8);
        break;
    default:
        break;
    }
}
