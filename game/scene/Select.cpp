/*
 * Finds which choice the pointer or the keys mean, in two independent ways. Text choices are
 * rectangles with a state, set one by one and then searched by point or stepped through by key;
 * picture choices are read from the colour of a mask pixel, matched against a table of registered
 * colours. Mask hovering is drawn separately, from fixed bands picked by the number of choices.
 * The task itself only waits for its done flag and then asks to be removed.
 */
#include "game/scene/Select.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/script/Script.h"

namespace {

// The band tops of the two- and three-choice mask pictures.
constexpr int32_t kBands2[] = {221, 272};
constexpr int32_t kBands3[] = {194, 246, 295};

}  // namespace

CSelect::CSelect() {
    CTask::SetName("CSelect::EventProc");
    SetHandler(0, &CSelect::Update);
    std::fill(std::begin(m_maskIds), std::end(m_maskIds), -1);
}

LRESULT CSelect::EventProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

uint32_t CSelect::Update() {
    if (m_done == 1) {
        SetRemoved(1);
        SetKill(1);
    }
    return 0;
}

int32_t CSelect::SetArea(int32_t n, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t state) {
    if (n < 0 || n >= kAreas) return 0;
    m_areas[n] = {left, top, right, bottom};
    m_areaStates[n] = state;
    return 1;
}

int32_t CSelect::ClearAreas() {
    for (int32_t n = 0; n < kAreas; ++n) {
        m_areas[n] = {};
        // An emptied rectangle still contains the point 0, 0 because the hit test includes the
        // edges, so it is the state that takes the area out of play.
        m_areaStates[n] = kNotSet;
    }
    return 1;
}

int32_t CSelect::HitTestArea(int32_t x, int32_t y, RECT* out) const {
    for (int32_t n = 0; n < kAreas; ++n) {
        const RECT& r = m_areas[n];
        if (m_areaStates[n] != kPickable) continue;
        // All four edges count as inside: an area from 10 to 20 accepts both x 10 and x 20. Where
        // areas overlap or share an edge, the lowest pickable index wins.
        if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
        if (out) *out = r;
        return n;
    }
    return -1;
}

// The result is a status, 0 for a pickable area and -1 otherwise, not an index; FirstPickable
// relies on that.
int32_t CSelect::GetArea(int32_t n, RECT* out) const {
    if (n < 0 || n >= kAreas || m_areaStates[n] != kPickable) return -1;
    if (out) *out = m_areas[n];
    return 0;
}

int32_t CSelect::SetMaskColor(int32_t n, uint8_t red, uint8_t green, uint8_t blue) {
    if (n < 0 || n >= kMaskColours) return 0;
    m_maskReds[n] = red;
    m_maskGreens[n] = green;
    m_maskBlues[n] = blue;
    m_maskIds[n] = n;
    return 1;
}

int32_t CSelect::ClearMaskColors() {
    for (int32_t n = 0; n < kMaskColours; ++n) {
        m_maskReds[n] = m_maskGreens[n] = m_maskBlues[n] = 0;
        m_maskIds[n] = -1;
    }
    return 1;
}

int32_t CSelect::HitTestMask(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_mask.GetWidth() || y >= m_mask.GetHeight()) return -1;
    const uint8_t* p = m_mask.GetPixelPtr(x, y);
    if (!p) return -1;
    // Pixel bytes are compared in the order blue, green, red, and the first match decides. A
    // cleared entry is black with id -1, so a black pixel that meets one first counts as no
    // choice.
    for (int32_t n = 0; n < kMaskColours; ++n)
        if (m_maskBlues[n] == p[0] && m_maskGreens[n] == p[1] && m_maskReds[n] == p[2]) return m_maskIds[n];
    return -1;
}

int32_t CSelect::GetChoiceCount(const char* maskName) {
    if (!maskName) return -1;
    if (std::strcmp(maskName, "sel2_mask.bmp") == 0) return 2;
    if (std::strcmp(maskName, "sel3_mask.bmp") == 0) return 3;
    return -1;
}

int32_t CSelect::GetChoiceCount() const {
    CGameApp* app = GameApp();
    if (!app || !app->GetScript()) return -1;
    const ScriptState* state = app->GetScript()->GetGameData().GetState();
    if (!state) return -1;
    return GetChoiceCount(FieldText(state->maskChoicePicture).c_str());
}

int32_t CSelect::LoadMask(const char* maskName) {
    CGameApp* app = GameApp();
    return LoadMask(maskName, app ? app->GetPictArchive() : nullptr);
}

int32_t CSelect::LoadMask(const char* maskName, CArchive* archive) {
    m_hit.Release();
    m_hit.Load("hit.BMP", archive);
    // The previous mask goes even when the name is null, so an old picture cannot go on answering
    // hit tests.
    m_mask.Release();
    if (maskName) m_mask.Read(maskName, archive);
    return 1;
}

int32_t CSelect::StepChoice(int32_t current, int32_t direction, int32_t count) const {
    // Keeps the index within the state array whatever count the caller passes.
    count = std::clamp(count, 0, kAreas);
    // Without a pickable area in range the search would never end.
    bool any = false;
    for (int32_t n = 0; n < count; ++n) any = any || m_areaStates[n] == kPickable;
    if (!any) return -1;
    // Choice 0 may have no label: it is not where the keys start.
    if (current < 0) {
        for (int32_t n = 0; n < count; ++n)
            if (m_areaStates[n] == kPickable) return n;
    }
    int32_t n = current;
    // At most one full turn.
    for (int32_t i = 0; i < count; ++i) {
        // Any negative direction steps back, anything else forward, and both ends wrap. With 3
        // choices, going forward from 2 gives 3, which becomes 0; if area 0 is not pickable the
        // next turn tries 1.
        n += direction < 0 ? -1 : 1;
        if (n < 0) n = count - 1;
        if (n >= count) n = 0;
        if (m_areaStates[n] == kPickable) return n;
    }
    return current;
}

int32_t CSelect::FirstPickable() const {
    for (int32_t n = 0; n < kAreas; ++n)
        if (GetArea(n, nullptr) == 0) return n;
    return -1;
}

RECT CSelect::ChoiceBounds(const MessageText& text, int32_t first, int32_t end) {
    // The left and top seeds can only shrink and the right and bottom ones only grow, so the right
    // edge is at least 452 even for short labels: characters ending at 300 still give 452. An
    // empty range returns the seeds, with top 600 below bottom 0.
    RECT r{800, 600, 452, 0};
    first = std::max(first, 0);
    end = std::min(end, MessageText::kMaxChars);
    for (int32_t i = first; i < end; ++i) {
        const MessageChar& c = text.chars[i];
        r.left = std::min(r.left, c.x);
        r.top = std::min(r.top, c.y);
        r.right = std::max(r.right, c.x + c.width);
        r.bottom = std::max(r.bottom, c.y + c.height);
    }
    return r;
}

void CSelect::DrawMaskHover(CDirectDrawSurface* back, CDirectDrawSurface* composed, int32_t x, int32_t y,
                            int32_t count) const {
    if (!back) return;
    const int32_t* bands = count == 3 ? kBands3 : count == 2 ? kBands2 : nullptr;
    if (!bands) return;
    CDirectDrawSurface* hit = const_cast<CDirectDrawSurface*>(&m_hit);
    for (int32_t i = 0; i < count; ++i) {
        // Every band is restored from the composed picture before the highlight goes on, which
        // wipes the highlight of a band the pointer has left. Without a composed picture the old
        // highlight stays on the surface.
        if (composed) back->Blt(0, bands[i], kBandWidth, kBandHeight, composed, 0, bands[i], 0);
        // Unlike the text areas, a band excludes its far edges, matching the pixels the blit
        // covers.
        const bool inside = x >= 0 && x < kBandWidth && y >= bands[i] && y < bands[i] + kBandHeight;
        if (inside && hit->GetWidth() > 0) back->Blt(0, bands[i], kBandWidth, kBandHeight, hit, 0, 0, 2);
    }
}
