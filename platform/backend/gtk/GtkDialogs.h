// The GTK side of dialogs: widgets built from the platform's dialog model and kept in step with
// it, the modal loop, the colour chooser and the About box.
#pragma once

#include <gtk/gtk.h>
#include <string>

#include "platform/Gdi.h"
#include "platform/Win32.h"

namespace nuv::backend {

// From GtkBackend.cpp: the GTK window showing a top-level window or dialog (null when none), the
// activity watch every top-level GTK window takes part in, and an icon as a pixbuf.
GtkWindow* NativeWindowOf(HWND hwnd);
void WatchActivity(GtkWidget* window);
GdkPixbuf* IconPixbuf(HICON icon);

namespace gtk_dialogs {

void Changed(HWND hwnd);
void Gone(HWND hwnd);
void Present(HWND hwnd);
GtkWindow* WindowOf(HWND dialog);
void RunModal(HWND dialog);
bool ChooseColour(GtkWindow* parent, COLORREF* colour, COLORREF* custom);
void About(GtkWindow* parent, const std::string& title, const std::string& other, HICON icon);

}  // namespace gtk_dialogs
}  // namespace nuv::backend
