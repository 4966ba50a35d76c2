// The weather commands: the records that a save keeps of the rain, the snow and the leaves, and
// the mask that hides their particles. The effects read these records when they start.
#include <cstring>

#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

using command::Argument;
using command::Is;

constexpr char kDefaultFlake[] = "yuki.bmp";

void CopyName(char (&field)[32], const char* name) {
    std::memset(field, 0, sizeof field);
    std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

CAlphaPlane* CGameMain::WeatherMaskPlane() {
    if (m_weatherMask.GetWidth() != kSceneWidth &&
        m_weatherMask.Create(kSceneWidth, kSceneHeight, CDirectDrawSurface::kSystemMemory) != 0)
        return nullptr;
    CAlphaPlane* plane = m_weatherMask.GetAlphaPlane();
    if (!plane->HasData() && plane->Create(kSceneWidth, kSceneHeight) != 0) return nullptr;
    return plane;
}

bool CGameMain::ExecWeatherCommand(ScriptState& state, const char* name) {
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    const bool on = Is(Argument(m_script, 1), "ON");
    WeatherRecord* const all[] = {&state.rain, &state.snow, &state.leaves};
    if (Is(name, "WeatherMask")) {
        std::memset(state.weatherMask, 0, sizeof state.weatherMask);
        CAlphaPlane* mask = WeatherMaskPlane();
        if (Is(Argument(m_script, 1), "OFF")) {
            if (mask) mask->Fill(0);
        } else {
            CopyName(state.weatherMask, Argument(m_script, 1));
            CAlphaPlane picture;
            if (mask && picture.LoadFromBmp(state.weatherMask, m_pictArchive) == 0)
                mask->Blt(0, 0, kSceneWidth, kSceneHeight, picture, 0, 0, 0);
        }
    } else if (Is(name, "Rain")) {
        // CRainEffect starts (120 drops, the back surface, the mask, threshold 0) or stops here.
        state.rain.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "RainPow")) {
        state.rain.count = value(1);
    } else if (Is(name, "Snow")) {
        // CSnowEffect starts (120 flakes of the record's picture) or stops here.
        if (on) CopyName(state.snow.picture, Argument(m_script, 2)[0] ? Argument(m_script, 2) : kDefaultFlake);
        state.snow.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "SnowPow")) {
        state.snow.count = value(1);
    } else if (Is(name, "SnowSpeed")) {
        state.snow.interval = value(1);
    } else if (Is(name, "Leaf")) {
        // CLeafEffect starts (120 leaves of kind = argument 3, threshold = argument 2) or stops
        // here; kind and threshold are not kept.
        state.leaves.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "LeafPow")) {
        state.leaves.count = value(1);
    } else if (Is(name, "CameraPosition") || Is(name, "CameraDirection") || Is(name, "WindDirection")) {
        // The running effects get the same three values once they exist (rain keeps no wind).
        for (WeatherRecord* record : all) {
            int32_t* field = Is(name, "CameraPosition")    ? record->camera
                             : Is(name, "CameraDirection") ? record->direction
                                                           : record->wind;
            for (int32_t k = 0; k < 3; ++k) field[k] = value(k + 1);
        }
    } else {
        return false;
    }
    return true;
}
