// The message queue with the Windows retrieval order: sent messages are delivered first and not
// returned, then posted and input messages in order, then WM_QUIT, then WM_PAINT.
#include <deque>
#include <mutex>

#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"
#include "platform/mm/MciDevices.h"

namespace nuv::core {
namespace {

// The lock guards the posted messages and the quit fields.
struct Queue {
    std::mutex lock;  // posted messages may come from other threads
    std::deque<MSG> posted;
    // Kept as a flag outside the deque so that WM_QUIT can wait until no matching posted message
    // is left.
    bool quitPending = false;
    int quitCode = 0;
    std::deque<MSG> sentLater;  // user-interface thread only
};

Queue& Q() {
    static Queue q;
    return q;
}

// A null window matches every message, and 0, 0 means no message filter. Otherwise both ends of
// the range are included.
bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    return m;
}

void DeliverSentLater() {
    // Handlers may send more; take one at a time.
    while (!Q().sentLater.empty()) {
        MSG m = Q().sentLater.front();
        // Removed before it is sent: a handler that pumps messages itself would otherwise deliver
        // the same one again.
        Q().sentLater.pop_front();
        Send(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

// Takes the next posted or input message; WM_QUIT only when `allowQuit`.
bool Take(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool allowQuit) {
    {
        // The inner block releases the lock before the search for a window to paint. The first
        // match in order wins, so a filter can take a message from behind others.
        std::lock_guard<std::mutex> g(Q().lock);
        for (auto it = Q().posted.begin(); it != Q().posted.end(); ++it) {
            if (!Matches(*it, hwnd, first, last)) continue;
            *out = *it;
            if (remove) Q().posted.erase(it);
            return true;
        }
        // Waits for a call without a window filter. Without `remove` the flag stays, and the next
        // call reports WM_QUIT again.
        if (allowQuit && Q().quitPending && !hwnd) {
            *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(Q().quitCode), 0);
            if (remove) Q().quitPending = false;
            return true;
        }
    }
    // WM_PAINT is not stored but made up from the windows' state, so `remove` has no effect on it:
    // it returns until the window no longer needs painting.
    if (first == 0 && last == 0 ? true : (WM_PAINT >= first && WM_PAINT <= last)) {
        if (HWND p = FirstWindowNeedingPaint(hwnd)) {
            *out = Make(p, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

}  // namespace

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* w = Find(hwnd);
    if (!w || w->destroying || w->disabled > 0) return;
    std::lock_guard<std::mutex> g(Q().lock);
    // An older move of the same window gives way to the new one at the back, which keeps moves
    // from piling up. Move to 10, button down, move to 12 leaves button down, move to 12.
    if (message == WM_MOUSEMOVE) {
        for (auto it = Q().posted.begin(); it != Q().posted.end(); ++it) {
            if (it->message == WM_MOUSEMOVE && it->hwnd == hwnd) {
                Q().posted.erase(it);
                break;
            }
        }
    }
    Q().posted.push_back(Make(hwnd, message, wParam, lParam));
}

void SendLater(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Q().sentLater.push_back(Make(hwnd, message, wParam, lParam));
}

// Covers both queues, so no message waiting in either reaches the window's handler later.
void DropMessagesOf(HWND hwnd) {
    std::lock_guard<std::mutex> g(Q().lock);
    std::erase_if(Q().posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(Q().sentLater, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void ResetQueue() {
    std::lock_guard<std::mutex> g(Q().lock);
    Q().posted.clear();
    Q().sentLater.clear();
    Q().quitPending = false;
    Q().quitCode = 0;
}

// Runs one turn of a modal loop. WM_QUIT is not taken, so it stays pending for the main loop to
// see once the modal part is over.
void PumpModal() {
    nuv::mm::ShowMciMovies();
    DeliverSentLater();
    MSG m;
    while (Take(&m, nullptr, 0, 0, true, false)) {
        if (m.message == WM_PAINT) {
            // Painted once per turn of the modal loop; an unvalidated window must not spin it.
            Send(m.hwnd, WM_PAINT, 0, 0);
            ValidateRect(m.hwnd, nullptr);
            break;
        }
        DispatchMessageA(&m);
        // Keeps the retrieval order: whatever the handler queued with SendLater goes out before
        // the next posted message.
        DeliverSentLater();
    }
}

}  // namespace nuv::core

using namespace nuv::core;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and queues a message that belongs to no window; DispatchMessageA
    // ignores those.
    if (hwnd && !Find(hwnd)) return FALSE;
    std::lock_guard<std::mutex> g(Q().lock);
    Q().posted.push_back(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> g(Q().lock);
    Q().quitPending = true;
    Q().quitCode = exitCode;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    nuv::backend::Backend& b = nuv::backend::Current();
    // Polled first, so input the backend posts now can already be returned by this call.
    b.Poll();
    nuv::mm::ShowMciMovies();
    DeliverSentLater();
    MSG m;
    // Taken into a local because `msg` may be null; the message is then still removed if asked.
    bool found = Take(&m, hwnd, first, last, (remove & PM_REMOVE) != 0, true);
    b.OnPeek(found);
    if (!found) return FALSE;
    if (msg) *msg = m;
    return TRUE;
}

// Blocks by waiting for the backend between peeks. FALSE means WM_QUIT, and `msg` is filled in
// that case too.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
    MSG m;
    while (!PeekMessageA(&m, hwnd, first, last, PM_REMOVE)) nuv::backend::Current().WaitForEvent();
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    WPARAM vk = msg->wParam;
    int ch = 0;
    // Virtual key codes of letters are the capitals, so 'A' (0x41) becomes 'a' (0x61). Digits and
    // the listed control keys have codes equal to their characters. Other keys produce no
    // character message.
    if (vk >= 'A' && vk <= 'Z')
        ch = static_cast<int>(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9')
        ch = static_cast<int>(vk);
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
        ch = static_cast<int>(vk);
    if (!ch) return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::lock_guard<std::mutex> g(Q().lock);
    // Straight after the key, as Windows places it.
    Q().posted.push_front(Make(msg->hwnd, charMessage, static_cast<WPARAM>(ch), msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
