// The parameter screen's drawing and its pointer test.
#include <algorithm>
#include <cstdio>

#include "game/app/GameApp.h"
#include "game/data/SystemData.h"
#include "game/scene/StoryDate.h"
#include "game/script/Script.h"
#include "game/text/CellText.h"
#include "game/text/FontDraw.h"
#include "screens/modes/TrainingScreen.h"

namespace {

struct Area {
    int32_t x, y, w, h;
};

// The panels with their pictures, and the translucent grounds under the texts.
constexpr Area kDateArea{70, 78, 120, 60}, kValueArea{70, 146, 130, 210}, kExtraArea{438, 75, 130, 210},
    kCommandArea{438, 156, 130, 210};
// One ground per text block: the first lies inside kDateArea, the second inside kValueArea, the
// third inside kExtraArea.
constexpr Area kGrounds[] = {{70, 84, 120, 48}, {138, 152, 56, 198}, {506, 114, 56, 29}};
constexpr Area kEndArea{438, 372, 130, 36};

// The command buttons' rows, 1 to 10; each is cut from the button pictures at (36, y - 156).
struct Row {
    int32_t y, h;
};
// Button k is entry k - 1. Rows may touch but do not overlap, so a point is in one row at most:
// button 3 covers 210 to 224 and button 4 starts at 224.
constexpr Row kRows[] = {{161, 14}, {176, 16}, {210, 14}, {224, 16}, {240, 16},
                         {258, 14}, {272, 16}, {288, 16}, {306, 14}, {320, 16}};
constexpr int32_t kButtonX = 474, kButtonWidth = 90;

constexpr int32_t kCell = 24, kWide = 26, kNarrow = 13;
constexpr int32_t kExtraTextX = 518, kExtraTextY = 116, kValueTextX = 150, kValueTextY = 154, kValueStep = 32;

// "%3d" has room for three characters: the values and the changes are held to -99..999.
int32_t Shown(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -99, 999)); }

// The panels picture is laid out in screen coordinates, so one rectangle serves as source and
// destination. Copying it back wipes what was drawn over the panel before.
void Restore(CDirectDrawSurface* target, CDirectDrawSurface* panels, const Area& a) {
    target->Blt(a.x, a.y, a.w, a.h, panels, a.x, a.y, 0);
}

void SetFont(CFontDraw* font) {
    font->SetSize(kCell, kCell);
    font->SetColor(255, 255, 255);
    font->SetMode(2);
}

}  // namespace

// Layers from back to front: the background, the translucent grounds, the panel pictures, then the
// date and weekday. A ground filled after its panel would tint the panel's picture too.
void CTrainingScreen::DrawPanels(CDirectDrawSurface* target) {
    target->Blt(0, 0, kWidth, kHeight, &m_pictures[kBackground], 0, 0, 0);
    const SystemData& settings = GameApp()->GetScript()->GetGameData().GetSystemData();
    for (const Area& a : kGrounds)
        target->FillRectAlpha(a.x, a.y, a.w, a.h, static_cast<uint8_t>(settings.windowAlpha),
                              static_cast<uint8_t>(settings.windowColour[0]), static_cast<uint8_t>(settings.windowColour[1]),
                              static_cast<uint8_t>(settings.windowColour[2]));
    const std::pair<Area, int32_t> panels[] = {
        {kDateArea, kDatePanel}, {kExtraArea, kExtraPanel}, {kValueArea, kValuePanel}, {kCommandArea, kCommandPanel}};
    for (const auto& [a, picture] : panels) target->Blt(a.x, a.y, a.w, a.h, &m_pictures[picture], 0, 0, 2);
    CFontDraw* font = GameApp()->GetFontDraw();
    SetFont(font);
    HDC dc = nullptr;
    // The blits are finished by now because DirectDraw keeps a surface locked from GetDC to
    // ReleaseDC. Without a DC the panels stay without their texts.
    if (target->GetDC(&dc) != 0 || !dc) return;
    char date[32];
    std::snprintf(date, sizeof date, "%2d月%2d日", m_month, m_day);
    DrawCharacters(font, dc, 80, 84, date, kWide, kNarrow);
    // A null name leaves the weekday line out.
    if (const char* name = WeekdayName(m_weekday)) DrawCharacters(font, dc, 94, 108, name, kWide, kNarrow);
    target->ReleaseDC(dc);
}

// Normally shows the current values; while blinking it shows the change of each value instead, on
// odd counts of m_blinkCounter, and blank panels on even ones.
void CTrainingScreen::DrawParameters(CDirectDrawSurface* target, bool blinking) {
    CDirectDrawSurface* panels = &m_pictures[kPanels];
    for (const Area& a : {kDateArea, kValueArea, kExtraArea}) Restore(target, panels, a);
    const bool texts = !blinking || m_blinkCounter % 2 == 1;
    if (texts) {
        CFontDraw* font = GameApp()->GetFontDraw();
        SetFont(font);
        HDC dc = nullptr;
        if (target->GetDC(&dc) == 0 && dc) {
            for (int32_t k = 0; k < kValues; ++k) {
                // Widened before subtracting so that the difference cannot overflow: 250 now and
                // 245 before give 5, drawn as "  5".
                const int64_t value = blinking ? int64_t{m_now[k]} - m_before[k] : m_now[k];
                char text[8];
                std::snprintf(text, sizeof text, "%3d", Shown(value));
                const int32_t x = k == 0 ? kExtraTextX : kValueTextX;
                // Value 0 stands alone in the extra panel; the others go down the value panel, so
                // value 3 is at 154 + 32 * 2 = 218.
                const int32_t y = k == 0 ? kExtraTextY : kValueTextY + kValueStep * (k - 1);
                DrawCharacters(font, dc, x, y, text, kNarrow, kNarrow);
            }
            target->ReleaseDC(dc);
        }
    }
    // Wipes the old button looks, so a command that is no longer available disappears.
    Restore(target, panels, kCommandArea);
    for (int32_t k = 1; k <= 10; ++k) {
        if (m_available[k] != 1) continue;
        const Row& r = kRows[k - 1];
        // The pressed look needs both the pointer on this button and the press; dragging off it
        // brings back the normal look.
        CDirectDrawSurface* look = &m_pictures[m_hover == k && m_pressed == 1 ? kCommandsDown : kCommandsUp];
        // Button 1 at (474, 161) is cut from (36, 5) of the picture.
        target->Blt(kButtonX, r.y, kButtonWidth, r.h, look, kButtonX - kCommandArea.x, r.y - kCommandArea.y, 0);
    }
    if (m_available[kEndButton] == 1) {
        CDirectDrawSurface* look = &m_pictures[m_hover == kEndButton && m_pressed == 1 ? kEndDown : kEndUp];
        target->Blt(kEndArea.x, kEndArea.y, kEndArea.w, kEndArea.h, look, 0, 0, 1);
    }
}

// Returns the button under the point, or 0 for none. It applies the same availability test as the
// drawing, so a button that is not drawn cannot be hit. The edges are exclusive on both sides:
// button 1 takes x from 475 to 563 and y from 162 to 174.
int32_t CTrainingScreen::HitTest(int32_t x, int32_t y) const {
    if (kButtonX < x && x < kButtonX + kButtonWidth) {
        for (int32_t k = 1; k <= 10; ++k) {
            const Row& r = kRows[k - 1];
            if (r.y < y && y < r.y + r.h && m_available[k] == 1) return k;
        }
    }
    if (kEndArea.x < x && x < kEndArea.x + kEndArea.w && kEndArea.y < y && y < kEndArea.y + kEndArea.h &&
        m_available[kEndButton] == 1)
        return kEndButton;
    return 0;
}
