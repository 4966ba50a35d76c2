// The engine's application object: owns the task list and the main window, creates the window,
// registers the engine receivers and runs the program inside its virtual Run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Draw.h"
#include "engine/task/TaskList.h"
#include "engine/window/EventReceiver.h"
#include "engine/window/NUVWindow.h"
#include "platform/Win32.h"
#include "sound/manager/SoundManager.h"

class CMouse;

class CNUVApp : public CEventReceiver {
public:
    CNUVApp();
    ~CNUVApp() override;
    CNUVApp(const CNUVApp&) = delete;
    CNUVApp& operator=(const CNUVApp&) = delete;

    // Posts the quit message on WM_DESTROY; never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // A plain message loop until WM_QUIT.
    virtual int Run();
    // Builds the window and the engine receivers, runs Run, destroys the window. Always 0.
    virtual int Create(uint32_t width, uint32_t height, uint32_t caps, uint32_t useDIB);

    const char* GetTitleString() const;
    const char* GetClassNameString() const;
    CDraw* GetDraw() { return &m_draw; }
    CTaskList* GetTaskList() { return &m_tasks; }
    CSoundManager* GetSoundManager() { return &m_sound; }
    CNUVWindow* GetWindow() { return &m_window; }
    int GetSize(uint32_t* width, uint32_t* height) const;

private:
    CDraw m_draw;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    CTaskList m_tasks;
    CSoundManager m_sound;
    CNUVWindow m_window;
};

// Module globals, set once.
extern CNUVApp* g_pApp;
extern HINSTANCE g_hInstance;
extern HINSTANCE g_hPrevInstance;
extern char* g_lpCmdLine;
extern int g_nCmdShow;
extern HICON g_hAppIcon;
extern HCURSOR g_hClassCursor;
extern char g_titleBuffer[256];
extern char g_classNameBuffer[256];
// The current directory at Create, always ending with a backslash.
extern std::string g_appDirectory;

// Stores the entry arguments and loads the icon and the two strings (title, class name).
void AppInit(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand, WORD iconId,
             UINT titleId, UINT classId);
// Handles at most one window message without waiting; 0 when it is WM_QUIT (not dispatched).
int PumpMessage();
const std::string& GetAppDirectory();
// The main window, the owner of the game's message boxes; null before the application has one.
HWND GetMainWindow();
CMouse* GetMouse();
