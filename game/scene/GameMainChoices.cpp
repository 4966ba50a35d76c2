// Text and mask choices of the game main task: laying them out, the keys, the hover with its
// highlight bar, the pointer's glide and the picks.
#include "engine/app/NUVApp.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Window.h"

namespace {

// Runs the two kinds of story choice, texts in the message window (choiceMode 1) and coloured
// regions of a mask picture (choiceMode 2), from layout to the jump in the script. The setup
// methods number areas and colours by the slot of the choice record, so the number a hit test
// gives back finds the label directly. ChoiceFrame turns keys and pointer into m_choiceIndex and
// moves the highlight bar. PickChoice relies on that index, while PickMaskChoice tests the pointer
// itself.
constexpr int32_t kBarRecord = 6;
// The box the choice texts are laid out in.
constexpr RECT kChoiceBox = {0, 0, 480, 120};

}  // namespace

POINT CGameMain::PointerClient() const {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(GetMainWindow(), &p);
    return p;
}

// Starts from the outer corner of the window, not from the client area, so two menu heights and 20
// pixels are added downwards. With the window top at 100, a menu height of 20, area.top 28 and
// text.y 450, y is 100 + 40 + 28 + 450 + 20 = 638.
POINT CGameMain::AreaScreenPoint(const RECT& area, int32_t dx) {
    const ScriptState& state = State();
    const WindowRecord& text = state.windowRecords[state.CurrentWindow() + 3];
    RECT window{};
    GetWindowRect(GetMainWindow(), &window);
    return POINT{window.left + area.left + text.x + dx,
                 window.top + 2 * GetSystemMetrics(SM_CYMENU) + area.top + text.y + 20};
}

void CGameMain::SetupChoices() {
    ScriptState& state = State();
    const int32_t w = state.CurrentWindow();
    MessageText& page = state.messages[w];
    ClearMessageText(page);
    // The page starts anew: the next reveal counts from its first glyph.
    m_reveal = {};
    m_select.ClearAreas();
    int32_t count = 0;
    for (int32_t n = 0; n < ScriptState::kTextChoices; ++n) {
        const ChoiceRecord& choice = state.textChoices[n];
        const FieldText text(choice.text);
        if (text.c_str()[0] == '\0') continue;
        // The glyph counts before and after the two appends bracket this choice's glyphs, and
        // ChoiceBounds takes the rectangle from that range.
        const int32_t first = page.charCount;
        m_script->AppendText(page, page.charCount, state.fonts[w], text.c_str(), kChoiceBox);
        m_script->AppendText(page, page.charCount, state.fonts[w], "\n", kChoiceBox);
        const RECT r = CSelect::ChoiceBounds(page, first, page.charCount);
        m_select.SetArea(n, r.left, r.top, r.right, r.bottom, choice.label[0] ? CSelect::kPickable : CSelect::kShown);
        ++count;
    }
    state.textChoiceCount = count;
    // A key released before the choices came is no request about them.
    m_cursorKey = 0;
    // Stopped before the early return below, or a glide left from earlier would go on moving the
    // pointer when no new one starts.
    m_glide.Stop();
    RECT first{};
    const int32_t target = m_select.FirstPickable();
    if (count < 1 || target < 0 || m_script->GetGameData().GetSystemData().cursorFollow == 0) return;
    m_select.GetArea(target, &first);
    POINT from{};
    GetCursorPos(&from);
    const POINT to = AreaScreenPoint(first, 40);
    m_glide.Start(from.x, from.y, to.x, to.y, GetTime());
}

void CGameMain::SetupMaskChoices() {
    ScriptState& state = State();
    m_select.ClearMaskColors();
    int32_t count = 0;
    for (int32_t n = 0; n < ScriptState::kMaskChoices; ++n) {
        const ChoiceRecord& choice = state.maskChoices[n];
        if (choice.used != 1) continue;
        // The colour is kept as raw bytes inside the text field. The casts undo a signed char: a
        // byte of 200 may read as -56 and becomes 200 again.
        const char* colour = choice.text + ChoiceRecord::kMaskColourInText;
        m_select.SetMaskColor(n, static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                              static_cast<uint8_t>(colour[2]));
        ++count;
    }
    state.maskChoiceCount = count;
}

void CGameMain::ChoiceFrame(uint32_t now) {
    ScriptState& state = State();
    if (state.choiceMode == 2) {
        const POINT p = PointerClient();
        m_select.DrawMaskHover(BackSurface(), &m_workSurface, p.x, p.y,
                               CSelect::GetChoiceCount(FieldText(state.maskChoicePicture).c_str()));
        return;
    }
    if (state.choiceMode != 1) return;
    const WindowRecord& text = state.windowRecords[state.CurrentWindow() + 3];
    // A key moves the pointer onto the new choice instead of only changing the index, because the
    // hit test below follows the pointer and would otherwise undo the step.
    if (m_cursorKey != 0) {
        const int32_t n = m_select.StepChoice(m_choiceIndex, m_cursorKey, state.textChoiceCount);
        m_cursorKey = 0;
        RECT area{};
        if (n >= 0 && m_select.GetArea(n, &area) == 0) {
            if (n != m_choiceIndex) m_windowsRedraw = 1;
            m_choiceIndex = n;
            const POINT p = AreaScreenPoint(area, 20);
            SetCursorPos(p.x, p.y);
        }
    }
    const POINT p = PointerClient();
    RECT area{};
    // Areas are relative to the text window, so its position is taken off first: a pointer at x =
    // 150 with text.x = 100 is tested at 50. The bar adds the same offset back.
    const int32_t hit = m_select.HitTestArea(p.x - text.x, p.y - text.y, &area);
    WindowRecord& bar = state.windowRecords[kBarRecord];
    bar.visible = 1;
    bar.x = text.x + area.left;
    bar.y = text.y + area.top;
    if (hit != m_choiceIndex) {
        m_choiceIndex = hit;
        m_windowsRedraw = 1;
        if (hit == -1) bar.visible = 0;
    }
    int32_t x = 0, y = 0;
    if (m_glide.Step(now, &x, &y)) SetCursorPos(x, y);
}

void CGameMain::PickChoice() {
    ScriptState& state = State();
    // Read before the reset to -1 below; as the area's number it is also the index of the record
    // in textChoices.
    const int32_t n = m_choiceIndex;
    // Only a choice with a label can be taken.
    if (m_select.GetArea(n, nullptr) != 0) return;
    const FieldText label(state.textChoices[n].label);
    const int32_t w = state.CurrentWindow();
    state.choiceMode = 0;
    state.windowRecords[kBarRecord].visible = 0;
    m_choiceIndex = -1;
    m_glide.Stop();
    ClearMessageText(state.messages[w]);
    m_reveal = {};
    m_textLayer.RenderTo(TextImage(w), state.messages[w], 0, 0, 1);
    DrawNameChip(state.messages[w].speakerName);
    m_windowsRedraw = 1;
    m_script->JumpToLabel(state, label.c_str());
    state.windowRecords[w + 3].x = WindowHome::kTextX;
    state.windowRecords[w + 3].y = WindowHome::kTextY;
}

void CGameMain::PickMaskChoice() {
    ScriptState& state = State();
    const POINT p = PointerClient();
    const int32_t id = m_select.HitTestMask(p.x, p.y);
    if (id < 0 || id >= ScriptState::kMaskChoices) return;
    const FieldText label(state.maskChoices[id].label);
    state.choiceMode = 0;
    // The bands drawn over the back surface go with the next picture.
    m_windowsRedraw = 1;
    m_script->JumpToLabel(state, label.c_str());
}
