#include "screens/modes/ConfigScreen.h"

#include <algorithm>

namespace {

struct Area {
    int32_t code;
    RECT rect;
};
// The font buttons and the two switches on the top row; the sliders for text speed, auto-page
// delay and window alpha, then the three volumes with their mute switches beside them; the
// return and quit buttons at the bottom right.
constexpr Area kAreas[] = {
    {CConfigScreen::kGothic, {120, 60, 240, 92}},        {CConfigScreen::kMincho, {250, 60, 370, 92}},
    {CConfigScreen::kAntiAlias, {450, 60, 570, 92}},     {CConfigScreen::kShadow, {580, 60, 700, 92}},
    {CConfigScreen::kMuteBgm, {470, 320, 570, 352}},     {CConfigScreen::kMuteSe, {470, 370, 570, 402}},
    {CConfigScreen::kMuteVoice, {470, 420, 570, 452}},   {CConfigScreen::kTextSpeed, {80, 140, 434, 172}},
    {CConfigScreen::kAutoDelay, {80, 190, 434, 222}},    {CConfigScreen::kWindowAlpha, {80, 240, 434, 272}},
    {CConfigScreen::kBgmVolume, {80, 320, 434, 352}},    {CConfigScreen::kSeVolume, {80, 370, 434, 402}},
    {CConfigScreen::kVoiceVolume, {80, 420, 434, 452}},  {CConfigScreen::kToTitle, {440, 520, 600, 560}},
    {CConfigScreen::kQuit, {620, 520, 780, 560}},
};

}  // namespace

CConfigScreen::CConfigScreen() : CInGameScreen(m_pictures, kPictures) {}

CConfigScreen::~CConfigScreen() = default;

int32_t CConfigScreen::HitTest(int32_t x, int32_t y) const {
    for (const Area& a : kAreas)
        if (Contains(a.rect, x, y)) return a.code;
    return kNone;
}

int32_t CConfigScreen::SliderValue(int32_t code, int32_t x) {
    const int32_t maximum = SliderMaximum(code);
    return std::clamp((x - kTrackStart) * maximum / kTrackLength, 0, maximum);
}

int32_t CConfigScreen::KnobX(int32_t code, int32_t value) {
    return kKnobStart + value * kTrackLength / SliderMaximum(code);
}
