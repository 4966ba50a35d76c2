/*
 * Checks that the weather commands write their settings to the script state's rain, snow and leaf
 * records and pass them on to the running effects. The records are what a restore starts from, so
 * several tests compare a record with its effect. The two can differ: a count of 0 stops an effect
 * whose record still says on. ResetState stops the effects, and RestoreDisplay starts those whose
 * record is on.
 */
#include "tests/game/scene/ExecFixture.h"

#include "screens/effects/LeafEffect.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/SnowEffect.h"

namespace {

using exectest::ExecTest;

using WeatherCommands = ExecTest;

TEST_F(WeatherCommands, TheSwitchesKeepTheirRecordsAndRedrawTheWindows) {
    struct Row {
        const char* line;
        // A pointer to member, so one loop can check the record that belongs to each line.
        WeatherRecord ScriptState::*record;
        int32_t on;
        const char* picture;
    } rows[] = {
        {"<Snow ON>", &ScriptState::snow, 1, "yuki.bmp"},
        {"<Snow OFF>", &ScriptState::snow, 0, "yuki.bmp"},
        {"<Snow on,flake.bmp>", &ScriptState::snow, 1, "flake.bmp"},
        {"<Rain ON>", &ScriptState::rain, 1, ""},
        {"<Rain x>", &ScriptState::rain, 0, ""},
        {"<Leaf ON,0.5,2>", &ScriptState::leaves, 1, ""},
        {"<Leaf OFF>", &ScriptState::leaves, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Cleared for each row, so the 1 checked at the end shows that this very line asked for
        // the redraw.
        main.SetWindowsRedraw(0);
        ASSERT_EQ(Run(r.line), CScript::kExecute);
        const WeatherRecord& record = State().*r.record;
        // ON is accepted in either case, and an unknown word such as x switches off. Snow without
        // a file name takes yuki.bmp and keeps that name when switched off.
        EXPECT_EQ(record.on, r.on);
        EXPECT_EQ(std::string(record.picture), r.picture);
        EXPECT_EQ(main.GetWindowsRedraw(), 1);
    }
}

TEST_F(WeatherCommands, CountsIntervalAndTheCameraGoToTheirRecords) {
    Run("<RainPow 30>");
    Run("<SnowPow 40>");
    Run("<LeafPow 50>");
    Run("<SnowSpeed 70>");
    Run("<CameraPosition 1,2,3>");
    Run("<CameraDirection 10,20,30>");
    Run("<WindDirection -1,0,5>");
    EXPECT_EQ(State().rain.count, 30);
    EXPECT_EQ(State().snow.count, 40);
    EXPECT_EQ(State().leaves.count, 50);
    EXPECT_EQ(State().snow.interval, 70);
    // SnowSpeed sets the interval of the snow alone, so the rain's stays 0.
    EXPECT_EQ(State().rain.interval, 0);
    // Camera and wind commands name no effect and so must reach all three records. Different
    // values per component would expose swapped axes.
    for (const WeatherRecord* r : {&State().rain, &State().snow, &State().leaves}) {
        EXPECT_EQ(r->camera[0], 1);
        EXPECT_EQ(r->camera[2], 3);
        EXPECT_EQ(r->direction[1], 20);
        EXPECT_EQ(r->wind[0], -1);
        EXPECT_EQ(r->wind[2], 5);
    }
}

TEST_F(WeatherCommands, TheMaskIsThePicturesBlueChannelAndOffClearsIt) {
    ASSERT_EQ(Run("<WeatherMask mask.bmp>"), CScript::kExecute);
    EXPECT_EQ(std::string(State().weatherMask), "mask.bmp");
    // The plane is kept across OFF: the same pointer is read again below, where the last pixel has
    // gone from 90 to 0.
    const CAlphaPlane* mask = main.GetWeatherMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), 800);
    EXPECT_EQ(mask->GetRow(0)[0], 90);
    EXPECT_EQ(mask->GetRow(599)[799], 90);
    Run("<WeatherMask OFF>");
    EXPECT_EQ(State().weatherMask[0], '\0');
    EXPECT_EQ(mask->GetRow(599)[799], 0);
}

TEST_F(WeatherCommands, TheSwitchesStartAndStopTheEffectsAndThePowCommandsSetTheirCounts) {
    CRainEffect* rain = app->GetRainEffect();
    CSnowEffect* snow = app->GetSnowEffect();
    CLeafEffect* leaves = app->GetLeafEffect();
    Run("<WeatherMask mask.bmp>");
    Run("<Rain ON>");
    Run("<Snow ON>");
    Run("<Leaf ON,3,1>");
    // The casts give the list one element type, which the loop needs to treat the three effects
    // through their common base.
    for (CWeatherEffect* effect : {static_cast<CWeatherEffect*>(rain), static_cast<CWeatherEffect*>(snow),
                                   static_cast<CWeatherEffect*>(leaves)}) {
        EXPECT_TRUE(effect->IsRunning());
        // No Pow command has run yet, so each effect starts with 120.
        EXPECT_EQ(effect->GetCount(), 120);
        EXPECT_EQ(effect->GetScene(), Back());
        EXPECT_EQ(effect->GetMask(), main.GetWeatherMask());
        EXPECT_TRUE(app->GetTaskList()->Contains(effect));
    }
    EXPECT_EQ(leaves->GetKind(), 1);
    Run("<RainPow 200>");
    Run("<LeafPow 10>");
    Run("<SnowSpeed 70>");
    // Counts the rain's actual particles, which shows that the new amount reached the running
    // effect and not just its record.
    EXPECT_EQ(rain->GetParticleList()->GetCount(), 200u);
    EXPECT_EQ(leaves->GetCount(), 10);
    EXPECT_EQ(snow->GetInterval(), 70);
    // Rain ON again keeps what runs.
    Run("<Rain ON>");
    // A restart would have put the count back to 120.
    EXPECT_EQ(rain->GetCount(), 200);
    Run("<WindDirection 1,0,2>");
    // The script's whole numbers arrive as floats in the effects that are already running.
    EXPECT_EQ(snow->GetWind().x, 1.0f);
    EXPECT_EQ(leaves->GetWind().z, 2.0f);
    Run("<SnowPow 0>");
    EXPECT_FALSE(snow->IsRunning());
    EXPECT_EQ(State().snow.on, 1) << "the record keeps the switch; only Snow turns it off";
    Run("<Rain OFF>");
    Run("<Leaf OFF>");
    EXPECT_FALSE(rain->IsRunning());
    EXPECT_FALSE(leaves->IsRunning());
}

TEST_F(WeatherCommands, AResetStopsAllThreeAndARestoreStartsTheStoredOnesAgain) {
    Run("<Rain ON>");
    Run("<Snow ON>");
    Run("<Leaf ON,0,2>");
    Run("<RainPow 30>");
    // Besides stopping the effects this drops the earlier RainPow 30, so the restored rain below
    // starts with 120 again.
    main.ResetState();
    EXPECT_FALSE(app->IsWeatherRunning());
    // A load: the records say rain and leaves were on.
    State().rain.on = 1;
    State().rain.interval = 0;
    State().rain.camera[2] = -5;
    State().snow.on = 0;
    State().leaves.on = 1;
    State().leaves.wind[1] = 1;
    main.RestoreDisplay();
    CRainEffect* rain = app->GetRainEffect();
    EXPECT_TRUE(rain->IsRunning());
    EXPECT_EQ(rain->GetCount(), 120);
    EXPECT_EQ(rain->GetInterval(), 0);
    EXPECT_FALSE(app->GetSnowEffect()->IsRunning());
    EXPECT_TRUE(app->GetLeafEffect()->IsRunning());
    // The leaves ran with arguments 0,2 before the reset. After the restore their kind is 0, while
    // the wind comes from the record.
    EXPECT_EQ(app->GetLeafEffect()->GetKind(), 0);
    EXPECT_EQ(app->GetLeafEffect()->GetWind().y, 1.0f);
}

}  // namespace
