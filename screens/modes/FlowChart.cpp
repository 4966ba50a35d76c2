/*
 * Shows a flow chart of the story's routes, with the nodes whose script variable is 1. When opened
 * from the game, Start saves the screen and has BuildChart load a route's pictures and nodes,
 * which ShowChart composes and fades in. Update then draws the back button until a click on it or
 * a right release leads to End, which puts the saved screen back. m_openedFromGame has to be set
 * before Start, as it decides whether a chart is built there.
 */
#include "screens/modes/FlowChart.h"

#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"
#include "screens/effects/CrossEffect.h"

namespace {

constexpr int32_t kBackW = CFlowChart::kBackRect.right - CFlowChart::kBackRect.left;
constexpr int32_t kBackH = CFlowChart::kBackRect.bottom - CFlowChart::kBackRect.top;

}  // namespace

CFlowChart::CFlowChart() : CScreenTask(m_pictures, kPictures, kNone, kChart) { SetHandler(0, &CFlowChart::Update); }

CFlowChart::~CFlowChart() = default;

uint32_t CFlowChart::IsVariableOne(const char* name) {
    return GameApp()->GetScript()->GetVariables().Get(name) == 1 ? 1 : 0;
}

uint32_t CFlowChart::IsAnyRouteOpen() {
    for (const Route& r : kRouteOrder)
        if (IsVariableOne(r.variable)) return 1;
    return 0;
}

// Row 0 is group 0 and row 9 is group 3, whatever the subRoute. The groups between take kSubRoutes
// rows each from row 1, so group 2 with subRoute 1 is row 2 + kSubRoutes. Null for a group out of
// range, or for a subRoute out of range where it counts.
const CFlowChart::Chart* CFlowChart::ChartOf(int32_t group, int32_t subRoute) {
    if (group < 0 || group >= kGroups) return nullptr;
    if (group == 0) return &kCharts[0];
    if (group == 3) return &kCharts[9];
    if (subRoute < 0 || subRoute >= kSubRoutes) return nullptr;
    return &kCharts[1 + (group - 1) * kSubRoutes + subRoute];
}

void CFlowChart::Start() {
    EnableScreenMenus(0);
    Open();
    LoadPicture(m_pictures[kMenu], "flow.bmp");
    LoadPicture(m_pictures[kMenuParts], "flow_parts.bmp");
    ResetWords(kBegin);
    if (m_openedFromGame != 1) return;
    // End blits this copy back, so it is taken before the chart is shown.
    CDirectDrawSurface& saved = m_pictures[kSavedScreen];
    saved.Release();
    saved.Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory);
    CopyBack(&saved);
    // Every open route builds its chart in turn, so the last open one in the order is shown.
    bool any = false;
    for (const Route& r : kRouteOrder) {
        if (!IsVariableOne(r.variable)) continue;
        BuildChart(r.group, r.subRoute);
        any = true;
    }
    if (!any) BuildChart(0, 0);
    ShowChart();
}

void CFlowChart::ReleaseChart() {
    m_pictures[kChartPicture].Release();
    m_pictures[kChartParts].Release();
}

uint32_t CFlowChart::BuildChart(int32_t group, int32_t subRoute) {
    const Chart* chart = ChartOf(group, subRoute);
    // Returns before the release, so a chart built earlier keeps its pictures.
    if (!chart) {
        m_state = kNoChart;
        return 0;
    }
    m_nodeCount = 0;
    ReleaseChart();
    LoadPicture(m_pictures[kChartPicture], chart->picture);
    LoadPicture(m_pictures[kChartParts], chart->parts);
    for (int32_t i = 0; i < chart->nodeCount && i < kMaxNodes; ++i) {
        const NodeDef& d = kNodes[chart->firstNode + i];
        // The variable is read once, here; a later change shows only after another BuildChart.
        m_nodes[i] = FlowNode{d.x, d.y, d.w, d.h, d.sourceX, d.sourceY, static_cast<int32_t>(IsVariableOne(d.variable))};
        m_nodeCount = i + 1;
    }
    m_group = group;
    m_subRoute = subRoute;
    return 1;
}

void CFlowChart::ShowChart() {
    CDirectDrawSurface* chart = WorkSurface(2);
    chart->Blt(0, 0, kWidth, kHeight, &m_pictures[kChartPicture], 0, 0, 0);
    for (int32_t i = 0; i < m_nodeCount; ++i) {
        const FlowNode& n = m_nodes[i];
        if (n.visible) chart->Blt(n.x, n.y, n.w, n.h, &m_pictures[kChartParts], n.sourceX, n.sourceY, 1);
    }
    // The screen is copied too, so that the fade runs between two finished pictures.
    CDirectDrawSurface* old = WorkSurface(1);
    CopyBack(old);
    FadeTo(GameApp()->GetCrossEffect(2), kFadeMs, old, chart, 1, kChart);
}

int32_t CFlowChart::HitTest(int32_t x, int32_t y) const {
    return m_state == kChart && Contains(kBackRect, x, y) ? kBack : kNone;
}

void CFlowChart::OnRightRelease() {
    // Set whatever the pointer is over, because both click states in Update end the screen only
    // when m_hover is kBack.
    m_hover = kBack;
    m_state = m_openedFromGame == 1 ? kRightClicked : kClicked;
}

void CFlowChart::Draw(CDirectDrawSurface* target) { DrawButtons(target); }

void CFlowChart::DrawButtons(CDirectDrawSurface* target) {
    if (m_state != kChart) return;
    const Chart* chart = ChartOf(m_group, m_subRoute);
    if (!chart) return;
    // ShowChart blits the chart picture at 0, 0, so the button's place on the screen is also its
    // place in that picture.
    const ScreenButton back{kBack, kBackRect, chart->backHover, {kBackRect.left, kBackRect.top}, {}, {}};
    // The chart has no pressed look.
    DrawButton(target, &m_pictures[kChartPicture], &m_pictures[kChartParts], back, 0, 1);
}

uint32_t CFlowChart::Update() {
    if (!Prologue()) return 0;
    switch (m_state) {
    case kChart:
        Draw(BackSurface());
        break;
    case kClicked:
        // A click off the button goes back to kChart, the one state in which the button is drawn
        // and hit-tested.
        if (m_hover == kBack)
            End();
        else
            m_state = kChart;
        break;
    case kRightClicked:
        if (m_hover == kBack) End();
        break;
    default:
        break;
    }
    return 0;
}

void CFlowChart::End() {
    CGameApp* app = GameApp();
    if (m_openedFromGame == 1) {
        const uint32_t replay = app->IsSceneReplay();
        app->EnableMenuItem(menu::kReturnToTitle, 1);
        app->EnableMenuItem(menu::kOptionPages, 1);
        // Saving and loading stay off while a scene is replayed.
        app->EnableMenuItem(menu::kSave, replay ? 0 : 1);
        app->EnableMenuItem(menu::kLoad, replay ? 0 : 1);
        if (CDirectDrawSurface* back = BackSurface())
            back->Blt(0, 0, kWidth, kHeight, &m_pictures[kSavedScreen], 0, 0, 0);
        app->GetMesWinDraw()->SetSuspended(0);
    }
    // The shared end releases the five pictures last, after the saved screen went back.
    Finish();
}
