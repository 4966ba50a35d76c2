/*
 * Runs a whole application against the headless platform: AppInit in SetUp supplies the resources,
 * and Create builds the window and its engine receivers, calls Run, and returns with the window
 * destroyed. FrameApp plays the part of a game with a bounded frame loop. Checks that need a live
 * window therefore sit in onRun, which Run calls before its first frame, and leave their findings
 * in locals that are compared after Create. g_appSaw gathers the messages that reached the
 * application's EventProc.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/NUVApp.h"
#include "engine/window/Mouse.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

// The ids 1 and 2 are the last two arguments of AppInit in SetUp, the title first and the class
// name second.
const nuv::StringResource kStrings[] = {{1, "Velmora"}, {2, "NUV_ADV_SYSTEM_APP_QEV_CLASS"}};
const nuv::ResourceModule kModule = {kStrings, 2, nullptr, 0};

std::vector<UINT> g_appSaw;

// An application whose Run is the engine's frame contract, for a bounded number of frames.
class FrameApp : public CNUVApp {
public:
    LRESULT EventProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
        g_appSaw.push_back(m);
        return CNUVApp::EventProc(h, m, w, l);
    }
    int Run() override {
        if (onRun) onRun();
        while (frames < maxFrames) {
            // PumpMessage returns 0 at the quit message and 1 otherwise, even with an empty queue,
            // so frames keep running when no input arrives.
            if (!PumpMessage()) break;
            GetTaskList()->BeginFrame();
            GetTaskList()->Run(0);
            GetTaskList()->Run(1);
            GetTaskList()->EndFrame();
            // The sleep moves the headless clock by 1 ms a frame, which lets tests turn elapsed
            // time into a frame count.
            Sleep(1);
            ++frames;
        }
        return 0;
    }
    int frames = 0;
    int maxFrames = 1000;
    std::function<void()> onRun;
};

class NUVAppTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_appSaw.clear();
        AppInit(nuv::ToInstance(&kModule), nullptr, nullptr, 1, 103, 1, 2);
    }
};

TEST_F(NUVAppTest, InitLoadsTheTitleAndTheClassName) {
    EXPECT_STREQ(g_titleBuffer, "Velmora");
    EXPECT_STREQ(g_classNameBuffer, "NUV_ADV_SYSTEM_APP_QEV_CLASS");
}

TEST_F(NUVAppTest, CreateRegistersTheEngineReceiversAndShows800x600) {
    FrameApp app;
    std::vector<std::string> names;
    RECT client{};
    app.onRun = [&] {
        for (CEventReceiver* r : app.GetWindow()->GetReceiverList()->GetReceivers()) names.push_back(r->GetReceiverName());
        GetClientRect(app.GetWindow()->GetHandle(), &client);
    };
    app.maxFrames = 1;
    EXPECT_EQ(app.Create(800, 600, 0x800, 0), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"CNUVWindow", "CNUVApp", "CDirectDrawManager", "CDraw",
                                               "CDirectDrawSurface", "CSoundManager", "CMouse"}));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(g_pApp, &app);
    EXPECT_EQ(app.GetWindow()->GetHandle(), nullptr);  // destroyed when Run returned
}

TEST_F(NUVAppTest, MessagesOfTheWindowsCreationDoNotReachTheApplication) {
    FrameApp app;
    app.maxFrames = 1;
    app.Create(800, 600, 0x800, 0);
    // The application registers after the window is created, so messages sent within that call
    // pass it by.
    for (UINT m : {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE})
        EXPECT_EQ(std::count(g_appSaw.begin(), g_appSaw.end(), m), 0) << m;
    // Activation from the first show comes after it registered.
    EXPECT_EQ(std::count(g_appSaw.begin(), g_appSaw.end(), WM_ACTIVATEAPP), 1);
}

TEST_F(NUVAppTest, TheCloseBoxEndsTheProgramThroughDestroyAndQuit) {
    FrameApp app;
    app.onRun = [] { nuv::headless::Schedule(timeGetTime() + 100, {nuv::headless::Input::Close}); };
    app.Create(800, 600, 0x800, 0);
    // The first WM_PAINT presents at once, and that presentation paces one 33 ms frame.
    EXPECT_GE(app.frames, 100 - 34);
    // Close comes 100 ms in; 33 ms go to the paced presentation and 1 ms to each frame, so about
    // 67 frames fit. The bounds accept 66 to 76.
    EXPECT_LT(app.frames, 110 - 33);
    EXPECT_EQ(std::count(g_appSaw.begin(), g_appSaw.end(), WM_DESTROY), 1);
}

TEST_F(NUVAppTest, TheIgnoredMessageIsAnsweredWithZeroAndReachesNoReceiver) {
    FrameApp app;
    const UINT ignored = WM_USER + 5, other = WM_USER + 6;
    LRESULT ignoredResult = 1;
    app.onRun = [&] {
        HWND hwnd = app.GetWindow()->GetHandle();
        app.GetWindow()->SetIgnoredMessage(ignored);
        ignoredResult = SendMessageA(hwnd, ignored, 0, 0);
        SendMessageA(hwnd, other, 0, 0);
        // 0 ignores nothing.
        app.GetWindow()->SetIgnoredMessage(0);
        SendMessageA(hwnd, ignored, 0, 0);
    };
    app.maxFrames = 1;
    app.Create(800, 600, 0x800, 0);
    EXPECT_EQ(ignoredResult, 0);
    EXPECT_EQ(std::count(g_appSaw.begin(), g_appSaw.end(), ignored), 1) << "only once nothing was ignored";
    EXPECT_EQ(std::count(g_appSaw.begin(), g_appSaw.end(), other), 1);
}

TEST_F(NUVAppTest, PumpMessageHandlesOneMessageAndStopsAtQuitWithoutDispatchingIt) {
    FrameApp app;
    // Without frames, Run does no pumping of its own, and the results below come from the calls in
    // onRun alone.
    app.maxFrames = 0;
    std::vector<int> results;
    size_t userSeen = 0;
    app.onRun = [&] {
        // Messages left over from creating and showing the window are drained first, or
        // PumpMessage would handle those instead.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        HWND h = app.GetWindow()->GetHandle();
        results.push_back(PumpMessage());  // nothing waiting
        PostMessageA(h, WM_USER, 0, 0);
        PostMessageA(h, WM_USER, 0, 0);
        g_appSaw.clear();
        results.push_back(PumpMessage());
        userSeen = g_appSaw.size();
        // One WM_USER is still queued. The quit message is delivered after posted ones, so the
        // next call returns 1 for WM_USER, the second returns 0, and the third finds an empty
        // queue and returns 1.
        PostQuitMessage(0);
        results.push_back(PumpMessage());
        results.push_back(PumpMessage());
        results.push_back(PumpMessage());
    };
    app.Create(800, 600, 0x800, 0);
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(userSeen, 1u);
}

TEST_F(NUVAppTest, MouseKeepsTheUnsignedPositionAndCapturesWhileAButtonIsHeld) {
    FrameApp app;
    app.maxFrames = 3;
    HWND captured = nullptr, afterRelease = reinterpret_cast<HWND>(1);
    uint32_t x = 0, y = 0;
    app.onRun = [&] {
        using nuv::headless::Input;
        nuv::headless::Inject({Input::LeftDown, 5, 5});
        nuv::headless::Inject({Input::Move, 5, 5});
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        captured = GetCapture();
        // The coordinates travel as 16-bit halves of the LPARAM and are read back unsigned, so -1
        // becomes 65535 and -2 becomes 65534. Capture is what brings moves outside the client area
        // to the window.
        nuv::headless::Inject({Input::Move, -1, -2});
        nuv::headless::Inject({Input::LeftUp, -1, -2});
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        CMouse::GetPosition(&x, &y);
        afterRelease = GetCapture();
    };
    app.Create(800, 600, 0x800, 0);
    EXPECT_NE(captured, nullptr);
    EXPECT_EQ(x, 65535u);
    EXPECT_EQ(y, 65534u);
    EXPECT_EQ(afterRelease, nullptr);
}

class AppDirectoryTest : public NUVAppTest {
protected:
    void SetUp() override {
        NUVAppTest::SetUp();
        char buf[4096];
        // The working directory belongs to the whole process, so it is saved here and restored in
        // TearDown.
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        m_saved = buf;
    }
    void TearDown() override { ASSERT_EQ(chdir(m_saved.c_str()), 0); }
    std::string DirectoryAt(const std::filesystem::path& p) {
        // AppInit has already run in SetUp, so the directory must be picked up after this change.
        EXPECT_EQ(chdir(p.c_str()), 0);
        FrameApp app;
        app.maxFrames = 0;
        app.Create(800, 600, 0x800, 0);
        return GetAppDirectory();
    }

private:
    std::string m_saved;
};

TEST_F(AppDirectoryTest, EndsWithExactlyOneBackslash) {
    EXPECT_EQ(DirectoryAt("/"), "C:\\");
    auto tmp = std::filesystem::temp_directory_path() / ("nuvdir" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    std::string d = DirectoryAt(tmp);
    EXPECT_EQ(d.back(), '\\');
    EXPECT_NE(d[d.size() - 2], '\\');
    std::filesystem::remove_all(tmp);
}

TEST_F(AppDirectoryTest, ATrailByteBackslashIsNotASeparator) {
    // "ソ" ends in the byte 0x5C in Shift-JIS.
    auto tmp = std::filesystem::temp_directory_path() / ("nuvsjis" + std::to_string(getpid())) /
               reinterpret_cast<const char*>(u8"ソ");
    std::filesystem::create_directories(tmp);
    std::string d = DirectoryAt(tmp);
    ASSERT_GE(d.size(), 3u);
    // The last character of the path is the pair 83 5C. A test of the final byte alone would take
    // 5C for a separator and add none.
    EXPECT_EQ(d.substr(d.size() - 3), "\x83\x5C\\");
    std::filesystem::remove_all(tmp.parent_path());
}

TEST_F(AppDirectoryTest, ADirectoryLongerThanTheOldBufferIsKeptWhole) {
    auto tmp = std::filesystem::temp_directory_path() / ("nuvlong" + std::to_string(getpid()));
    // Many short components are used since file systems limit the length of a single name.
    auto deep = tmp;
    while (deep.string().size() < 300) deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    std::string d = DirectoryAt(deep);
    EXPECT_EQ(d.size(), deep.string().size() + 3);  // "C:" and the backslash
    std::filesystem::remove_all(tmp);
}

}  // namespace
