// Message boxes: modal over their owner.
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/WindowData.h"

using namespace nuv::core;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    WindowData* w = owner ? Find(owner) : nullptr;
    if (owner && !w) owner = nullptr;
    if (w) {
        // A count and not a flag, so nested boxes over one owner keep it disabled until the last
        // closes. PostInput drops input meanwhile.
        w->disabled++;
        if (GetCapture() == owner) ReleaseCapture();
    }
    int answer = nuv::backend::Current().RunMessageBox(w, text ? text : "", caption ? caption : "Error", type);
    // Looked up again, since the owner may be destroyed while the box runs.
    if (owner && (w = Find(owner)) != nullptr && w->disabled > 0) w->disabled--;
    return answer;
}
