/*
 * Lets an MCI device play a movie file into the main window. Play opens the device, aims it at the
 * window and starts it; from then on the device draws by itself. A click, Enter or the device's
 * end notification reaches EventProc, which just sets m_endRequested; the next Update stops and
 * closes the device and finishes the transition. A nonzero m_open.wDeviceID stands for an open
 * device, and Close and the notification test rely on it.
 */
#include "screens/movie/MovieMci.h"

#include <cstdio>

#include "game/app/ErrorBox.h"
#include "game/app/GameApp.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {
constexpr char kInitError[] = "ムービー再生で初期化エラーが発生しました。";
}

CMovieMci::CMovieMci() {
    SetHandler(0, &CMovieMci::Update);
    SetNotify(1);
}

// Closes a device that is still open, for a movie destroyed before Update ended it.
CMovieMci::~CMovieMci() { Close(); }

bool CMovieMci::Play(const char* path) {
    std::FILE* f = path ? nuv::OpenFile(path, "rb") : nullptr;
    if (!f) {
        ShowErrorBox("ムービーファイルが見当たりません。", "ERROR.Mci");
        return false;
    }
    std::fclose(f);
    CGameApp* app = GameApp();
    m_destination = RECT{0, 0, 800, 600};
    m_open = MCI_OPEN_PARMSA{};
    // No device type is given, so MCI picks the device from the file's extension.
    m_open.lpstrElementName = path;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&m_open)) != 0) {
        // A zero id makes a later Close do nothing.
        m_open.wDeviceID = 0;
        ShowErrorBox(kInitError, "ERROR.Mci.0x00");
        return false;
    }
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    if (mciSendCommandA(m_open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&set)) != 0) {
        m_open.wDeviceID = 0;
        ShowErrorBox(kInitError, "ERROR.Mci.0x01");
        return false;
    }
    if (m_open.wDeviceID == 0) {
        ShowErrorBox(kInitError, "ERROR.Mci.0x02");
        return false;
    }
    HWND window = GetMainWindow();
    MCI_DGV_PUT_PARMS put{};
    put.rc = m_destination;
    // The results of placing, window choice and seeking are not looked at; the start of playback
    // below is what decides.
    mciSendCommandA(m_open.wDeviceID, MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT, reinterpret_cast<DWORD_PTR>(&put));
    MCI_DGV_WINDOW_PARMSA target{};
    target.hWnd = window;
    mciSendCommandA(m_open.wDeviceID, MCI_WINDOW, MCI_DGV_WINDOW_HWND | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&target));
    MCI_SEEK_PARMS seek{};
    mciSendCommandA(m_open.wDeviceID, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
    MCI_PLAY_PARMS play{};
    // MM_MCINOTIFY is posted to this window when playback ends, which is how EventProc learns of
    // it.
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    if (mciSendCommandA(m_open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)) != 0) {
        // The device is closed before the box is shown, and the transition has not been activated
        // yet.
        Close();
        ShowErrorBox(kInitError, "ERROR.Mci.0x03");
        return false;
    }
    Activate();
    // Drops a request left from an earlier movie, which would otherwise end this one at its first
    // Update.
    m_endRequested = 0;
    app->GetDraw()->SetSkipFlip(1);
    Repaint();
    return true;
}

// UpdateWindow sends the paint message at once instead of leaving it in the queue; FALSE keeps the
// background from being erased first.
void CMovieMci::Repaint() {
    HWND window = GetMainWindow();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void CMovieMci::Close() {
    if (m_open.wDeviceID == 0) return;
    MCI_GENERIC_PARMS generic{};
    mciSendCommandA(m_open.wDeviceID, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    // The destructor may run when the application object is already gone; the device is then
    // closed without touching the window.
    CNUVWindow* window = g_pApp ? GameApp()->GetWindow() : nullptr;
    // The window's activation messages wait while the device closes.
    if (window) window->SetIgnoredMessage(WM_NCACTIVATE);
    if (mciSendCommandA(m_open.wDeviceID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)) == 0) {
        if (window) window->SetIgnoredMessage(0);
        // Cleared after a successful close only, so a later Close tries a failed one again.
        m_open.wDeviceID = 0;
    }
}

uint32_t CMovieMci::Update() {
    if (!IsRunning()) return 0;
    // Ending here keeps the closing of the device out of the window message that asked for it.
    if (m_endRequested != 1) return 0;
    MCI_GENERIC_PARMS generic{};
    mciSendCommandA(m_open.wDeviceID, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    Close();
    Finish();
    return 0;
}

LRESULT CMovieMci::EventProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetWaitLink()->IsStopped()) return 0;
    switch (message) {
    case WM_ACTIVATE:
        if (wParam != 0) Repaint();
        break;
    case WM_LBUTTONUP:
        if (IsClickSkippable()) m_endRequested = 1;
        break;
    case WM_KEYUP:
        if (IsClickSkippable() && wParam == VK_RETURN) m_endRequested = 1;
        break;
    case MM_MCINOTIFY:
        // The device played to the end: the movie ends by itself, as a skip ends it.
        if (wParam == MCI_NOTIFY_SUCCESSFUL && static_cast<MCIDEVICEID>(lParam) == m_open.wDeviceID && m_open.wDeviceID != 0)
            m_endRequested = 1;
        break;
    default: break;
    }
    return 0;
}

// Does not stop the device itself: Update calls Close first, and a caller that does not leaves it
// open until Close or the destructor.
void CMovieMci::Finish() {
    CGameApp* app = GameApp();
    if (!app->GetTaskList()->Contains(this)) return;
    m_endRequested = 0;
    app->GetDraw()->SetSkipFlip(0);
    // The skip is not left for the next reader.
    TakeSkip();
    CTransition::Finish();
}
