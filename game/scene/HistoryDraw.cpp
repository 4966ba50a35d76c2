// The backlog's screen: the dimmed scene, up to eight pages with their voice icons and the
// scroll bar, all from the cells of WIN_PARTS.BMP.
#include <algorithm>
#include <cstring>

#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/scene/GameMain.h"
#include "game/scene/History.h"
#include "game/script/Script.h"

namespace {

// Paints the backlog and finds what lies under the pointer. Draw has LayoutPage render the pages
// from m_position on into the entry images and record their places in m_slots, then puts
// background, icons, pages and scroll bar on the secondary surface. HitTest reads the same slots
// and computes the thumb with the same formula as DrawScrollBar, so a change to the geometry of
// one has to be made in the other too.
constexpr int32_t kScreenW = 800, kScreenH = 600;
constexpr int32_t kBarX = 780, kCell = 20;
constexpr int32_t kTextX = 8, kPlainOffset = 3, kVoiceOffset = 30, kNameOffset = 34;
constexpr int32_t kSlotGap = 20, kSlotPadding = 10;
constexpr int32_t kIconX = 40, kIconRow = 252, kIconPlayingRow = 232;
constexpr double kThumbOrigin = 40.0;

}  // namespace

// Null without an owner or while the sheet has no width; Draw then leaves out the icons and the
// scroll bar.
CDirectDrawSurface* CHistory::Parts() {
    CDirectDrawSurface* parts = m_owner ? m_owner->GetPartsSurface(0) : nullptr;
    return parts && parts->GetWidth() > 0 ? parts : nullptr;
}

void CHistory::LayoutPage() {
    // The oldest page lies m_ringCount entries behind the write position. With write position 5,
    // count 100 and m_position 10 this gives -85, and adding 100 once leads to entry 15.
    int32_t s = m_writeIndex - m_ringCount + m_position;
    if (s < 0) s += kRingSize;
    const int32_t n = std::min(m_count - m_position, kSlots);
    m_visibleCount = 0;
    int32_t y = 0;
    for (int32_t k = 0; k < n; ++k) {
        const HistoryEntry& page = m_ring[s];
        SlotRecord& slot = m_slots[k];
        std::memset(slot.voice, 0, sizeof slot.voice);
        int32_t offset = kPlainOffset;
        for (const auto& voice : page.text.voices)
            if (voice[0] != '\0') {
                // The first voice found is the one replayed. Copying one byte less than the field
                // leaves the zero from memset at its end.
                std::memcpy(slot.voice, voice, sizeof slot.voice - 1);
                offset = kVoiceOffset;
                break;
            }
        const bool named = page.text.speakerName[0] != '\0';
        if (named) offset += kNameOffset;
        m_layers[k].RenderTo(&m_entries[k], page.text, kTextX, offset, 0);
        if (named && m_owner) m_owner->DrawNameChipAt(&m_entries[k], 0, 0, FieldText(page.text.speakerName).c_str());
        slot.nameOffset = named ? kNameOffset : 0;
        slot.ringIndex = static_cast<uint32_t>(s);
        slot.x = 0;
        slot.y = y;
        slot.width = kEntryWidth;
        // For a text bottom of 60 with voice and name, the offset is 30 + 34 = 64 and the height
        // 134, so the next page starts 154 further down.
        slot.height = page.text.bottom + offset + kSlotPadding;
        slot.visible = 1;
        m_visibleCount++;
        y += slot.height + kSlotGap;
        if (y > kScreenH) break;
        s = (s + 1) % kRingSize;
    }
}

uint32_t CHistory::Draw() {
    if (!m_redraw || !g_pApp) return 0;
    CDirectDrawSurface* back = GameApp()->GetDraw()->GetSecondarySurface();
    if (!back) return 0;
    LayoutPage();
    m_redraw = 0;
    const SystemData& settings = GameApp()->GetScript()->GetGameData().GetSystemData();
    // FadeToColor works on the back surface itself, so the plain scene is copied in first; without
    // that, repeated redraws would dim it further.
    back->Blt(0, 0, kScreenW, kScreenH, &m_background, 0, 0, 0);
    back->FadeToColor(static_cast<uint8_t>(settings.windowAlpha), static_cast<uint8_t>(settings.windowColour[0]),
                      static_cast<uint8_t>(settings.windowColour[1]), static_cast<uint8_t>(settings.windowColour[2]));
    CDirectDrawSurface* parts = Parts();
    for (int32_t k = 0; k < m_visibleCount; ++k) {
        const SlotRecord& slot = m_slots[k];
        if (!slot.visible) continue;
        if (slot.voice[0] != '\0' && parts) {
            const bool playing = m_voicePlaying && m_voicePage == static_cast<int32_t>(slot.ringIndex);
            back->Blt(slot.x + 8, slot.y + slot.nameOffset + 8, kCell, kCell, parts, kIconX,
                      playing ? kIconPlayingRow : kIconRow, 2);
        }
        back->Blt(slot.x, slot.y, slot.width, slot.height, &m_entries[k], 0, 0, 2);
    }
    DrawScrollBar(back);
    back->AddDirtyRect(0, 0, kScreenW, kScreenH);
    return 0;
}

void CHistory::DrawScrollBar(CDirectDrawSurface* surface) {
    CDirectDrawSurface* parts = Parts();
    if (!surface || !parts || m_count <= m_position) return;
    struct Arrow {
        int32_t y, row;
        uint32_t part;
    };
    // The arrow being held is taken from the second column of the sheet, at x = 20.
    for (const Arrow& a : {Arrow{0, 232, kUpFive}, Arrow{20, 252, kUpOne}, Arrow{560, 272, kDownOne},
                           Arrow{580, 292, kDownFive}})
        surface->Blt(kBarX, a.y, kCell, kCell, parts, m_activePart == a.part ? kCell : 0, a.row, 2);
    // With 4 pages and position 3 the top is 3 * 129 + 40 = 427. The end cap lands at 558, is two
    // rows high, and so meets the arrow at 560.
    const double top = m_position * m_thumbScale + kThumbOrigin;
    surface->Blt(kBarX, static_cast<int32_t>(top), kCell, 2, parts, 0, 312, 2);
    // The body: one row of the sheet repeated down the thumb's height.
    const int32_t body = static_cast<int32_t>(m_thumbScale) + 1;
    for (int32_t y = 0; y < body; ++y) surface->Blt(kBarX, static_cast<int32_t>(top) + 2 + y, kCell, 1, parts, 0, 314, 2);
    surface->Blt(kBarX, static_cast<int32_t>(top + m_thumbScale + 2.0), kCell, 2, parts, 0, 315, 2);
}

uint32_t CHistory::HitTest(int32_t x, int32_t y) {
    const bool onBar = x > kBarX && x < kScreenW;
    if (onBar) {
        if (y >= 1 && y <= 19) return kUpFive;
        if (y >= 581 && y <= 599) return kDownFive;
        if (y >= 21 && y <= 39) return kUpOne;
        if (y >= 561 && y <= 579) return kDownOne;
    }
    if (m_count <= m_position) return kNoPart;
    const double top = m_position * m_thumbScale + kThumbOrigin;
    if (onBar && y > top && y < top + m_thumbScale + 4.0) return kThumb;
    if (onBar && y >= 41 && y < 560) return y < top ? kTrackAbove : kTrackBelow;
    for (int32_t k = 0; k < m_visibleCount; ++k) {
        const SlotRecord& slot = m_slots[k];
        if (!slot.visible) continue;
        const int32_t iconTop = slot.y + slot.nameOffset + 8;
        if (x > slot.x + 8 && y > iconTop && x < slot.x + 28 && y < iconTop + 20) {
            m_voicePage = static_cast<int32_t>(slot.ringIndex);
            // The name is copied because scrolling may refill m_slots before Update plays the
            // voice two frames later.
            std::memcpy(m_voiceFile, slot.voice, sizeof m_voiceFile);
            m_voiceRequest = 1;
            return kVoiceIcon;
        }
    }
    return kNoPart;
}
