// The colour chooser and the About box: modal over their owner, run by the backend.
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/WindowData.h"

using namespace nuv::core;

namespace {

// Disables the owner while a box of the system runs over it.
class ModalOwner {
public:
    // A handle that is no window is stored as null, so the box simply runs without an owner. The
    // disabled field is a count, which lets several boxes over the same owner nest.
    explicit ModalOwner(HWND owner) : m_owner(Find(owner) ? owner : nullptr) {
        if (WindowData* w = Find(m_owner)) {
            w->disabled++;
            if (GetCapture() == m_owner) ReleaseCapture();
        }
    }
    ~ModalOwner() {
        // The owner is looked up again because it may have been destroyed while the box was up.
        if (WindowData* w = Find(m_owner); w && w->disabled > 0) w->disabled--;
    }
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;
    WindowData* Window() const { return Find(m_owner); }

private:
    HWND m_owner;
};

}  // namespace

BOOL ChooseColorA(CHOOSECOLORA* choose) {
    if (!choose) return FALSE;
    COLORREF white[16];
    for (COLORREF& c : white) c = RGB(255, 255, 255);
    // Without a palette from the caller, sixteen white entries on the stack stand in for the
    // length of the call.
    COLORREF* custom = choose->lpCustColors ? choose->lpCustColors : white;
    COLORREF colour = (choose->Flags & CC_RGBINIT) ? choose->rgbResult & 0xFFFFFF : RGB(0, 0, 0);
    ModalOwner owner(choose->hwndOwner);
    // On cancel the caller's structure is left unchanged.
    if (!nuv::backend::Current().RunChooseColor(owner.Window(), &colour, custom)) return FALSE;
    choose->rgbResult = colour & 0xFFFFFF;
    return TRUE;
}

int ShellAboutA(HWND owner, const char* app, const char* other, HICON icon) {
    std::string title = app ? app : "";
    // Only the part before the first # is the title: "Game#Extra" becomes "Game".
    if (size_t hash = title.find('#'); hash != std::string::npos) title.resize(hash);
    ModalOwner modal(owner);
    nuv::backend::Current().RunAbout(modal.Window(), title, other ? other : "", icon);
    return TRUE;
}
