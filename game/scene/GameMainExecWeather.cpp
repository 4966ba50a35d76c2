// The weather commands: they start, stop and steer the rain, the snow and the leaves, and keep
// the records that a save holds of them and the mask that hides their particles. A load starts
// the effects again from those records.
#include <cstring>

#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/LeafEffect.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/SnowEffect.h"

namespace {

using command::Argument;
using command::Is;

// Keeps the weather effects and their records in the script state in step. ExecWeatherCommand
// writes a record and steers the running effect in the same branch, RestoreWeather later starts
// the effects from the records alone, and StopWeather stops the effects and leaves the records as
// they are. Rain, snow and leaves are all started with the one mask plane, which WeatherMaskPlane
// creates when it is first needed. Without the application object these three methods do nothing.
constexpr char kDefaultFlake[] = "yuki.bmp";
// What the script and a load start every weather with.
constexpr int32_t kParticles = 120;

// An effect's interval and camera from a record.
void SetCamera(CWeatherEffect* effect, const WeatherRecord& record) {
    effect->SetInterval(record.interval);
    effect->SetCameraPosition(static_cast<float>(record.camera[0]), static_cast<float>(record.camera[1]),
                              static_cast<float>(record.camera[2]));
    effect->SetCameraDirection(record.direction[0], record.direction[1], record.direction[2]);
}

// Takes leaves as well as snow, since RestoreWeather passes both here; rain has no wind to set.
void SetWind(CSnowEffect* effect, const WeatherRecord& record) {
    effect->SetWindDirection(static_cast<float>(record.wind[0]), static_cast<float>(record.wind[1]),
                             static_cast<float>(record.wind[2]));
}

// Cuts the name to 31 bytes and leaves the last byte 0, so the field always ends in a terminator.
// Clearing it first also removes the rest of a longer earlier name from what gets saved.
void CopyName(char (&field)[32], const char* name) {
    std::memset(field, 0, sizeof field);
    std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

CAlphaPlane* CGameMain::WeatherMaskPlane() {
    // The width tells whether the surface exists yet, so later calls reuse it and keep the mask
    // already drawn. Create returns 0 on success; if the surface or its plane fails, the result is
    // null and callers must check it before drawing.
    if (m_weatherMask.GetWidth() != kSceneWidth &&
        m_weatherMask.Create(kSceneWidth, kSceneHeight, CDirectDrawSurface::kSystemMemory) != 0)
        return nullptr;
    CAlphaPlane* plane = m_weatherMask.GetAlphaPlane();
    if (!plane->HasData() && plane->Create(kSceneWidth, kSceneHeight) != 0) return nullptr;
    return plane;
}

// The "on" fields of the records stay set, so a later RestoreWeather can start the same weather
// again.
void CGameMain::StopWeather() {
    if (!g_pApp) return;
    GameApp()->GetRainEffect()->Stop();
    GameApp()->GetSnowEffect()->Stop();
    GameApp()->GetLeafEffect()->Stop();
}

void CGameMain::RestoreWeather(const ScriptState& state) {
    if (!g_pApp) return;
    CGameApp* app = GameApp();
    CDirectDrawSurface* back = BackSurface();
    // Whatever the Pow commands had set, and leaves of the first kind at threshold 0.
    CRainEffect* rain = app->GetRainEffect();
    // Each effect is stopped first, so weather running before the load ends even when its record
    // says off.
    rain->Stop();
    if (state.rain.on == 1) {
        rain->Start(kParticles, back, WeatherMaskPlane(), 0);
        SetCamera(rain, state.rain);
    }
    CSnowEffect* snow = app->GetSnowEffect();
    snow->Stop();
    if (state.snow.on == 1) {
        snow->Start(kParticles, back, FieldText(state.snow.picture).c_str(), WeatherMaskPlane(), 0);
        SetCamera(snow, state.snow);
        SetWind(snow, state.snow);
    }
    CLeafEffect* leaves = app->GetLeafEffect();
    leaves->Stop();
    if (state.leaves.on == 1) {
        leaves->Start(kParticles, back, 0, WeatherMaskPlane(), 0);
        SetCamera(leaves, state.leaves);
        SetWind(leaves, state.leaves);
    }
}

// Returns true once the name is known, even if a picture failed to load, and false for a name that
// is no weather command or when there is no application.
bool CGameMain::ExecWeatherCommand(ScriptState& state, const char* name) {
    if (!g_pApp) return false;
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    CRainEffect* rain = GameApp()->GetRainEffect();
    CSnowEffect* snow = GameApp()->GetSnowEffect();
    CLeafEffect* leaves = GameApp()->GetLeafEffect();
    // Anything but "ON" counts as off for Rain, Snow and Leaf.
    const bool on = Is(Argument(m_script, 1), "ON");
    WeatherRecord* const all[] = {&state.rain, &state.snow, &state.leaves};
    if (Is(name, "WeatherMask")) {
        // Cleared for "OFF" and for a new name alike. RestoreDisplay reads an empty name as no
        // mask.
        std::memset(state.weatherMask, 0, sizeof state.weatherMask);
        CAlphaPlane* mask = WeatherMaskPlane();
        if (Is(Argument(m_script, 1), "OFF")) {
            if (mask) mask->Fill(0);
        } else {
            CopyName(state.weatherMask, Argument(m_script, 1));
            CAlphaPlane picture;
            // Loads by the stored copy of the name, the one a later load will use. LoadFromBmp
            // returns 0 on success; on failure the mask plane keeps its former content.
            if (mask && picture.LoadFromBmp(state.weatherMask, m_pictArchive) == 0)
                mask->Blt(0, 0, kSceneWidth, kSceneHeight, picture, 0, 0, 0);
        }
    } else if (Is(name, "Rain")) {
        if (on)
            rain->Start(kParticles, BackSurface(), WeatherMaskPlane(), 0);
        else
            rain->Stop();
        state.rain.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "RainPow")) {
        // Recorded whether or not the rain is running.
        state.rain.count = value(1);
        rain->SetCount(value(1));
    } else if (Is(name, "Snow")) {
        if (on) {
            // "Snow ON" without a second argument records yuki.bmp, so a load finds a picture name
            // either way. "Snow OFF" leaves the last name in the record.
            CopyName(state.snow.picture, Argument(m_script, 2)[0] ? Argument(m_script, 2) : kDefaultFlake);
            snow->Start(kParticles, BackSurface(), FieldText(state.snow.picture).c_str(), WeatherMaskPlane(), 0);
        } else {
            snow->Stop();
        }
        state.snow.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "SnowPow")) {
        state.snow.count = value(1);
        snow->SetCount(value(1));
    } else if (Is(name, "SnowSpeed")) {
        state.snow.interval = value(1);
        snow->SetInterval(value(1));
    } else if (Is(name, "Leaf")) {
        // Kind and threshold are not kept: a load brings back kind 0 at threshold 0.
        if (on)
            leaves->Start(kParticles, BackSurface(), value(3), WeatherMaskPlane(), static_cast<float>(value(2)));
        else
            leaves->Stop();
        state.leaves.on = on ? 1 : 0;
        m_windowsRedraw = 1;
    } else if (Is(name, "LeafPow")) {
        state.leaves.count = value(1);
        leaves->SetCount(value(1));
    } else if (Is(name, "CameraPosition") || Is(name, "CameraDirection") || Is(name, "WindDirection")) {
        // All three records take the values even while their weather is off, so a load that starts
        // one later sets the same view and wind.
        for (WeatherRecord* record : all) {
            int32_t* field = Is(name, "CameraPosition")    ? record->camera
                             : Is(name, "CameraDirection") ? record->direction
                                                           : record->wind;
            // "CameraPosition" with 10, -5 and 300 gives camera[0] = 10, camera[1] = -5 and
            // camera[2] = 300.
            for (int32_t k = 0; k < 3; ++k) field[k] = value(k + 1);
        }
        const float x = static_cast<float>(value(1)), y = static_cast<float>(value(2)), z = static_cast<float>(value(3));
        CWeatherEffect* const effects[] = {rain, snow, leaves};
        if (Is(name, "CameraPosition")) {
            for (CWeatherEffect* effect : effects) effect->SetCameraPosition(x, y, z);
        } else if (Is(name, "CameraDirection")) {
            for (CWeatherEffect* effect : effects) effect->SetCameraDirection(value(1), value(2), value(3));
        } else {
            // Rain keeps the wind in its record only.
            snow->SetWindDirection(x, y, z);
            leaves->SetWindDirection(x, y, z);
        }
    } else {
        return false;
    }
    return true;
}
