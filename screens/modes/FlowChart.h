// The route chart: over the running story, the chart of the route the player is on, with a
// marker on every point of it already passed (a point is passed when its system-wide variable is
// 1). Only the story's system command 6 opens it, and nothing queues that command.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/ScreenTask.h"

class CCrossEffect;

struct FlowNode {
    int32_t x, y;              // on the screen
    int32_t w, h;
    int32_t sourceX, sourceY;  // in the chart's parts picture
    int32_t visible;           // its variable was 1 when the chart was built
};

class CFlowChart : public CScreenTask {
public:
    enum State : int32_t { kBegin = 1, kNoChart = 2, kRightClicked = 3, kChart = 4, kClicked = 5 };
    static constexpr int32_t kNone = -1, kBack = 4;
    static constexpr int32_t kMaxNodes = 12;
    static constexpr int32_t kGroups = 4, kSubRoutes = 4;
    static constexpr uint32_t kFadeMs = 500;
    // The back button, in the chart picture and as the pointer's rectangle.
    static constexpr RECT kBackRect = {65, 560, 170, 595};

    // A route's chart: its picture, its nodes in the node table and the back button's hover cell.
    struct Chart {
        const char* picture;
        const char* parts;
        int32_t firstNode, nodeCount;
        POINT backHover;
    };
    struct NodeDef {
        int32_t x, y, w, h, sourceX, sourceY;
        const char* variable;
    };
    // The route variables in the order the chart picks the route, with their group and sub-route.
    struct Route {
        const char* variable;
        int32_t group, subRoute;
    };
    static constexpr int32_t kRoutes = 10;
    static const Route kRouteOrder[kRoutes];
    static const Chart kCharts[10];
    static constexpr int32_t kNodeTotal = 93;
    static const NodeDef kNodes[kNodeTotal];

    CFlowChart();
    ~CFlowChart() override;

    // Lists the chart; opened from the story it keeps the screen, builds the chart of the last
    // open route in the route order (the prologue when none is) and fades to it.
    void Start();
    // 1 when one of the ten route variables is 1.
    static uint32_t IsAnyRouteOpen();
    // 1 when the script variable is 1; an absent variable reads -1.
    static uint32_t IsVariableOne(const char* name);
    // The chart of a group (0 prologue, 1 and 2 by sub-route, 3 infection) with its nodes' looks
    // from the variables now: 1, or 0 for a group or sub-route outside the table (state 2).
    uint32_t BuildChart(int32_t group, int32_t subRoute);
    // The chart with its visible nodes, faded in from the back surface.
    void ShowChart();
    // The back button in its look from the current mouse position.
    void Draw(CDirectDrawSurface* target);
    void DrawButtons(CDirectDrawSurface* target);

    void SetOpenedFromGame(int32_t value) { m_openedFromGame = value; }
    int32_t GetGroup() const { return m_group; }
    int32_t GetSubRoute() const { return m_subRoute; }
    int32_t GetNodeCount() const { return m_nodeCount; }
    const FlowNode& GetNode(int32_t i) const { return m_nodes[i]; }
    // The chart that BuildChart would pick for a group and sub-route; null outside the table.
    static const Chart* ChartOf(int32_t group, int32_t subRoute);

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void OnRelease() override { m_state = kClicked; }
    void OnRightRelease() override;

private:
    uint32_t Update();
    // Ends the chart, wakes the story and gives it back its menu, screen and windows.
    void End();
    void ReleaseChart();

    enum Picture { kMenu, kMenuParts, kChartPicture, kChartParts, kSavedScreen, kPictures };
    CDirectDrawSurface m_pictures[kPictures];
    FlowNode m_nodes[kMaxNodes] = {};
    int32_t m_nodeCount = 0;
    int32_t m_group = 0;
    int32_t m_subRoute = 0;
    int32_t m_openedFromGame = 0;
};
