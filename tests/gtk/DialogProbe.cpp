// Runs one of the program's dialogs on the GTK backend, for the test under Xvfb: a main window,
// the dialog over it, worked by NUV_DIALOG_SCRIPT. Prints the dialog's result. "about" shows
// the About box as the game's version command does: its title, version line and icon 103.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CommCtrl.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

// Opens a plain owner window, shows over it either the dialog whose number is the first argument
// or the About box, and prints one line once that has closed. Proc serves whichever dialog number
// is given: it fills, colours and paints the controls it finds and passes over those the dialog
// lacks. The button that closes the dialog becomes the result main prints, next to g_painted, the
// count of picture paints.
LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

int g_painted = 0;

INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (HWND list = GetDlgItem(dialog, 1065)) {
            SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
            const char* names[] = {"NO", "Date", "Scenario"};
            const int widths[] = {50, 115, 210};
            for (int i = 0; i < 3; ++i) {
                LVCOLUMNA c{LVCF_TEXT | LVCF_WIDTH, 0, widths[i], const_cast<char*>(names[i]), 0, i};
                SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
            }
            for (int r = 0; r < 10; ++r) {
                std::string n = std::to_string(r + 1);
                LVITEMA item{};
                item.mask = LVIF_TEXT;
                item.iItem = r;
                item.pszText = n.data();
                SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
                // The row has to exist before its other cells can be set, so the insert comes
                // first and the same item is reused for column 2. Column 1 stays empty.
                item.iSubItem = 2;
                item.pszText = const_cast<char*>(r < 2 ? "Prologue" : "NO DATA");
                SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            }
        }
        return TRUE;
    case WM_NOTIFY: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (cd->nmcd.hdr.code != NM_CUSTOMDRAW) return FALSE;
        // A dialog procedure hands over its real answer to a notification through DWL_MSGRESULT;
        // TRUE only says it was handled. Without this request the list sends no per-row stage and
        // the colours below are not applied.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) SetWindowLongA(dialog, DWL_MSGRESULT, CDRF_NOTIFYITEMDRAW);
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            cd->clrTextBk = cd->nmcd.dwItemSpec == 0 ? RGB(0xDC, 0xDC, 0xB4) : RGB(255, 255, 255);
            // Inverting the background keeps the text readable: white gives black, and row 0's DC
            // DC B4 gives 23 23 4B.
            cd->clrText = cd->clrTextBk ^ 0xFFFFFF;
        }
        return TRUE;
    }
    case WM_PAINT:
        if (HWND frame = GetDlgItem(dialog, 1058)) {
            HDC dc = GetDC(frame);
            HBRUSH b = CreateSolidBrush(RGB(40, 60, 140));
            RECT r{0, 0, 128, 96};
            FillRect(dc, &r, b);
            DeleteObject(b);
            ReleaseDC(frame, dc);
            ++g_painted;
        }
        // No BeginPaint clears the update region here, so without this the dialog would be asked
        // to paint again and again.
        ValidateRect(dialog, nullptr);
        return TRUE;
    case WM_COMMAND:
        // Buttons 1061 and 1062 leave the dialog open; another one closes it with its own id, so a
        // click on 1080 prints "result 1080".
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != 1061 && LOWORD(wParam) != 1062) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        (void)lParam;
        return FALSE;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int id = argc > 1 ? std::atoi(argv[1]) : 119;
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "Probe", "probe", 0x00CA0000, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOW);
    HINSTANCE resources = nuv::ToInstance(&nuv::g_programResources);
    if (argc > 1 && std::string(argv[1]) == "about") {
        char title[256] = {};
        LoadStringA(resources, 1, title, sizeof title);
        ShellAboutA(owner, title, "Version 1.00", LoadIconA(resources, MAKEINTRESOURCEA(103)));
        std::printf("about closed\n");
        DestroyWindow(owner);
        return 0;
    }
    // Modal: this returns only after the dialog has ended, so g_painted is final when it is
    // printed.
    INT_PTR r = DialogBoxParamA(resources, MAKEINTRESOURCEA(static_cast<WORD>(id)), owner,
                                Proc, 0);
    std::printf("result %ld painted %d\n", static_cast<long>(r), g_painted);
    DestroyWindow(owner);
    return 0;
}
