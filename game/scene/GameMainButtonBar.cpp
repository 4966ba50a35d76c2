// The bottom button bar of the game main task: save, load, skip, auto and backlog.
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

struct BarButton {
    int32_t id;     // the system command it queues
    int32_t x;      // where it is drawn; its active area lies strictly inside
    int32_t cellX;  // its cell in WIN_PARTS.BMP
};
constexpr BarButton kButtons[] = {{8, 32, 0}, {9, 156, 80}, {11, 282, 240}, {10, 404, 160}, {5, 533, 320}};
constexpr int32_t kBarY = 576, kCellWidth = 80, kCellHeight = 16;
constexpr int32_t kNormalRow = 200, kLitRow = 216;
constexpr int32_t kAutoCommand = 10;

}  // namespace

int32_t HitTestButtonBar(int32_t x, int32_t y) {
    if (y <= kBarY || y >= kBarY + kCellHeight) return -1;
    for (const BarButton& b : kButtons)
        if (x > b.x && x < b.x + kCellWidth) return b.id;
    return -1;
}

bool CGameMain::ButtonBarShown() {
    return m_script && State().systemIcon != 0 && m_script->GetGameData().GetSystemData().buttonBar == 1;
}

void CGameMain::DrawButtonBar(CDirectDrawSurface* target) {
    if (!target || !ButtonBarShown() || m_parts.GetWidth() <= 0) return;
    const POINT p = PointerClient();
    const int32_t hovered = HitTestButtonBar(p.x, p.y);
    const bool autoMode = AutoMode();
    for (const BarButton& b : kButtons) {
        const bool lit = b.id == hovered || (b.id == kAutoCommand && autoMode);
        target->Blt(b.x, kBarY, kCellWidth, kCellHeight, &m_parts, b.cellX, lit ? kLitRow : kNormalRow, 2);
    }
}

void CGameMain::OnButtonBar(int32_t id) {
    switch (id) {
    case 8:
    case 9:
        if (m_sceneMode != 0) break;
        QueueSystemCommand(id);
        break;
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
        QueueSystemCommand(id);
        break;
    default:
        break;
    }
}
