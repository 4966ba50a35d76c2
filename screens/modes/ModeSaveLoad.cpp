#include "screens/modes/ModeSaveLoad.h"

namespace {

// 61 x 45 page buttons right of the panels, two to a row where the upper panels reach far right
// and three lower down.
constexpr int32_t kButtonW = 61, kButtonH = 45;
constexpr POINT kPageButtonAt[CModeSaveLoad::kPages] = {
    {660, 34},  {724, 34},  {660, 90},  {724, 90},  {660, 147}, {724, 147},
    {596, 203}, {660, 203}, {724, 203}, {596, 259}, {660, 259}, {724, 259},
};
// 326 x 84 slot panels, placed diagonally from the top right.
constexpr int32_t kPanelW = 326, kPanelH = 84;
constexpr POINT kPanelAt[CModeSaveLoad::kPanels] = {{294, 23}, {240, 112}, {192, 200}, {142, 288}, {92, 376}};

bool Inside(POINT at, int32_t w, int32_t h, int32_t x, int32_t y) {
    return CScreenTask::Contains(RECT{at.x, at.y, at.x + w, at.y + h}, x, y);
}

}  // namespace

CModeSaveLoad::CModeSaveLoad() : CInGameScreen(m_pictures, kPictures) {}

CModeSaveLoad::~CModeSaveLoad() = default;

int32_t CModeSaveLoad::HitTest(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < kPages; ++i)
        if (Inside(kPageButtonAt[i], kButtonW, kButtonH, x, y)) return 1 + i;
    for (int32_t i = 0; i < kPanels; ++i)
        if (Inside(kPanelAt[i], kPanelW, kPanelH, x, y)) return kFirstPanel + i;
    return kNone;
}

int32_t CModeSaveLoad::SlotOf(int32_t page, int32_t code) {
    if (code < kFirstPanel || code >= kFirstPanel + kPanels) return 0;
    return (page - 1) * kPanels + (code - kFirstPanel + 1);
}
