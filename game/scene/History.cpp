// The backlog's ring, its opening and closing, its input and its frame.
#include "game/scene/History.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/scene/GameMain.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"
#include "platform/Window.h"
#include "sound/buffer/SoundBuffer.h"

namespace {

// Stores past pages in a ring and runs the screen that scrolls through them. Open swaps this task
// and receiver in for the caller's and captures the pictures it needs; Close swaps them back. In
// between, EventProc sets flags and moves m_position, Update acts on the flags once a frame, and
// m_redraw asks for a repaint. m_position runs from 0, the oldest page, to m_count - 1, the
// newest, and m_count is fixed when the screen opens.
constexpr uint32_t kStreaming = 2;
constexpr int32_t kScreenW = 800, kScreenH = 600;
constexpr double kTrackLength = 516.0;
constexpr int32_t kDragOrigin = 48;

}  // namespace

CHistory::CHistory() {
    SetName("CHistory::EventProc");
    SetHandler(0, &CHistory::Update);
    SetHandler(1, &CHistory::Draw);
    std::memset(m_ring, 0, sizeof m_ring);
}

CHistory::~CHistory() = default;

// Called after the entry at the write position has been filled. Once the ring is full, the
// position moved to holds the oldest page, which the next write replaces.
void CHistory::Advance() {
    m_writeIndex = (m_writeIndex + 1) % kRingSize;
    if (m_ringCount < kRingSize) m_ringCount++;
}

void CHistory::Clear() {
    std::memset(m_ring, 0, sizeof m_ring);
    m_writeIndex = 0;
    m_ringCount = 0;
}

void CHistory::SetWeatherDrawing(bool on) {
    if (g_pApp) GameApp()->SetWeatherDrawing(on ? 1 : 0);
}

int32_t CHistory::Open(CTask* callerTask, CEventReceiver* callerReceiver) {
    if (m_ringCount < 1 || !g_pApp) return 0;
    GameApp()->GetWindow()->GetReceiverList()->Add(this, kKindGame);
    SetRemoved(0);
    SetKill(0);
    GameApp()->GetTaskList()->Add(this, kTaskPriority);
    if (CMesWinDraw* drawer = GameApp()->GetMesWinDraw()) drawer->SetShown(0);
    m_callerTask = callerTask;
    m_callerReceiver = callerReceiver;
    if (callerTask) callerTask->SetKill(1);
    if (callerReceiver) callerReceiver->SetRemoved(1);

    ReleaseSurfaces();
    m_voicePage = -1;
    m_closeRequest = m_buttonReleased = m_buttonHeld = m_voiceRequest = m_voicePlaying = 0;
    m_activePart = kNoPart;
    m_redraw = 1;
    m_count = m_ringCount;
    m_position = m_count - 1;
    // The track is shared out among the pages: 4 pages give a step of 129 pixels, 100 pages give
    // 5.16. An empty ring was turned away above, so m_count is at least 1 here.
    m_thumbScale = kTrackLength / m_count;

    CDirectDrawSurface* back = GameApp()->GetDraw()->GetSecondarySurface();
    CDirectDrawSurface* scene = m_owner ? m_owner->GetSceneSurface(0) : nullptr;
    // m_background takes the scene from surface 0, which Draw dims; m_snapshot takes the screen as
    // it stood, and Update puts that back on closing.
    m_background.Create(kScreenW, kScreenH, CDirectDrawSurface::kSystemMemory);
    if (scene) m_background.Blt(0, 0, kScreenW, kScreenH, scene, 0, 0, 0);
    m_snapshot.Create(kScreenW, kScreenH, CDirectDrawSurface::kSystemMemory);
    if (back) m_snapshot.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
    for (int32_t k = 0; k < kSlots; ++k) {
        m_entries[k].Create(kEntryWidth, kEntryHeight, CDirectDrawSurface::kSystemMemory);
        m_layers[k].Attach(&m_entries[k]);
    }
    std::memset(m_slots, 0, sizeof m_slots);
    m_visibleCount = 0;
    SetWeatherDrawing(false);
    return 1;
}

int32_t CHistory::Close() {
    SetRemoved(1);
    SetKill(1);
    if (g_pApp)
        if (CMesWinDraw* drawer = GameApp()->GetMesWinDraw()) drawer->SetShown(1);
    ReleaseSurfaces();
    if (g_pApp && m_callerTask) {
        m_callerTask->SetKill(0);
        GameApp()->GetTaskList()->Add(m_callerTask, kTaskPriority);
    }
    if (g_pApp && m_callerReceiver) {
        m_callerReceiver->SetRemoved(0);
        GameApp()->GetWindow()->GetReceiverList()->Add(m_callerReceiver, kKindGame);
    }
    SetWeatherDrawing(true);
    return 1;
}

uint32_t CHistory::Refresh() {
    const bool open = g_pApp && GameApp()->GetTaskList()->Contains(this);
    if (open) m_redraw = 1;
    return open ? 1 : 0;
}

void CHistory::StopVoice() {
    if (m_voice.GetSoundBuffer()->IsPlaying()) m_voice.Stop();
}

void CHistory::ReleaseSurfaces() {
    m_background.Release();
    m_snapshot.Release();
    for (CDirectDrawSurface& s : m_entries) s.Release();
    m_voice.Stop();
    m_voice.Unload();
}

LRESULT CHistory::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_LBUTTONDOWN:
        m_buttonHeld = 1;
        break;
    case WM_LBUTTONUP:
        m_buttonReleased = 1;
        break;
    case WM_RBUTTONUP:
        m_closeRequest = 1;
        break;
    case WM_KEYUP:
        if (wParam == VK_PRIOR && m_position >= 1) {
            m_position--;
            m_redraw = 1;
        } else if (wParam == VK_NEXT) {
            // On the newest page one more step forward closes the backlog; the wheel does the
            // same.
            if (m_position >= m_count - 1)
                m_closeRequest = 1;
            else
                m_position++;
            m_redraw = 1;
        }
        break;
    case WM_MOUSEWHEEL:
        // The cast gives the delta its sign: -120 arrives as 65416 in the unsigned word and would
        // count as scrolling up.
        if (static_cast<int16_t>(HIWORD(wParam)) < 0) {
            if (m_position < m_count - 1)
                m_position++;
            else
                m_closeRequest = 1;
            m_redraw = 1;
        } else if (m_position > 0) {
            m_position--;
            m_redraw = 1;
        }
        break;
    default:
        break;
    }
    return 0;
}

void CHistory::PlayVoice() {
    if (!g_pApp) return;
    const SystemData& settings = GameApp()->GetScript()->GetGameData().GetSystemData();
    m_voice.SetArchive(GameApp()->GetVoiceArchive());
    // No menu command toggles a replay loop, so a voice plays once.
    m_voice.PlayFile(kStreaming, FieldText(m_voiceFile).c_str(), 0);
    ApplyMuteAndVolume(&m_voice, settings.voiceMute, settings.voiceVolume);
    m_voicePlaying = 1;
    m_redraw = 1;
}

uint32_t CHistory::Update() {
    if (m_closeRequest) {
        if (g_pApp)
            if (CDirectDrawSurface* back = GameApp()->GetDraw()->GetSecondarySurface())
                back->Blt(0, 0, kScreenW, kScreenH, &m_snapshot, 0, 0, 0);
        Close();
        return 0;
    }
    // The game main task is out of the list while the backlog is open, so commands queued on it
    // are run from here.
    if (m_owner && m_owner->IsCommandPending()) {
        m_owner->RunSystemCommand();
        return 0;
    }
    if (m_voicePlaying && !m_voice.GetSoundBuffer()->IsPlaying()) {
        m_voicePlaying = 0;
        m_redraw = 1;
    }
    if (m_buttonReleased) {
        m_buttonReleased = m_buttonHeld = 0;
        m_activePart = kNoPart;
        m_redraw = 1;
    }
    // HitTest sets 1 further down in this function; the next frame makes it 2, and the one after
    // that plays the voice.
    if (m_voiceRequest == 1) {
        m_voiceRequest = 2;
    } else if (m_voiceRequest == 2) {
        m_voiceRequest = 0;
        PlayVoice();
    }
    if (!m_buttonHeld) return 0;
    m_buttonHeld = 0;
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(GetMainWindow(), &p);
    uint32_t part = HitTest(p.x, p.y);
    // A held thumb keeps the drag even when the pointer leaves the bar. On the track the position
    // follows the pointer: with 4 pages the step is 129, so y = 306 gives (306 - 48) / 129 = 2.
    if (m_activePart == kThumb) {
        if (part == kTrackAbove || part == kTrackBelow) {
            part = kThumb;
            m_position = static_cast<int32_t>((p.y - kDragOrigin) / m_thumbScale);
        } else if (part == kNoPart) {
            part = kThumb;
        }
    } else if (part != kThumb && m_activePart != kNoPart && part != m_activePart) {
        // Sliding from one part onto another stops the repeat. Reaching the thumb is excepted and
        // turns into a drag.
        part = kNoPart;
    }
    m_activePart = part;
    switch (part) {
    case kUpFive: m_position -= 5; break;
    case kUpOne: case kTrackAbove: m_position -= 1; break;
    case kDownFive: m_position += 5; break;
    case kDownOne: case kTrackBelow: m_position += 1; break;
    default: break;
    }
    // A move repeats every frame while the button stays down on the same part; a drag goes on.
    if (part >= kUpFive && part <= kTrackBelow) m_buttonHeld = 1;
    // Steps and drags may overshoot: position 2 less 5 is -3 and becomes 0. Unlike the keys and
    // the wheel, moving past the end here does not close the screen.
    m_position = std::clamp(m_position, 0, std::max(0, m_count - 1));
    m_redraw = 1;
    return 0;
}
