// The hit-tester of both kinds of choices: rectangles of the text choices, colours of the mask
// choices with the mask picture, and the highlight band picture "hit.BMP". The game main task
// calls it directly; it is never listed as a task or receiver.
#pragma once

#include <cstdint>

#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"
#include "engine/window/EventReceiver.h"
#include "game/scene/MessageText.h"
#include "platform/Win32.h"

class CArchive;

class CSelect : public CTask, public CEventReceiver {
public:
    static constexpr int32_t kAreas = 5;
    static constexpr int32_t kMaskColours = 16;
    static constexpr int32_t kBandWidth = 800, kBandHeight = 40;
    enum AreaState : uint32_t { kNotSet = 0, kShown = 1, kPickable = 2 };

    CSelect();

    // Handles nothing.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Phase 0: with done 1, asks for the receiver's removal and kills the task.
    uint32_t Update();

    // n outside 0..4: 0; else stores the area (both ends inclusive) and its state; 1.
    int32_t SetArea(int32_t n, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t state);
    int32_t ClearAreas();
    // The first pickable area containing (x, y): its rectangle and index; else -1.
    int32_t HitTestArea(int32_t x, int32_t y, RECT* out) const;
    // -1 outside 0..4 or not pickable; else the rectangle and 0.
    int32_t GetArea(int32_t n, RECT* out) const;
    // n outside 0..15: 0; else colour n and id n; 1.
    int32_t SetMaskColor(int32_t n, uint8_t red, uint8_t green, uint8_t blue);
    int32_t ClearMaskColors();
    // The id of the first colour equal to the mask pixel at (x, y); -1 outside the picture or
    // when none is.
    int32_t HitTestMask(int32_t x, int32_t y) const;
    // 2 for exactly "sel2_mask.bmp", 3 for exactly "sel3_mask.bmp", else -1; without a name, the
    // application's script state's mask picture.
    static int32_t GetChoiceCount(const char* maskName);
    int32_t GetChoiceCount() const;
    // "hit.BMP" and the mask picture afresh from the picture archive (null: the application's); 1.
    int32_t LoadMask(const char* maskName, CArchive* archive);
    int32_t LoadMask(const char* maskName);

    // The key moves: from `current` one pickable area on in `direction` (+1 or -1) wrapping
    // within 0..count-1; from -1 (none) the first pickable one. -1 when no area in range is
    // pickable.
    int32_t StepChoice(int32_t current, int32_t direction, int32_t count) const;
    // The lowest pickable area, -1 when none (the glide's target).
    int32_t FirstPickable() const;
    // The bounding box of records [first, end) from left 800, top 600, right 452, bottom 0.
    static RECT ChoiceBounds(const MessageText& text, int32_t first, int32_t end);
    // Mask hover for the bands of a `count`-choice mask (GetChoiceCount): every band restored
    // from `composed`, then "hit.BMP" over the band holding (x, y); nothing for other counts.
    void DrawMaskHover(CDirectDrawSurface* back, CDirectDrawSurface* composed, int32_t x, int32_t y,
                       int32_t count) const;

    uint32_t GetAreaState(int32_t n) const { return n >= 0 && n < kAreas ? m_areaStates[n] : 0; }
    int32_t GetMaskId(int32_t n) const { return n >= 0 && n < kMaskColours ? m_maskIds[n] : -1; }
    CDirectDrawSurface* GetHitPicture() { return &m_hit; }
    CDIB* GetMaskPicture() { return &m_mask; }

private:
    CDirectDrawSurface m_hit;
    uint32_t m_done = 0;
    RECT m_areas[kAreas] = {};
    int32_t m_maskIds[kMaskColours];
    uint8_t m_maskReds[kMaskColours] = {};
    uint8_t m_maskGreens[kMaskColours] = {};
    uint8_t m_maskBlues[kMaskColours] = {};
    CDIB m_mask;
    uint32_t m_areaStates[kAreas] = {};
};
