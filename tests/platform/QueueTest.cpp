/*
 * Checks the order and content of window messages: which ones the window procedure is sent, which
 * ones PeekMessageA and GetMessageA return, and when each comes. Tests create work with
 * PostMessageA, with nuv::headless::Inject and Schedule, or with window calls, then take messages
 * and compare. RecordingProc logs in g_seen whatever reaches the procedure, so a message that is
 * sent but not queued shows up there and not in the peeked results. g_seen and g_override are
 * globals shared by the tests; the fixture's SetUp resets them and leaves a shown, painted window
 * and an empty log.
 */
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

using nuv::headless::Event;
using nuv::headless::Input;

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;
// Null leaves the answer to DefWindowProcA. It is a plain function pointer, so a lambda put here
// can capture nothing.
LRESULT (*g_override)(HWND, UINT, WPARAM, LPARAM) = nullptr;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the message is answered, so messages sent while handling it follow it in
    // g_seen, and an overridden answer is logged too.
    g_seen.push_back({hwnd, message, wParam, lParam});
    if (g_override) return g_override(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class QueueTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_seen.clear();
        // An override left by the test before would otherwise answer this window's creation
        // messages.
        g_override = nullptr;
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TestClass";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // With this style the frame takes 3 pixels at each side and at the bottom, and 21 at the
        // top, so 806x624 leaves a client area of 800x600.
        hwnd = CreateWindowExA(0, "TestClass", "t", 0x00CA0000, 0, 0, 806, 624, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        DrainPaint();
        // Creating, showing and painting the window has filled the log; the tests count only what
        // follows.
        g_seen.clear();
    }
    // Handles the first paint of a new window.
    void DrainPaint() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    // Takes and dispatches until the queue is empty and returns the messages in the order they
    // were taken. WM_QUIT ends the loop undispatched. Messages sent during a dispatch are found in
    // g_seen, not in the result.
    std::vector<UINT> Taken() {
        std::vector<UINT> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(m.message);
            if (m.message == WM_QUIT) break;
            DispatchMessageA(&m);
        }
        return out;
    }
    HWND hwnd = nullptr;
};

TEST_F(QueueTest, CreationSendsMinMaxThenNcCreateThenCreateWithTheParameter) {
    g_seen.clear();
    int marker = 0;
    // The class was registered as "TestClass": its name is matched without regard to case.
    HWND h = CreateWindowExA(0, "testclass", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, &marker);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].message, WM_GETMINMAXINFO);
    EXPECT_EQ(g_seen[1].message, WM_NCCREATE);
    EXPECT_EQ(g_seen[2].message, WM_CREATE);
    // Starts at 1 because WM_GETMINMAXINFO carries a MINMAXINFO in lParam, not a CREATESTRUCTA.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<CREATESTRUCTA*>(g_seen[i].lParam)->lpCreateParams, &marker);
}

TEST_F(QueueTest, NcCreateAnsweredZeroFailsTheCreation) {
    // Only WM_NCCREATE is refused; the other creation messages keep their default answers, so the
    // null handle can come from nothing else.
    g_override = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_NCCREATE ? 0 : DefWindowProcA(h, m, w, l);
    };
    EXPECT_EQ(CreateWindowExA(0, "TestClass", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The second move replaces the first instead of queuing behind it: after WM_USER comes one move,
// at 30, 40, and then nothing.
TEST_F(QueueTest, OnlyTheLatestMouseMoveIsPending) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    nuv::headless::Inject({Input::Move, 10, 20});
    nuv::headless::Inject({Input::Move, 30, 40});
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(LOWORD(m.lParam), 30);
    EXPECT_EQ(HIWORD(m.lParam), 40);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PaintComesOnlyWhenTheQueueIsOtherwiseEmpty) {
    // Invalidated before the other two are posted, yet WM_PAINT is taken last, even after WM_QUIT.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    // The default procedure validates; nothing follows.
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, ActivationIsSentInsidePeekAndNotReturned) {
    nuv::headless::Inject({Input::Deactivate});
    nuv::headless::Inject({Input::Deactivate});  // no change, nothing sent
    MSG m;
    // Nothing is returned, but this call is what delivers the activation: g_seen is empty until
    // the peek handles the injected input.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, WM_ACTIVATEAPP);
    // wParam 0 says the program is losing activation; FirstShowActivatesTheProgram sees 1 for
    // gaining it.
    EXPECT_EQ(g_seen[0].wParam, 0u);
    EXPECT_EQ(g_seen[1].message, WM_ACTIVATE);
}

TEST_F(QueueTest, FirstShowActivatesTheProgram) {
    // The fixture has already shown a window, so the base setup runs again before the first show
    // under test.
    HeadlessTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Other";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "Other", "t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_seen.clear();
    ShowWindow(h, SW_SHOW);
    // Only the first two messages are fixed here; others may follow them in the show.
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(g_seen[0].wParam, 1u);
    EXPECT_EQ(g_seen[1].message, WM_ACTIVATE);
}

TEST_F(QueueTest, CloseBoxBecomesSysCommandThenCloseThenDestroy) {
    nuv::headless::Inject({Input::Close});
    std::vector<UINT> taken = Taken();
    // Only WM_SYSCOMMAND passes through the queue. WM_CLOSE and the two destroy messages are sent
    // from inside its dispatch by the default procedure, so only g_seen holds them.
    ASSERT_EQ(taken, std::vector<UINT>{WM_SYSCOMMAND});
    std::vector<UINT> seen;
    for (const Seen& s : g_seen) seen.push_back(s.message);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
}

// The WM_USER posted before the destruction must not come out afterwards, since its window is
// gone. The log is cleared between the two calls to show that the second sends nothing.
TEST_F(QueueTest, DestroyIsIdempotentAndDropsTheWindowsMessages) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    EXPECT_TRUE(DestroyWindow(hwnd));
    g_seen.clear();
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_TRUE(g_seen.empty());
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Calls on the dead handle fail harmlessly.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_EQ(GetPropA(hwnd, "x"), nullptr);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
}

TEST_F(QueueTest, WmQuitComesAfterPostedMessagesAndGetMessageReturnsFalse) {
    // Quitting is asked for first but delivered last: the message posted after it is still taken
    // before WM_QUIT. The exit code 7 travels in wParam.
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(QueueTest, MouseOutsideTheClientAreaReachesOnlyTheCaptureWindow) {
    nuv::headless::Inject({Input::Move, -1, -1});
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    SetCapture(hwnd);
    nuv::headless::Inject({Input::Move, -1, -1});
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Coordinates are packed as 16-bit words, so -1 reads as 65535 until it is cast to a signed
    // short.
    EXPECT_EQ(LOWORD(m.lParam), 65535);
    EXPECT_EQ(HIWORD(m.lParam), 65535);
}

// wParam holds the buttons as they are after the event: the press already includes MK_LBUTTON and
// the release no longer does.
TEST_F(QueueTest, ButtonsSetTheMouseFlags) {
    nuv::headless::Inject({Input::LeftDown, 5, 5});
    nuv::headless::Inject({Input::Move, 6, 6});
    nuv::headless::Inject({Input::LeftUp, 6, 6});
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.wParam, MK_LBUTTON);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(m.wParam, MK_LBUTTON);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(QueueTest, WheelCarriesTheDeltaAndScreenCoordinates) {
    nuv::headless::Inject({Input::Wheel, 10, 20, -2});
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEWHEEL);
    // Two notches back at 120 each give -240. HIWORD is unsigned, so the sign returns only with
    // the cast to short.
    EXPECT_EQ(static_cast<short>(HIWORD(m.wParam)), -240);
    // Injected positions are client coordinates, but the wheel message carries screen coordinates,
    // hence the conversion before comparing.
    POINT p{10, 20};
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(LOWORD(m.lParam), p.x);
    EXPECT_EQ(HIWORD(m.lParam), p.y);
}

// The trailing true in an event means Alt is held, which turns the key messages into their WM_SYS
// forms. The two plain downs without an up between them stand for auto-repeat, and both arrive.
TEST_F(QueueTest, AltGivesSystemKeysAndAutoRepeatRepeatsDownsOnly) {
    struct Row {
        Event e;
        UINT message;
    } rows[] = {
        {{Input::KeyDown, 0, 0, static_cast<int>(VK_RETURN), true}, WM_SYSKEYDOWN},
        {{Input::KeyUp, 0, 0, static_cast<int>(VK_RETURN), true}, WM_SYSKEYUP},
        {{Input::KeyDown, 0, 0, static_cast<int>(VK_RETURN)}, WM_KEYDOWN},
        {{Input::KeyDown, 0, 0, static_cast<int>(VK_RETURN)}, WM_KEYDOWN},
        {{Input::KeyUp, 0, 0, static_cast<int>(VK_RETURN)}, WM_KEYUP},
    };
    for (const Row& r : rows) {
        nuv::headless::Inject(r.e);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, r.message);
        EXPECT_EQ(m.wParam, VK_RETURN);
    }
}

TEST_F(QueueTest, ScheduledInputArrivesWhenTheClockReachesIt) {
    DWORD now = timeGetTime();
    nuv::headless::Schedule(now + 50, {Input::Move, 1, 1});
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Sleep moves the virtual clock. At 49 ms the input is still held back; one more makes 50, and
    // the time itself counts as reached.
    Sleep(49);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    Sleep(1);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, MessageBoxDisablesItsOwnerAndDispatchesTheQueue) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    // The answer is queued beforehand because MessageBoxA returns only once it has one.
    nuv::headless::QueueAnswer(IDCANCEL);
    g_override = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER) {
            // Input to the owner is dropped while the box runs.
            nuv::headless::Inject({Input::LeftDown, 1, 1});
        }
        return DefWindowProcA(h, m, w, l);
    };
    EXPECT_EQ(MessageBoxA(hwnd, "q", "c", MB_OKCANCEL), IDCANCEL);
    // One entry proves two things: the box dispatched the waiting WM_USER, and the click injected
    // during that dispatch never reached the procedure.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_USER);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// Without a scripted answer the default button decides, the second one under MB_DEFBUTTON2. A
// scripted answer counts only if the box has that button: IDCANCEL on an MB_OK box still gives
// IDOK.
TEST_F(QueueTest, MessageBoxAnswersAndRecords) {
    struct Row {
        UINT type;
        int scripted;  // 0: none
        int answer;
    } rows[] = {
        {MB_OK, 0, IDOK},
        {MB_OKCANCEL, 0, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, 0, IDCANCEL},
        {MB_YESNO, 0, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_OK, IDCANCEL, IDOK},  // not one of its buttons
    };
    for (const Row& r : rows) {
        if (r.scripted) nuv::headless::QueueAnswer(r.scripted);
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", r.type), r.answer) << r.type;
    }
    const auto& boxes = nuv::headless::MessageBoxes();
    // The log keeps one entry per call in call order, so boxes[2] belongs to the third row.
    ASSERT_EQ(boxes.size(), std::size(rows));
    EXPECT_EQ(boxes[0].text, "text");
    EXPECT_EQ(boxes[0].caption, "caption");
    EXPECT_EQ(boxes[2].type, MB_OKCANCEL | MB_DEFBUTTON2);
}

TEST_F(QueueTest, TranslateMessagePostsTheCharacterNext) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    // Built by hand and never queued. Without Shift the key 'A' gives the character 'a', and it
    // overtakes the WM_USER posted earlier.
    MSG key{hwnd, WM_KEYDOWN, 'A', 1, 0, {}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
}

}  // namespace
