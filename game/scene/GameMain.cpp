/*
 * Starts, stops and resets the story task and manages the pictures behind its layer records.
 * StartScript writes default records and image entries into the script state, and RestoreDisplay
 * then builds the pictures from them. A record refers to its picture by pool number, -1 meaning
 * none; LoadLayerImage and MakeColorLayer release the old picture before taking a new one. Auto
 * and skip mode end through one chain, from StopAutoOrSkip over StopAutoOrSkipQuiet to StopSkip.
 */
#include "game/scene/GameMain.h"

#include <cstring>

#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/data/ScriptState.h"
#include "game/scene/LayerOrder.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"

namespace {

constexpr int32_t kWindowW = 800, kWindowH = 200;

void ClearRecord(LayerRecord& r) {
    std::memset(&r, 0, sizeof r);
    // Zero is a real picture number (window 0's background uses it), so an empty record needs -1.
    r.image = -1;
}

// A pool-table entry that RestoreDisplay turns into a solid picture.
void SetSolidEntry(ImageEntry& e, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    std::memset(&e, 0, sizeof e);
    e.refCount = 1;
    std::strncpy(e.name, CImagePool::kSolidName, sizeof e.name - 1);
    e.red = r;
    e.green = g;
    e.blue = b;
    e.width = w;
    e.height = h;
}

}  // namespace

// The unsigned difference stays right when the clock wraps: start 0xFFFFFFF0 and now 0x10 give 32
// ms. A duration of 100 has not run out at 100 ms but has at 101. True comes once per start,
// because the record is cleared with it.
bool CGameMain::TimerRecord::RunOut(uint32_t now) {
    if (!active || now - start <= duration) return false;
    Clear();
    return true;
}

CGameMain::CGameMain(CScript* script, CArchive* pictArchive) : m_script(script), m_pictArchive(pictArchive) {
    SetName("CGameMain::EventProc");
    SetHandler(0, &CGameMain::Draw);
    SetHandler(1, &CGameMain::Update);
    m_history.SetOwner(this);
    if (m_script) m_script->SetHistory(&m_history);
}

void CGameMain::SetSources(CScript* script, CArchive* pictArchive) {
    m_script = script;
    m_pictArchive = pictArchive;
    // A task built with a null script skipped this in its constructor, so the script gets its
    // backlog here.
    if (m_script) m_script->SetHistory(&m_history);
}

CGameMain::~CGameMain() = default;

CDirectDrawSurface* CGameMain::GetSceneSurface(int32_t n) {
    return n == 0 || n == 1 ? &m_sceneSurfaces[n] : nullptr;
}

// Needs a script: the pointer is not checked, so callers that may run without one test m_script
// first.
ScriptState& CGameMain::State() { return *m_script->GetGameData().GetState(); }

CDirectDrawSurface* CGameMain::BackSurface() { return g_pApp ? GameApp()->GetDraw()->GetSecondarySurface() : nullptr; }

uint32_t CGameMain::IsActiveTask() const { return g_pApp && GameApp()->GetTaskList()->Contains(this) ? 1 : 0; }

// The width test makes this a one-time load; ResetState leaves both pictures alone, so a later
// Start finds them ready.
void CGameMain::LoadPartsPictures() {
    if (m_parts.GetWidth() <= 0) m_parts.Load("WIN_PARTS.BMP", m_pictArchive);
    if (m_nameChips.GetWidth() <= 0) m_nameChips.Load("NAMECHIP.BMP", m_pictArchive);
}

void CGameMain::Start() {
    LoadPartsPictures();
    if (!g_pApp) return;
    GameApp()->GetWindow()->GetReceiverList()->Add(this, CEventReceiver::kKindGame);
    // Stop raises both flags, so they are lowered before the task is listed again.
    SetKill(0);
    SetRemoved(0);
    GameApp()->GetTaskList()->Add(this, kTaskPriority);
    m_waitLink.SetStopped(0);
    m_taskState = kRunning;
    GameApp()->GetDraw()->SetFrameRate(30);
    if (CMesWinDraw* drawer = GameApp()->GetMesWinDraw()) {
        drawer->SetHost(this);
        drawer->Start();
    }
}

void CGameMain::Stop() {
    SetRemoved(1);
    SetKill(1);
    m_waitLink.SetStopped(1);
    m_taskState = kStopped;
    if (m_script) m_script->StopAllSounds();
    ResetState();
}

void CGameMain::ResetState() {
    for (CDirectDrawSurface* s :
         {&m_sceneSurfaces[0], &m_sceneSurfaces[1], &m_newScene, &m_oldScene, &m_workSurface, &m_scrollCanvas})
        s->Release();
    // The records in the script state keep their old picture numbers, which mean nothing once the
    // pool is empty; they must be rewritten or restored before the next drawing.
    m_imagePool.FreeAll();
    StopWeather();
    m_fullRedraw = m_advanceRequest = m_pageWait = m_titleRequest = m_returnToTitle = m_windowsRedraw = 0;
    m_taskState = kRunning;
    m_queuedCommand = m_commandPending = 0;
    m_waitTimer.Clear();
    m_autoTimer.Clear();
    m_pendingWait = 0;
    m_choiceIndex = -1;
    // Auto mode read from system.dat, or on when a save is loaded, goes off here: its menu check
    // goes with it, or the item would show auto running and its next use turn it on again.
    StopAutoOrSkip();
    if (g_pApp && GameApp()->GetMesWinDraw()) GameApp()->GetMesWinDraw()->SetShown(1);
}

void CGameMain::StartScript(const char* file) {
    ScriptState& state = State();
    m_script->ResetState(state);
    m_script->LoadScriptFile(state, file);
    state.systemIcon = 0;
    state.choiceMode = 0;
    // Has to come before RestoreDisplay, since it would free the pictures built there.
    ResetState();
    m_reveal = {};

    const SystemData& settings = m_script->GetGameData().GetSystemData();
    for (int32_t w = 0; w < ScriptState::kWindows; ++w) {
        // Window w uses records and image entries w for its background and w + 3 for its text, so
        // window 1 has 1 and 4. Only window 0's text starts visible, and the backgrounds start
        // hidden.
        LayerRecord& back = state.windowRecords[w];
        LayerRecord& text = state.windowRecords[w + 3];
        ClearRecord(back);
        ClearRecord(text);
        text.image = w + 3;
        text.kind = 2;
        text.x = WindowHome::kTextX;
        text.y = WindowHome::kTextY;
        text.visible = text.used = w == 0 ? 1 : 0;
        SetSolidEntry(state.images[w + 3], kWindowW, kWindowH, 0, 0, 0);
        back.image = w;
        back.kind = 2;
        back.used = 1;
        back.visible = 0;
        back.y = WindowHome::kY;
        SetSolidEntry(state.images[w], kWindowW, kWindowH, static_cast<uint8_t>(settings.windowColour[0]),
                      static_cast<uint8_t>(settings.windowColour[1]), static_cast<uint8_t>(settings.windowColour[2]));
    }
    // The current and next scene get separate black pictures of full scene size as their bottom
    // layer.
    state.currentLayers.layers[0].image = 6;
    state.nextLayers.layers[0].image = 7;
    SetSolidEntry(state.images[6], kSceneWidth, kSceneHeight, 0, 0, 0);
    SetSolidEntry(state.images[7], kSceneWidth, kSceneHeight, 0, 0, 0);
    LayerRecord& bar = state.windowRecords[6];
    bar.image = 9;
    bar.used = 1;
    bar.kind = 2;
    SetSolidEntry(state.images[9], 680, 28, 255, 255, 255);
    LayerRecord& chip = state.windowRecords[7];
    ClearRecord(chip);
    chip.image = 10;
    chip.visible = chip.used = 1;
    chip.kind = 2;
    chip.x = 24;
    chip.y = 410;
    SetSolidEntry(state.images[10], 56, 32, 0, 0, 0);

    RestoreDisplay();
    m_pageWait = 0;
}

// There is one slot: a second command replaces the one still waiting, and 0 cancels it.
void CGameMain::QueueSystemCommand(int32_t n) {
    m_queuedCommand = n;
    m_commandPending = n != 0 ? 1 : 0;
}

bool CGameMain::AutoMode() const { return m_script && m_script->GetGameData().GetSystemData().autoMode != 0; }

// Auto mode goes first, and skip mode is then left as it is; StopSkip is reached only when auto
// was off. The menu check is not touched here.
int32_t CGameMain::StopAutoOrSkipQuiet() {
    if (AutoMode()) {
        m_script->GetGameData().GetSystemData().autoMode = 0;
        m_autoTimer.Clear();
        return 0;
    }
    return StopSkip();
}

int32_t CGameMain::StopAutoOrSkip() {
    // Read beforehand, because the quiet stop clears the setting.
    const bool autoWasOn = AutoMode();
    const int32_t result = StopAutoOrSkipQuiet();
    if (autoWasOn && g_pApp) GameApp()->SetMenuCheck(menu::kAutoPage, 0);
    return result;
}

int32_t CGameMain::StopSkip() {
    if (!m_skip) return 1;
    // Back to the rate that Start sets.
    if (g_pApp) GameApp()->GetDraw()->SetFrameRate(30);
    m_skip = 0;
    if (m_script) m_script->SetSkipMode(0);
    return 0;
}

int32_t CGameMain::LoadLayerImage(LayerRecord& record, const char* name, CArchive* archive, int32_t force100) {
    // Callers pass the record's own name (re-tinting a layer); both clears below would empty it.
    char copy[sizeof record.file] = {};
    if (name) std::strncpy(copy, name, sizeof copy - 1);
    std::memset(record.file, 0, sizeof record.file);
    ReleaseLayerImage(record);
    // The name goes back in only now, as ReleaseLayerImage wipes it along with the picture.
    std::memcpy(record.file, copy, sizeof record.file);
    record.image = m_imagePool.AllocLoad(copy, archive);
    record.visible = 0;
    record.used = 1;
    // With force100 at 0, a rate of 50 stays 50 and a rate of 0 becomes 100; with 1 both become
    // 100.
    if (force100 == 1 || record.rate == 0) record.rate = 100;
    CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
    // A picture the pool cannot give counts as one without alpha, and the method still returns 1.
    record.kind = picture && picture->HasAlpha() ? 2 : 0;
    return 1;
}

int32_t CGameMain::LoadLayerImageRate100(LayerRecord& record, const char* name, CArchive* archive) {
    return LoadLayerImage(record, name, archive, 1);
}

int32_t CGameMain::MakeColorLayer(LayerRecord& record, int32_t width, int32_t height, uint8_t r, uint8_t g,
                                  uint8_t b, uint8_t alpha) {
    std::memset(record.file, 0, sizeof record.file);
    ReleaseLayerImage(record);
    // Set after the release, which resets the fill colour to 255 in all three parts.
    record.fillColour[0] = r;
    record.fillColour[1] = g;
    record.fillColour[2] = b;
    record.image = m_imagePool.AllocSolid(width, height, r, g, b);
    if (CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image)) {
        CAlphaPlane* plane = picture->GetAlphaPlane();
        // The plane is made anew at the layer's size and filled evenly, so the whole layer has one
        // opacity; if Create does not return 0, the fill is skipped.
        plane->Release();
        if (plane->Create(width, height) == 0) plane->Fill(alpha);
    }
    record.visible = 0;
    record.used = 1;
    record.rate = 100;
    record.kind = 2;
    return 1;
}

int32_t CGameMain::ReleaseLayerImage(LayerRecord& record) {
    // A second release stops here, so the pool reference is given back once. The name and fill
    // colour then stay as they were, which is why the loaders clear the name themselves.
    if (record.image == -1) return 0;
    m_imagePool.Release(record.image);
    std::memset(record.file, 0, sizeof record.file);
    record.fillColour[0] = record.fillColour[1] = record.fillColour[2] = 255;
    record.image = -1;
    return 1;
}
