/*
 * Carries one session of the program from start to end and holds its process-wide state. Create
 * publishes the object in g_pApp, adds the receivers to the window's list and stays inside Run
 * until WM_QUIT. A destroyed window leads there, because EventProc answers WM_DESTROY with the
 * quit message. The title and class name getters return empty strings until AppInit has filled
 * their buffers.
 */
#include "engine/app/NUVApp.h"

#include <string>

#include "engine/image/DIB.h"
#include "engine/log/ErrorLog.h"
#include "engine/math/EffectTable.h"
#include "engine/window/Mouse.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/Window.h"

CNUVApp* g_pApp = nullptr;
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hPrevInstance = nullptr;
char* g_lpCmdLine = nullptr;
int g_nCmdShow = 0;
HICON g_hAppIcon = nullptr;
HCURSOR g_hClassCursor = nullptr;
char g_titleBuffer[256];
char g_classNameBuffer[256];
std::string g_appDirectory;

void AppInit(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand, WORD iconId,
             UINT titleId, UINT classId) {
    g_hInstance = instance;
    g_hPrevInstance = previous;
    g_lpCmdLine = commandLine;
    g_nCmdShow = showCommand;
    g_hAppIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
    LoadStringA(instance, titleId, g_titleBuffer, sizeof g_titleBuffer);
    LoadStringA(instance, classId, g_classNameBuffer, sizeof g_classNameBuffer);
}

// An empty queue also gives 1, so the result means "carry on" and not "a message was handled". The
// peek leaves the message queued, and GetMessageA then takes it without blocking.
int PumpMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return 1;
    if (!GetMessageA(&msg, nullptr, 0, 0)) return 0;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return 1;
}

const std::string& GetAppDirectory() { return g_appDirectory; }

HWND GetMainWindow() { return g_pApp ? g_pApp->GetWindow()->GetHandle() : nullptr; }

CMouse* GetMouse() { return &g_mouse; }

namespace {
// The current directory ending with a backslash; a trail byte 0x5C is not one.
std::string CurrentDirectoryWithSeparator() {
    std::string dir;
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed > 0) {
        // The first call counts the terminating null and the second does not: for C:\GAME they
        // give 8 and 7, so the second resize trims the null. If the directory grew longer between
        // the calls, n is not below needed and the text is emptied, leaving a lone backslash.
        dir.resize(needed);
        DWORD n = GetCurrentDirectoryA(needed, dir.data());
        dir.resize(n < needed ? n : 0);
    }
    if (!nuv::EndsWithSingleByte(dir, '\\')) dir += '\\';
    return dir;
}
}  // namespace

CNUVApp::CNUVApp() {
    SetReceiverName("CNUVApp");
    {
        // Its constructor runs the processor test that selects the MMX paths before any drawing.
        CDIB probe;
        CDIB::InitBlendTables();
    }
}

CNUVApp::~CNUVApp() {
    // Cleared only when it still points here, so another object that has taken the global over
    // keeps it.
    if (g_pApp == this) g_pApp = nullptr;
}

LRESULT CNUVApp::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return 0;
}

// Only WM_QUIT makes GetMessageA return 0 and ends the loop; an empty queue is simply polled
// again.
int CNUVApp::Run() {
    MSG msg;
    for (;;) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) continue;
        if (!GetMessageA(&msg, nullptr, 0, 0)) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

int CNUVApp::Create(uint32_t width, uint32_t height, uint32_t caps, uint32_t useDIB) {
    g_appDirectory = CurrentDirectoryWithSeparator();
    g_effectTable.Init(static_cast<int>(width), static_cast<int>(height));
    m_width = width;
    m_height = height;

    g_errorLog.Print("CreateWindow");
    if (!m_window.Create()) {
        MessageBoxA(nullptr, "Create Window error.", "err", MB_OK);
        return 0;
    }
    g_errorLog.Print("CreateWindow done");
    // Set only once the window exists; from here GetMainWindow can reach its handle.
    g_pApp = this;
    m_window.GetReceiverList()->Add(this, kKindEngine);

    g_errorLog.Print("CDraw Initializing");
    if (!m_draw.Init(m_window.GetHandle(), static_cast<int>(width), static_cast<int>(height), 0, caps, useDIB))
        return 0;
    g_errorLog.Print("CDraw Initalized");
    m_window.GetReceiverList()->Add(m_draw.GetSecondarySurface(), kKindEngine);

    // A machine without sound runs silently: every later sound call refuses politely.
    m_sound.Init(m_window.GetHandle());
    m_window.GetReceiverList()->Add(&m_sound, kKindEngine);

    g_mouse.Register();

    // Sized, then centred, then shown, so the window first appears in its final place.
    m_window.SetClientSize(static_cast<int>(width), static_cast<int>(height));
    m_window.CenterOnScreen();
    m_window.Show(SW_SHOW);

    Run();

    m_window.Destroy();
    return 0;
}

const char* CNUVApp::GetTitleString() const { return g_titleBuffer; }

const char* CNUVApp::GetClassNameString() const { return g_classNameBuffer; }

// Either pointer may be null when the caller wants just one dimension.
int CNUVApp::GetSize(uint32_t* width, uint32_t* height) const {
    if (width) *width = m_width;
    if (height) *height = m_height;
    return 0;
}
