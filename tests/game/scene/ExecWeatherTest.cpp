#include "tests/game/scene/ExecFixture.h"

namespace {

using exectest::ExecTest;

using WeatherCommands = ExecTest;

TEST_F(WeatherCommands, TheSwitchesKeepTheirRecordsAndRedrawTheWindows) {
    struct Row {
        const char* line;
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
        main.SetWindowsRedraw(0);
        ASSERT_EQ(Run(r.line), CScript::kExecute);
        const WeatherRecord& record = State().*r.record;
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
    EXPECT_EQ(State().rain.interval, 0);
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
    const CAlphaPlane* mask = main.GetWeatherMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), 800);
    EXPECT_EQ(mask->GetRow(0)[0], 90);
    EXPECT_EQ(mask->GetRow(599)[799], 90);
    Run("<WeatherMask OFF>");
    EXPECT_EQ(State().weatherMask[0], '\0');
    EXPECT_EQ(mask->GetRow(599)[799], 0);
}

}  // namespace
