// The backlog: a ring of the last 100 message pages, which the script object writes, and the
// screen that shows them over the dimmed scene with a scroll bar and a voice icon on every page
// that had a voice. While it is open the game main task and its receiver are out of their lists;
// the backlog hands both back when it closes.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"
#include "engine/window/EventReceiver.h"
#include "game/scene/HistoryEntry.h"
#include "game/scene/TextLayer.h"
#include "sound/channel/SoundChannel.h"

class CGameMain;

class CHistory : public CTask, public CEventReceiver {
public:
    static constexpr int32_t kRingSize = 100;
    static constexpr int32_t kSlots = 8;
    static constexpr uint32_t kTaskPriority = 0x80000000;
    static constexpr int32_t kEntryWidth = 800;
    static constexpr int32_t kEntryHeight = 200;

    // The scroll bar's parts and the voice icon, as HitTest names them.
    enum Part : uint32_t {
        kNoPart = 0,
        kUpFive = 1,
        kUpOne = 2,
        kDownFive = 3,
        kDownOne = 4,
        kThumb = 5,
        kTrackAbove = 6,
        kTrackBelow = 7,
        kVoiceIcon = 8,
    };

    // Where one visible page is drawn; name offset 34 with a speaker name, else 0.
    struct SlotRecord {
        uint32_t ringIndex;
        int32_t x, y, width, height;
        uint32_t visible;
        char voice[32];
        int32_t nameOffset;
    };

    CHistory();
    ~CHistory() override;
    CHistory(const CHistory&) = delete;
    CHistory& operator=(const CHistory&) = delete;

    // The game main whose scene, parts, name chips and queued commands the screen uses.
    void SetOwner(CGameMain* owner) { m_owner = owner; }

    // The entry at the write position: the next page goes there.
    HistoryEntry& GetWriteEntry() { return m_ring[m_writeIndex]; }
    // Moves the write position on (99 wraps to 0); the ring holds at most 100 pages.
    void Advance();
    // A new game: every entry zeroed, write position and count 0.
    void Clear();

    const HistoryEntry& GetEntry(int32_t ringIndex) const { return m_ring[ringIndex]; }
    int32_t GetWriteIndex() const { return m_writeIndex; }
    int32_t GetRingCount() const { return m_ringCount; }

    // 0 with an empty ring; otherwise the screen opens over the caller, which leaves the task
    // and receiver lists until Close hands them back; 1.
    int32_t Open(CTask* callerTask, CEventReceiver* callerReceiver);
    int32_t Close();
    // Phase 0: closing, a queued system command, the voice replay and the held scroll-bar part.
    uint32_t Update();
    // Phase 1: the screen rebuilt when something changed.
    uint32_t Draw();
    // Buttons, Page Up and Page Down key-ups and the wheel; never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // While open the screen is rebuilt at the next frame; whether it is open.
    uint32_t Refresh();
    // The replay stops when it plays (the mute commands).
    void StopVoice();
    void ReleaseSurfaces();
    // The visible pages rendered into the entry images and placed.
    void LayoutPage();
    // The part under (x, y); over a voice icon that page's voice is asked for.
    uint32_t HitTest(int32_t x, int32_t y);
    void DrawScrollBar(CDirectDrawSurface* surface);

    // What tests read.
    int32_t GetPosition() const { return m_position; }
    int32_t GetCount() const { return m_count; }
    double GetThumbScale() const { return m_thumbScale; }
    uint32_t GetActivePart() const { return m_activePart; }
    int32_t GetVisibleCount() const { return m_visibleCount; }
    const SlotRecord& GetSlot(int32_t k) const { return m_slots[k]; }
    uint32_t GetVoiceRequest() const { return m_voiceRequest; }
    uint32_t IsVoicePlaying() const { return m_voicePlaying; }
    CSoundChannel* GetVoiceChannel() { return &m_voice; }
    CDirectDrawSurface* GetEntryImage(int32_t k) { return k >= 0 && k < kSlots ? &m_entries[k] : nullptr; }

private:
    void PlayVoice();
    // The three weather effects stop and resume drawing while the backlog shows.
    void SetWeatherDrawing(bool on);
    CDirectDrawSurface* Parts();

    CGameMain* m_owner = nullptr;
    CDirectDrawSurface m_snapshot;
    CDirectDrawSurface m_background;
    CDirectDrawSurface m_entries[kSlots];
    SlotRecord m_slots[kSlots] = {};
    int32_t m_visibleCount = 0;
    CTextLayer m_layers[kSlots];
    CSoundChannel m_voice;
    uint32_t m_closeRequest = 0;
    uint32_t m_redraw = 0;
    uint32_t m_buttonReleased = 0;
    uint32_t m_buttonHeld = 0;
    CTask* m_callerTask = nullptr;
    CEventReceiver* m_callerReceiver = nullptr;
    int32_t m_position = 0;
    int32_t m_count = 0;
    double m_thumbScale = 0.0;
    uint32_t m_activePart = kNoPart;
    int32_t m_voicePage = -1;
    char m_voiceFile[32] = {};
    uint32_t m_voiceRequest = 0;
    uint32_t m_voicePlaying = 0;
    HistoryEntry m_ring[kRingSize];
    int32_t m_writeIndex = 0;
    int32_t m_ringCount = 0;
};
