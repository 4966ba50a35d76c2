// The route chart in an application on the virtual clock: every chart picture and every parts
// picture has a colour of its own, so the back surface tells which chart shows and which of its
// nodes are marked.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/NUVApp.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "screens/modes/FlowChart.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

// Chart k is (20 + 20k, 40, 200 - 10k); its parts picture (250, 200, 10k).
uint32_t ChartColour(int k) { return static_cast<uint32_t>((20 + 20 * k) << 16 | 40 << 8 | (200 - 10 * k)); }
// Red is 250 here and at most 200 in a chart colour, so a marked node cannot be mistaken for a
// chart; blue tells the parts pictures apart, as with (250, 200, 30) for k = 3.
uint32_t PartsColour(int k) { return static_cast<uint32_t>(250 << 16 | 200 << 8 | (10 * k)); }
// Charts are looked up by picture name so that the tests do not depend on the table's order. An
// unknown name gives -1, whose chart colour (0, 40, 210) belongs to no chart, so the pixel check
// fails.
int ChartIndex(const char* picture) {
    for (int k = 0; k < 10; ++k)
        if (std::string(CFlowChart::kCharts[k].picture) == picture) return k;
    return -1;
}

const nuv::MenuItemResource kFile[] = {
    {40088, "R", 0, nullptr, 0}, {40102, "S", 0, nullptr, 0}, {40103, "L", 0, nullptr, 0}};
const nuv::MenuItemResource kOptions[] = {
    {40109, "F", 0, nullptr, 0}, {40110, "M", 0, nullptr, 0}, {40111, "W", 0, nullptr, 0}, {40035, "S", 0, nullptr, 0}};
const nuv::MenuItemResource kBar[] = {{0, "F", MF_POPUP, kFile, 3}, {0, "O", MF_POPUP, kOptions, 4}};
const nuv::MenuResource kMenus[] = {{115, kBar, 2}};
const nuv::ResourceModule kModule = {nullptr, 0, nullptr, 0, kMenus, 1};

// Every picture is one flat colour, so a pixel copied from it identifies it, whatever part of the
// picture it came from.
std::vector<std::pair<std::string, std::string>> ChartPictures() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int k = 0; k < 10; ++k) {
        const uint32_t c = ChartColour(k), p = PartsColour(k);
        files.emplace_back(CFlowChart::kCharts[k].picture, Bmp(800, 600, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
        files.emplace_back(CFlowChart::kCharts[k].parts, Bmp(700, 140, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
    }
    return files;
}

// Puts the flat test pictures into the application's picture archive and gives it a back surface
// in system memory, so that a test can read by pixel what the chart drew. The helpers feed it
// input and frames by hand.
class FlowChartTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        pictures = std::make_unique<ScriptArchive>(ChartPictures(), false);
        pictures->OpenInto(app->GetPictArchive());
    }
    CFlowChart* Chart() { return app->GetFlowChart(); }
    CVariableTable& Variables() { return app->GetScript()->GetVariables(); }
    // Each name gets its own record; a name of an earlier call keeps its record.
    void Set(const char* name, int32_t value) {
        // The new record goes to the index equal to the old count, and the count is raised after
        // it is filled: with 3 records, index 3 is defined and the count becomes 4.
        CVariableTable& v = Variables();
        const int32_t n = v.GetCount();
        v.Define(n, name, value, 0, 10);
        v.SetCount(n + 1);
    }
    void Frame() {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    void Send(UINT message) { app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, 0); }
    void Move(int x, int y) {
        // g_mouse must learn the position first. Send passes an lParam of 0, so the message itself
        // does not tell the receivers where the pointer is.
        g_mouse.EventProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Send(WM_MOUSEMOVE);
    }
    void Click() {
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }
    // Frames until the chart's fade has ended and the chart waits for the player.
    bool UntilShown() {
        // 40 frames of 33 ms give the fade 1320 ms at most. The frame runs before the check, so a
        // chart that is started again while it shows is not accepted before its new start has had
        // a frame.
        for (int i = 0; i < 40; ++i) {
            Frame();
            if (Chart()->GetState() == CFlowChart::kChart && !Chart()->GetWaitLink()->IsStopped()) return true;
        }
        return false;
    }
    // The chart as the story would open it.
    void OpenFromGame() {
        Chart()->SetOpenedFromGame(1);
        Chart()->Start();
        ASSERT_TRUE(UntilShown());
    }

    std::unique_ptr<ScriptArchive> pictures;
};

TEST_F(FlowChartTest, TheLastOpenRouteInTheOrderGivesTheChart) {
    // Routes later in the fixed order win, whatever order they were defined in: rows two and three
    // define the same pair both ways round and both expect kar1.bmp. The sub-route counts from 0,
    // so oru_route4 gives group 1 and sub-route 3.
    struct Row {
        std::vector<std::pair<const char*, int32_t>> routes;
        const char* picture;
        int32_t group, subRoute;
        uint32_t anyOpen;
    } rows[] = {
        {{}, "pro.bmp", 0, 0, 0},
        {{{"oru_route2", 1}, {"karuse_route1", 1}}, "kar1.bmp", 2, 0, 1},
        {{{"karuse_route1", 1}, {"oru_route2", 1}}, "kar1.bmp", 2, 0, 1},
        {{{"prologue_route", 1}, {"oru_route4", 1}}, "oru4.bmp", 1, 3, 1},
        {{{"infection_route", 1}, {"karuse_route4", 1}}, "infe.bmp", 3, 0, 1},
        {{{"karuse_route3", 1}, {"oru_route1", 0}}, "kar3.bmp", 2, 2, 1},
        {{{"oru_route3", 2}}, "pro.bmp", 0, 0, 0},  // only 1 opens a route
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        Variables().Clear();
        for (const auto& [name, value] : r.routes) Set(name, value);
        EXPECT_EQ(CFlowChart::IsAnyRouteOpen(), r.anyOpen);
        // Rows two and three expect the same chart, so black is painted first; no chart is black,
        // and a pixel left from the row before cannot pass.
        Back()->FillRect(0, 0, 800, 600, 0, 0, 0);
        OpenFromGame();
        EXPECT_EQ(Chart()->GetGroup(), r.group);
        EXPECT_EQ(Chart()->GetSubRoute(), r.subRoute);
        EXPECT_EQ(Pixel(*Back(), 10, 10), ChartColour(ChartIndex(r.picture)));
    }
}

TEST_F(FlowChartTest, ANodeIsMarkedOnlyWhenItsVariableIsOne) {
    // This route selects the chart oru3.bmp; the variables below decide which of its nodes are
    // marked.
    Set("oru_route3", 1);
    Set("g_02129", 1);  // nodes 0 and 1
    Set("g_02149", 0);  // node 3; node 2's "g_02134" does not exist
    Set("g_04024", 1);  // node 5
    OpenFromGame();
    ASSERT_EQ(Chart()->GetNodeCount(), 10);
    const int oru3 = ChartIndex("oru3.bmp");
    const struct {
        int node;
        int32_t visible;
    } rows[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {9, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.node);
        const FlowNode& n = Chart()->GetNode(r.node);
        EXPECT_EQ(n.visible, r.visible);
        EXPECT_EQ(Pixel(*Back(), n.x + n.w / 2, n.y + n.h / 2), r.visible ? PartsColour(oru3) : ChartColour(oru3));
    }
}

TEST_F(FlowChartTest, BuildChartRefusesWhatIsOutsideTheTable) {
    // Groups 0 and 3 ignore the sub-route, here 7 and -2, while groups 1 and 2 take 0 to 3: 3
    // gives kar4, but 4 and -1 are refused. The -1 under nodes is a filler that is not compared.
    struct Row {
        int32_t group, subRoute;
        uint32_t built;
        int32_t nodes;
    } rows[] = {
        {0, 7, 1, 12},   // the prologue has one chart for every sub-route
        {3, -2, 1, 8},   // so has the infection route
        {2, 3, 1, 11},   // kar4
        {1, 1, 1, 9},    // oru2
        {4, 0, 0, -1},
        {-1, 0, 0, -1},
        {1, 4, 0, -1},
        {2, -1, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.group << "," << r.subRoute);
        // Starting afresh moves the state away from kNoChart, so a refused row cannot pass on what
        // the refusal before it left.
        Chart()->Start();  // state 1, as the group menu would begin
        EXPECT_EQ(Chart()->BuildChart(r.group, r.subRoute), r.built);
        if (r.built) {
            EXPECT_EQ(Chart()->GetNodeCount(), r.nodes);
        } else {
            EXPECT_EQ(Chart()->GetState(), CFlowChart::kNoChart);
        }
    }
}

TEST_F(FlowChartTest, TheBackButtonIsLitOnlyWhileThePointerIsStrictlyInside) {
    Set("karuse_route1", 1);
    OpenFromGame();
    const int kar1 = ChartIndex("kar1.bmp");
    // Hover and light have different edges. At (65, 560) the button is hovered but dark, and one
    // pixel further in, at (66, 561), it is lit. On the far side (169, 594) is still inside, while
    // x = 170 or y = 595 is outside for both.
    struct Row {
        int x, y;
        int32_t hover;
        bool lit;
    } rows[] = {
        {65, 560, CFlowChart::kBack, false}, {66, 561, CFlowChart::kBack, true}, {169, 594, CFlowChart::kBack, true},
        {170, 580, CFlowChart::kNone, false}, {100, 595, CFlowChart::kNone, false}, {400, 300, CFlowChart::kNone, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        Move(r.x, r.y);
        EXPECT_EQ(Chart()->GetHover(), r.hover);
        Frame();
        // The sample point is fixed inside the button and does not follow the pointer. The hover
        // is already set after Move, but the picture is read after a frame has drawn it.
        EXPECT_EQ(Pixel(*Back(), 100, 577), r.lit ? PartsColour(kar1) : ChartColour(kar1));
    }
}

// The story, waiting at a page, is given command 6 as nothing in the game gives it.
class FlowChartStoryTest : public FlowChartTest {
protected:
    // The order matters: the class name is filled in before Create, the menu needs the window, and
    // the script archive and the sources must be in place before StartScript opens main.txt.
    void SetUp() override {
        FlowChartTest::SetUp();
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetMenu(LoadMenuA(nuv::ToInstance(&kModule), MAKEINTRESOURCEA(115)));
        // make_unique cannot deduce a type from a braced list, so the initializer_list is spelled
        // out.
        scripts = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"main.txt", "<BgSetColor 16,32,48>\r\n<UpDate>\r\n<WinFrame ON>\r\n<KW>\r\n"}});
        app->GetScript()->SetScriptArchive(scripts->Get());
        app->GetScript()->GetGameData().AllocSaveBuffers();
        Story()->SetSources(app->GetScript(), app->GetPictArchive());
        Story()->StartScript("main.txt");
        Story()->Start();
        // Nine frames, 297 virtual milliseconds, let the script set its background, show the
        // window frame and come to its wait.
        for (int i = 0; i < 9; ++i) Frame();
    }
    void TearDown() override {
        app->GetWindow()->Destroy();
        FlowChartTest::TearDown();
    }
    CGameMain* Story() { return app->GetGameMain(); }
    // Greyed and disabled items both count as not enabled; the lookup by command id also reaches
    // into the popups.
    bool Enabled(UINT id) {
        return !(GetMenuState(GetMenu(app->GetWindow()->GetHandle()), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    bool Listed() { return app->GetTaskList()->Contains(Chart()); }

    std::unique_ptr<ScriptArchive> scripts;
};

TEST_F(FlowChartStoryTest, WithNoRouteOpenCommand6DoesNothing) {
    Story()->QueueSystemCommand(6);
    Frame();
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(Story()->GetWaitLink()->IsStopped());
    EXPECT_EQ(app->GetMesWinDraw()->GetSuspended(), 0u);
}

TEST_F(FlowChartStoryTest, TheChartStandsOverTheStoryUntilItsBackButtonAndGivesEverythingBack) {
    struct Row {
        const char* name;
        uint32_t replay;
        bool rightButton;
    } rows[] = {{"back button", 0, false}, {"right button in a replay", 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row needs a fresh application with the story at its first page, so the fixture is
        // torn down and built again by hand. The route and the replay flag have to be set after
        // that, because they belong to the new application.
        TearDown();
        SetUp();
        Set("oru_route1", 1);
        app->SetSceneReplay(r.replay);
        // A copy is kept, since the chart will draw over the back surface itself.
        CDirectDrawSurface before;
        before.Create(800, 600, CDirectDrawSurface::kSystemMemory);
        before.Blt(0, 0, 800, 600, Back(), 0, 0, 0);

        Story()->QueueSystemCommand(6);
        Frame();
        ASSERT_TRUE(Listed());
        ASSERT_TRUE(GetMenu(app->GetWindow()->GetHandle()));
        EXPECT_TRUE(Story()->GetWaitLink()->IsStopped());
        EXPECT_EQ(app->GetMesWinDraw()->GetSuspended(), 1u);
        for (UINT id : {40088u, 40102u, 40103u, 40109u, 40035u}) EXPECT_FALSE(Enabled(id)) << id;
        ASSERT_TRUE(UntilShown());
        EXPECT_EQ(Pixel(*Back(), 10, 10), ChartColour(ChartIndex("oru1.bmp")));

        // A click beside the back button leaves the chart where it is.
        Move(400, 300);
        Click();
        Frame();
        Frame();
        EXPECT_TRUE(Listed());
        EXPECT_EQ(Chart()->GetState(), CFlowChart::kChart);

        if (r.rightButton) {
            Send(WM_RBUTTONUP);
        } else {
            Move(100, 570);
            Click();
        }
        Frame();
        EXPECT_FALSE(Listed());
        EXPECT_EQ(app->GetMesWinDraw()->GetSuspended(), 0u);
        EXPECT_TRUE(scenetest::SamePixels(*Back(), before)) << "the story's screen is back";
        EXPECT_TRUE(Enabled(40088));
        EXPECT_TRUE(Enabled(40109));
        // After a replay these two items stay grey, while 40088 and 40109 come back in both rows.
        EXPECT_EQ(Enabled(40102), r.replay == 0);
        EXPECT_EQ(Enabled(40103), r.replay == 0);
        Frame();
        EXPECT_FALSE(Story()->GetWaitLink()->IsStopped()) << "the story goes on";
        app->SetSceneReplay(0);
    }
}

}  // namespace
