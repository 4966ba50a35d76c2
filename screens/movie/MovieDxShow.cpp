/*
 * Plays a movie by decoding it into an off-screen surface and copying that surface to the main
 * window. Play checks the file, opens the stream and switches the display's own flips off; Update
 * then advances and copies one picture per call and tests for the end. Skipping goes the same way:
 * Skip seeks to the end and leaves a request, and Update does the ending. Finish undoes what Play
 * changed in the display and the window, so the two must stay in step.
 */
#include "screens/movie/MovieDxShow.h"

#include <cstdio>

#include "engine/display/DirectDrawManager.h"
#include "game/app/ErrorBox.h"
#include "game/app/GameApp.h"
#include "platform/Files.h"
#include "platform/Window.h"

CMovieDxShow::CMovieDxShow() {
    SetHandler(0, &CMovieDxShow::Update);
    SetNotify(1);
}

// Members go in reverse order, so the stream releases its interfaces before m_player ends COM.
CMovieDxShow::~CMovieDxShow() = default;

// A null path is treated like a missing file. The display and window are changed after the last
// failing return, so a failed start has nothing to undo there.
bool CMovieDxShow::Play(const char* path) {
    std::FILE* f = path ? nuv::OpenFile(path, "rb") : nullptr;
    if (!f) {
        ShowErrorBox("ムービーファイルが見当たりません。", "ERROR");
        return false;
    }
    std::fclose(f);
    if (!m_stream.Open(path, GetDirectDrawManager()->GetDirectDraw())) {
        ShowErrorBox("ムービー再生で初期化エラーが発生しました。", "ERROR.DxShow");
        return false;
    }
    CGameApp* app = GameApp();
    Activate();
    app->GetDraw()->SetSkipFlip(1);
    app->GetWindow()->SetIgnoredMessage(WM_MOUSEMOVE);
    // A frame smaller than the client is drawn at its top left; the rest stays black.
    ClearClient();
    m_stream.Play();
    m_path = path;
    return true;
}

// Paints the client area black unless the movie covers it in both directions.
void CMovieDxShow::ClearClient() {
    HWND hwnd = GetMainWindow();
    RECT client{};
    GetClientRect(hwnd, &client);
    if (m_stream.GetWidth() >= client.right && m_stream.GetHeight() >= client.bottom) return;
    HDC dc = GetDC(hwnd);
    HDC black = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down. Nothing is drawn into it, so its zero bits
    // are copied as black.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(black, bitmap);
    BitBlt(dc, 0, 0, client.right, client.bottom, black, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(black, old);
    DeleteObject(bitmap);
    DeleteDC(black);
    ReleaseDC(hwnd, dc);
}

void CMovieDxShow::Skip() {
    m_stream.Seek(m_stream.GetDuration());
    RequestSkip();
}

uint32_t CMovieDxShow::Update() {
    if (!IsRunning()) return 0;
    const bool ended = m_stream.UpdateFrame();
    HWND hwnd = GetMainWindow();
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC window = GetDC(hwnd);
    HDC frame = nullptr;
    IDirectDrawSurface* surface = m_stream.GetSurface()->GetSurface();
    // When the surface gives no DC, the window keeps the previous picture.
    if (surface && surface->GetDC(&frame) == DD_OK) {
        BitBlt(window, 0, 0, client.right, client.bottom, frame, 0, 0, SRCCOPY);
        surface->ReleaseDC(frame);
    }
    ReleaseDC(hwnd, window);
    // The end of the stream ends the movie too: a stream whose time stops short of its length
    // would otherwise never finish.
    if (m_stream.GetTime() >= m_stream.GetDuration() || IsSkipRequested() || ended) {
        // The game's next frame starts from the movie's last picture.
        CGameApp* app = GameApp();
        // The movie was copied straight to the window, so its last picture is read back from the
        // screen. The source corner is the window's corner plus frame, caption and menu: with
        // r.left at 100 and a frame of 3 the copy starts at x = 103.
        CDirectDrawSurface* back = app->GetDraw()->GetSecondarySurface();
        IDirectDrawSurface* target = back ? back->GetSurface() : nullptr;
        HDC to = nullptr;
        if (target && target->GetDC(&to) == DD_OK) {
            RECT r{};
            GetWindowRect(hwnd, &r);
            HDC screen = GetDC(nullptr);
            BitBlt(to, 0, 0, 800, 600, screen, r.left + GetSystemMetrics(SM_CXFIXEDFRAME),
                   r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYFIXEDFRAME),
                   SRCCOPY);
            ReleaseDC(nullptr, screen);
            target->ReleaseDC(to);
            back->AddDirtyRect(0, 0, 800, 600);
        }
        // Comes after the copy, because Finish lets the display present again.
        Finish();
    }
    return 0;
}

LRESULT CMovieDxShow::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped()) return 0;
    switch (message) {
    case WM_LBUTTONUP:
        if (IsClickSkippable()) Skip();
        break;
    case WM_KEYUP:
        if (IsClickSkippable() && wParam == VK_RETURN) Skip();
        break;
    case WM_SYSCOLORCHANGE:
    case WM_DEVMODECHANGE:
    case WM_DISPLAYCHANGE:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTEISCHANGING:
    // The sample is made anew on the same surface after a display or palette change; if that
    // fails, the next UpdateFrame reports the end.
    case WM_PALETTECHANGED: m_stream.CreateSample(); break;
    default: break;
    }
    return 0;
}

void CMovieDxShow::Finish() {
    CGameApp* app = GameApp();
    // A second call finds the task gone from the list and does nothing.
    if (!app->GetTaskList()->Contains(this)) return;
    app->GetDraw()->SetSkipFlip(0);
    app->GetWindow()->SetIgnoredMessage(0);
    m_stream.Release();
    // The skip is not left for the next reader (the title looks at it).
    TakeSkip();
    CTransition::Finish();
}
