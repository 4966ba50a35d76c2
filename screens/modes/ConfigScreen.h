// The in-game option screen: the font, the text switches, the three mutes and six sliders drawn
// over the story. The game sets its options through the option dialog instead; the application
// makes this screen and asks it whether it runs, but nothing starts it.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/modes/InGameScreen.h"

class CConfigScreen : public CInGameScreen {
public:
    enum Button : int32_t {
        kNone = 0,
        kGothic = 1,
        kMincho = 2,
        kAntiAlias = 3,
        kShadow = 4,
        kMuteBgm = 5,
        kMuteSe = 6,
        kMuteVoice = 7,
        kTextSpeed = 8,
        kAutoDelay = 9,
        kWindowAlpha = 10,
        kBgmVolume = 11,
        kSeVolume = 12,
        kVoiceVolume = 13,
        kToTitle = 14,
        kQuit = 15,
    };
    static constexpr int32_t kSliders = 6;
    // A slider's value comes from the pointer's x over 290 pixels from x 112; its knob is drawn
    // from x 80.
    static constexpr int32_t kTrackStart = 112, kTrackLength = 290, kKnobStart = 80;

    CConfigScreen();
    ~CConfigScreen() override;

    // The button, switch or slider under a client point.
    int32_t HitTest(int32_t x, int32_t y) const override;
    // The value slider `code` takes at pointer x: 0..100, the window alpha 0..256.
    static int32_t SliderValue(int32_t code, int32_t x);
    // Where slider `code`'s knob is drawn for a value.
    static int32_t KnobX(int32_t code, int32_t value);

private:
    static int32_t SliderMaximum(int32_t code) { return code == kWindowAlpha ? 256 : 100; }

    enum Picture { kBackground, kParts, kSpare, kPictures };
    CDirectDrawSurface m_pictures[kPictures];
    int32_t m_pendingAction = 0;  // 0 return to title, 1 quit, 2 apply
    // The edited values.
    int32_t m_font = 0;  // 0 "ＭＳ ゴシック", 1 "ＭＳ 明朝"
    int32_t m_antiAlias = 0, m_shadow = 0;
    int32_t m_muteBgm = 0, m_muteSe = 0, m_muteVoice = 0;
    int32_t m_sliderValues[kSliders] = {};
    int32_t m_dragging = kNone;
};
