// The MCI digital-video device over MoviePlayback, drawn into its window from the message pump.
#include "platform/Mci.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "platform/mm/MciDevices.h"
#include "platform/mm/MoviePlayback.h"

namespace nuv::mm {

namespace {

// One open movie with its drawing state. The DC and bitmap appear at the first Draw and live as
// long as the device.
struct Device {
    std::unique_ptr<MoviePlayback> movie;
    HWND window = nullptr;
    RECT destination{};  // left, top, width, height
    // Set by MCI_PLAY with MCI_NOTIFY and cleared by Notify, so one play command posts at most one
    // message.
    HWND notify = nullptr;
    bool playing = false;
    // MCI_PUT and MCI_WINDOW set -2 again so that the same picture is drawn anew in its changed
    // place.
    int64_t drawn = -2;  // the shown picture's time when it was drawn
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
    ~Device() {
        if (dc) {
            // The bitmap must leave the DC before it is deleted, as GDI does not delete a selected
            // bitmap.
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
    }
};

struct Devices {
    std::map<MCIDEVICEID, std::unique_ptr<Device>> open;
    MCIDEVICEID next = 1;
    int faults[4] = {0, 0, 0, 0};
    bool answerForNoDevice = false;
};

// The user-interface thread's, as every MCI command is.
Devices& D() {
    // Never deleted, so no device is torn down during static destruction at exit.
    static Devices* d = new Devices;
    return *d;
}

// Uses up one injected failure of this kind; with none left the command runs normally.
bool TakeFault(MciFaultKind kind) {
    int& left = D().faults[static_cast<int>(kind)];
    if (left <= 0) return false;
    --left;
    return true;
}

void Notify(Device& d, MCIDEVICEID id, WPARAM how) {
    if (d.notify) PostMessageA(d.notify, MM_MCINOTIFY, how, static_cast<LPARAM>(id));
    d.notify = nullptr;
}

// The shown picture into the window, stretched to the destination.
void Draw(Device& d) {
    MoviePlayback& m = *d.movie;
    if (!d.dc) {
        BITMAPINFO info{};
        // The negative height makes the rows run top down, in the order in which the movie's
        // pixels are copied below.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m.Width(), -m.Height(), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        d.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!d.bitmap) return;
        d.bits = static_cast<uint8_t*>(bits);
        d.dc = CreateCompatibleDC(nullptr);
        d.old = SelectObject(d.dc, d.bitmap);
    }
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (m.Width() * 3 + 3) & ~3;
    const uint8_t* from = m.Shown().data();
    for (int y = 0; y < m.Height(); ++y) {
        uint8_t* to = d.bits + static_cast<ptrdiff_t>(y) * stride;
        // The source has four bytes a pixel and the DIB three; the fourth is dropped.
        for (int x = 0; x < m.Width(); ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    HDC window = GetDC(d.window);
    if (!window) return;
    const RECT& r = d.destination;
    // `right` and `bottom` hold width and height here, so equality means that no scaling is
    // needed.
    if (r.right == m.Width() && r.bottom == m.Height()) {
        BitBlt(window, r.left, r.top, r.right, r.bottom, d.dc, 0, 0, SRCCOPY);
    } else {
        StretchBlt(window, r.left, r.top, r.right, r.bottom, d.dc, 0, 0, m.Width(), m.Height(), SRCCOPY);
    }
    ReleaseDC(d.window, window);
}

MCIERROR Open(MCI_OPEN_PARMSA* p, DWORD_PTR flags) {
    if (!p || !(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
    // Cleared before anything can fail, so a failed open leaves id 0, which is never handed out
    // because ids start at 1.
    p->wDeviceID = 0;
    if (TakeFault(MciFaultKind::Open)) return MCIERR_CANNOT_LOAD_DRIVER;
    const std::string host = nuv::HostPath(p->lpstrElementName);
    auto movie = MoviePlayback::Open(host, true);
    if (!movie) {
        // Opened only to tell a missing file from one that is there but does not play.
        std::FILE* f = nuv::OpenFile(p->lpstrElementName, "rb");
        if (!f) return MCIERR_FILE_NOT_FOUND;
        std::fclose(f);
        return MCIERR_INVALID_FILE;
    }
    if (TakeFault(MciFaultKind::NoDevice)) {
        D().answerForNoDevice = true;  // the device answered, but gave no id
        return 0;
    }
    auto d = std::make_unique<Device>();
    // The size is read before `movie` is moved from. Until MCI_PUT gives a rectangle, the movie
    // shows at its own size in the top left corner.
    d->destination = RECT{0, 0, movie->Width(), movie->Height()};
    d->movie = std::move(movie);
    p->wDeviceID = D().next++;
    D().open[p->wDeviceID] = std::move(d);
    return 0;
}

}  // namespace

void ShowMciMovies() {
    for (auto& [id, d] : D().open) {
        if (!d->playing || !d->window) continue;
        const bool going = d->movie->ShowDue();
        // The picture is handled before the end is, so a last picture still reaches the window
        // ahead of its notification.
        if (d->movie->ShownTime() != d->drawn && !d->movie->Shown().empty()) {
            Draw(*d);
            d->drawn = d->movie->ShownTime();
        }
        if (!going) {
            d->playing = false;
            d->movie->SetRunning(false);
            // The message is posted, not sent, so a handler that closes the device does not run
            // inside this loop over the map.
            Notify(*d, id, MCI_NOTIFY_SUCCESSFUL);
        }
    }
}

void InjectMciFault(MciFaultKind kind, int count) { D().faults[static_cast<int>(kind)] = count; }

void ResetMci() {
    // Devices go without a notification, and `next` keeps counting, so an old id does not come to
    // mean a new device.
    D().open.clear();
    std::fill(std::begin(D().faults), std::end(D().faults), 0);
    D().answerForNoDevice = false;
}

}  // namespace nuv::mm

using namespace nuv::mm;

MCIERROR mciSendCommandA(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR params) {
    if (message == MCI_OPEN) return Open(reinterpret_cast<MCI_OPEN_PARMSA*>(params), flags);
    // After the NoDevice fault the caller holds id 0. The first command with it reports success
    // without doing anything; later ones get the invalid id error.
    if (id == 0 && D().answerForNoDevice) {
        D().answerForNoDevice = false;
        return 0;
    }
    auto it = D().open.find(id);
    if (it == D().open.end()) return MCIERR_INVALID_DEVICE_ID;
    Device& d = *it->second;
    switch (message) {
    case MCI_SET: {
        auto* p = reinterpret_cast<MCI_SET_PARMS*>(params);
        if (!(flags & MCI_SET_TIME_FORMAT)) return 0;
        if (!p || p->dwTimeFormat != MCI_FORMAT_MILLISECONDS || TakeFault(MciFaultKind::TimeFormat)) return MCIERR_BAD_TIME_FORMAT;
        return 0;
    }
    case MCI_PUT: {
        auto* p = reinterpret_cast<MCI_DGV_PUT_PARMS*>(params);
        if (!p || !(flags & MCI_DGV_PUT_DESTINATION)) return MCIERR_MISSING_PARAMETER;
        // Without MCI_DGV_RECT the old rectangle stays and the command merely forces a redraw.
        if (flags & MCI_DGV_RECT) d.destination = p->rc;
        d.drawn = -2;
        return 0;
    }
    case MCI_WINDOW: {
        auto* p = reinterpret_cast<MCI_DGV_WINDOW_PARMSA*>(params);
        if (!p || !(flags & MCI_DGV_WINDOW_HWND)) return MCIERR_MISSING_PARAMETER;
        d.window = p->hWnd;
        d.drawn = -2;
        return 0;
    }
    case MCI_SEEK:
        if (!(flags & MCI_SEEK_TO_START)) {
            auto* p = reinterpret_cast<MCI_SEEK_PARMS*>(params);
            if (!p) return MCIERR_MISSING_PARAMETER;
            // Milliseconds become units of 100 ns: 1500 turns into 15000000.
            d.movie->Seek(static_cast<int64_t>(p->dwTo) * 10000);
        } else {
            d.movie->Seek(0);
        }
        Notify(d, id, MCI_NOTIFY_ABORTED);
        d.playing = false;
        return 0;
    case MCI_PLAY: {
        auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(params);
        if (TakeFault(MciFaultKind::Play)) return MCIERR_HARDWARE;
        // Must come before the new window is stored, or the new caller would be told that its own
        // play was superseded.
        Notify(d, id, MCI_NOTIFY_SUPERSEDED);
        if ((flags & MCI_NOTIFY) && p) d.notify = reinterpret_cast<HWND>(p->dwCallback);
        d.playing = true;
        d.movie->SetRunning(true);
        return 0;
    }
    case MCI_STOP:
        if (d.playing) Notify(d, id, MCI_NOTIFY_ABORTED);
        d.playing = false;
        d.movie->SetRunning(false);
        return 0;
    case MCI_CLOSE:
        // `d` refers into the map entry, so the notification has to be posted before the erase
        // destroys it.
        if (d.playing) Notify(d, id, MCI_NOTIFY_ABORTED);
        D().open.erase(it);
        return 0;
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
