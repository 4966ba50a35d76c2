// The GTK 3 backend: a real top-level window whose drawing area is the client area.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Display.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/backend/gtk/GtkDialogs.h"
#include "platform/backend/gtk/GtkLoop.h"
#include "platform/backend/gtk/GtkPainter.h"
#include "platform/core/MenuData.h"
#include "platform/core/WindowData.h"

namespace nuv::backend {
namespace {

// GTK takes UTF-8; the -fexec-charset switch leaves u8 literals alone.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// One command item of the menu bar, kept in Native::menuItems under its command id. The widget
// belongs to the bar, so the map has to be cleared whenever the bar is destroyed.
struct MenuWidget {
    GtkWidget* widget;
    gulong handler;  // blocked while code sets the check mark
};

// The GTK side of one window, created in WindowCreated, reached through WindowData::native and
// deleted in WindowDestroyed. The widget pointers are borrowed: destroying the top-level window
// destroys the widgets inside it.
struct Native {
    GtkWidget* window = nullptr;
    GtkWidget* box = nullptr;
    GtkWidget* area = nullptr;
    GtkWidget* menuBar = nullptr;
    std::string menuShape;  // what the bar was built from; rebuilt when it changes
    std::map<UINT, MenuWidget> menuItems;
    double scrollY = 0;  // smooth scrolling, summed to whole notches
    bool fullScreen = false;
    GtkPainter painter;
};

// Null when the window has no native side of this kind; WindowPresent and NativeWindowOf then hand
// the window to gtk_dialogs.
Native* NativeOf(core::WindowData& w) { return static_cast<Native*>(w.native); }

// Signal handlers carry the window handle as their data, not a WindowData pointer, so a late
// signal finds nothing instead of reading freed memory.
HWND HandleFrom(gpointer data) { return static_cast<HWND>(data); }

// Gives 0 for a key without a mapping. Shifted and unshifted symbols share one code, so a key
// pressed as ";" and released as ":" still reports the same key; likewise GDK_KEY_c and GDK_KEY_C
// both give 'C'.
WPARAM VirtualKey(guint keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return VK_NUMPAD0 + (keyval - GDK_KEY_KP_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return VK_F1 + (keyval - GDK_KEY_F1);
    switch (keyval) {
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_space: case GDK_KEY_KP_Space: return VK_SPACE;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L: case GDK_KEY_Control_R: return VK_CONTROL;
    case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: case GDK_KEY_Meta_L: case GDK_KEY_Meta_R: return VK_MENU;
    case GDK_KEY_Pause: return VK_PAUSE;
    case GDK_KEY_Caps_Lock: return VK_CAPITAL;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return VK_NEXT;
    case GDK_KEY_End: case GDK_KEY_KP_End: return VK_END;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return VK_HOME;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return VK_LEFT;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return VK_UP;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return VK_RIGHT;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return VK_DOWN;
    case GDK_KEY_Print: return VK_SNAPSHOT;
    case GDK_KEY_Insert: case GDK_KEY_KP_Insert: return VK_INSERT;
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return VK_DELETE;
    case GDK_KEY_KP_Multiply: return VK_MULTIPLY;
    case GDK_KEY_KP_Add: return VK_ADD;
    case GDK_KEY_KP_Subtract: return VK_SUBTRACT;
    case GDK_KEY_KP_Decimal: return VK_DECIMAL;
    case GDK_KEY_KP_Divide: return VK_DIVIDE;
    case GDK_KEY_Num_Lock: return VK_NUMLOCK;
    case GDK_KEY_Scroll_Lock: return VK_SCROLL;
    case GDK_KEY_semicolon: case GDK_KEY_colon: return VK_OEM_1;
    case GDK_KEY_equal: case GDK_KEY_plus: return VK_OEM_PLUS;
    case GDK_KEY_comma: case GDK_KEY_less: return VK_OEM_COMMA;
    case GDK_KEY_minus: case GDK_KEY_underscore: return VK_OEM_MINUS;
    case GDK_KEY_period: case GDK_KEY_greater: return VK_OEM_PERIOD;
    case GDK_KEY_slash: case GDK_KEY_question: return VK_OEM_2;
    case GDK_KEY_grave: case GDK_KEY_asciitilde: return VK_OEM_3;
    case GDK_KEY_bracketleft: case GDK_KEY_braceleft: return VK_OEM_4;
    case GDK_KEY_backslash: case GDK_KEY_bar: return VK_OEM_5;
    case GDK_KEY_bracketright: case GDK_KEY_braceright: return VK_OEM_6;
    case GDK_KEY_apostrophe: case GDK_KEY_quotedbl: return VK_OEM_7;
    default: return 0;
    }
}

// --- event handlers: each looks its window up again, it may be gone ---

// The monitor the program takes as the desktop.
GdkRectangle MonitorGeometry() {
    // This size stands when there is no display or no monitor to ask.
    GdkRectangle g{0, 0, 1024, 768};
    GdkDisplay* d = gdk_display_get_default();
    GdkMonitor* m = d ? gdk_display_get_primary_monitor(d) : nullptr;
    // A display need not name a primary monitor; the first one serves then.
    if (!m && d) m = gdk_display_get_monitor(d, 0);
    if (m) gdk_monitor_get_geometry(m, &g);
    return g;
}

// Gives the scale and offset that take client coordinates to drawing-area coordinates. In a window
// the default Layout is returned; in full screen the virtual desktop is fitted into the real
// window with its proportions kept and centred. Example: a 640x480 desktop in a 1920x1080 window
// has the scale min(3, 2.25) = 2.25, is 1440 wide, and so starts at ox = (1920 - 1440) / 2 = 240,
// oy = 0.
Layout LayoutOf(core::WindowData& w, Native* n) {
    Layout l;
    if (!n->fullScreen) return l;
    int width = gtk_widget_get_allocated_width(n->window), height = gtk_widget_get_allocated_height(n->window);
    GtkAllocation area;
    gtk_widget_get_allocation(n->area, &area);
    SIZE screen = core::VirtualDesktop();
    // Both sizes are divisors below.
    if (screen.cx <= 0 || screen.cy <= 0) return l;
    l.scale = std::min(static_cast<double>(width) / screen.cx, static_cast<double>(height) / screen.cy);
    double ox = (width - screen.cx * l.scale) / 2, oy = (height - screen.cy * l.scale) / 2;
    // The client area need not start at the desktop's corner, so its scaled position is added. The
    // area's own position in the window, below a visible menu bar for instance, is taken off
    // because drawing and mouse events count from the area.
    RECT c = core::ClientRectOnScreen(w);
    l.x = ox + c.left * l.scale - area.x;
    l.y = oy + c.top * l.scale - area.y;
    return l;
}

// Paints the whole area black first, which leaves the borders around a scaled picture black, and
// then the client image on top. With the window gone or no image yet, black is all that shows.
gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    core::WindowData* w = core::Find(HandleFrom(data));
    if (!w || w->image.empty()) return TRUE;
    Native* n = NativeOf(*w);
    // The surface reads the pixels of w->image in place, without a copy, so the rows must lie
    // tightly packed at four bytes a pixel.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(w->image.data()), CAIRO_FORMAT_RGB24, w->imageWidth, w->imageHeight,
        w->imageWidth * 4);
    Layout l = LayoutOf(*w, n);
    // The offset is in area pixels, so it has to be applied before the scale; the other way round
    // it would be scaled too.
    cairo_translate(cr, l.x, l.y);
    cairo_scale(cr, l.scale, l.scale);
    cairo_set_source_surface(cr, image, 0, 0);
    // Whole pixels, as the original display shows them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, w->imageWidth, w->imageHeight);
    cairo_fill(cr);
    cairo_surface_destroy(image);
    return TRUE;
}

// The native window goes with the area's: the painter lets go of it first.
void OnUnrealize(GtkWidget*, gpointer data) {
    core::WindowData* w = core::Find(HandleFrom(data));
    // WindowDestroyed calls Forget itself and clears w.native only after destroying the widgets,
    // so this can be a second call for the same painter.
    if (w && w->native) NativeOf(*w)->painter.Forget();
}

// Area coordinates to client coordinates.
void ToClient(HWND h, double ax, double ay, int* x, int* y) {
    *x = static_cast<int>(std::floor(ax));
    *y = static_cast<int>(std::floor(ay));
    // Without a window or native side the rounded area point set above remains the result.
    core::WindowData* w = core::Find(h);
    if (!w || !w->native) return;
    // Undoes LayoutOf. Rounding goes down, not towards zero, so a point just left of the picture
    // stays outside it: with l.x = 240 and scale 2.25, ax = 239 gives -0.44 and so -1, where a
    // plain cast would give 0.
    Layout l = LayoutOf(*w, NativeOf(*w));
    *x = static_cast<int>(std::floor((ax - l.x) / l.scale));
    *y = static_cast<int>(std::floor((ay - l.y) / l.scale));
}

// No range check is made: in full screen a point on the black border comes out negative or past
// the client size and is passed on like that.
gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    int x, y;
    ToClient(HandleFrom(data), e->x, e->y, &x, &y);
    core::MouseMove(HandleFrom(data), x, y);
    return TRUE;
}

// Serves both the press and the release signal; the event type supplies the down flag.
gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
    // Double and triple presses come as plain presses too; the window class takes no double clicks.
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
    core::Button b;
    // GDK counts the middle button as 2 and the right one as 3. Further buttons are swallowed
    // without a message.
    switch (e->button) {
    case 1: b = core::Button::Left; break;
    case 2: b = core::Button::Middle; break;
    case 3: b = core::Button::Right; break;
    default: return TRUE;
    }
    int x, y;
    ToClient(HandleFrom(data), e->x, e->y, &x, &y);
    core::MouseButton(HandleFrom(data), b, e->type == GDK_BUTTON_PRESS, x, y);
    return TRUE;
}

// Up counts as a positive notch, down as a negative one. A device reports either whole steps or
// smooth deltas, and the smooth ones are gathered until they make a notch.
gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
    HWND h = HandleFrom(data);
    core::WindowData* w = core::Find(h);
    if (!w) return TRUE;
    int x, y;
    ToClient(h, e->x, e->y, &x, &y);
    if (e->direction == GDK_SCROLL_UP) {
        core::MouseWheel(h, 1, x, y);
    } else if (e->direction == GDK_SCROLL_DOWN) {
        core::MouseWheel(h, -1, x, y);
    } else if (e->direction == GDK_SCROLL_SMOOTH) {
        Native* n = NativeOf(*w);
        // Deltas grow downwards, hence the minus sign in the wheel call. Three deltas of 0.4 sum
        // to 0.4, 0.8 and 1.2: the third sends one notch of -1 and leaves 0.2 for the next event.
        // The cast cuts towards zero, so both directions need a full notch.
        n->scrollY += e->delta_y;
        int notches = static_cast<int>(n->scrollY);
        if (notches != 0) {
            n->scrollY -= notches;
            core::MouseWheel(h, -notches, x, y);
        }
    }
    return TRUE;
}

// Unmapped keys return FALSE and go on to GTK. Mapped ones stop here, so GTK's own key handling of
// the window, such as menu access keys, does not act on them as well.
gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    WPARAM vk = VirtualKey(e->keyval);
    if (!vk) return FALSE;
    // The release of Alt still carries the Alt bit in its state, because GDK reports the modifiers
    // as they were before the event; the Alt key itself is therefore left out.
    bool alt = (e->state & GDK_MOD1_MASK) != 0 && vk != VK_MENU;
    core::Key(HandleFrom(data), vk, e->type == GDK_KEY_PRESS, alt);
    return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    core::CloseBox(HandleFrom(data));
    return TRUE;  // the program decides
}

// Focus moving between our own windows (the main window, a message box, a dialog) must not
// deactivate the program: the check waits until the new window has the focus.
guint g_activityCheck = 0;

// Runs once, a moment after one of the watched windows lost the focus, and asks every top-level
// window of the process, so a box or dialog that took the focus keeps the program active.
gboolean CheckActivity(gpointer) {
    // Cleared because this source ends on return; OnActiveChanged would otherwise try to remove a
    // source that no longer exists.
    g_activityCheck = 0;
    bool any = false;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
        if (gtk_window_is_active(GTK_WINDOW(l->data))) any = true;
    // The caller owns the list but not the windows in it.
    g_list_free(all);
    core::SetAppActive(any);
    return G_SOURCE_REMOVE;
}

// Gaining the focus is reported at once and cancels a waiting check; losing it only starts one,
// and never a second while one waits. Example: the main window loses the focus at 0 ms and a
// message box gains it at 20 ms: the check due at 100 ms is removed and no deactivation is
// reported.
void OnActiveChanged(GObject* object, GParamSpec*, gpointer) {
    if (gtk_window_is_active(GTK_WINDOW(object))) {
        if (g_activityCheck) g_source_remove(g_activityCheck);
        g_activityCheck = 0;
        core::SetAppActive(true);
    } else if (!g_activityCheck) {
        g_activityCheck = g_timeout_add(100, CheckActivity, nullptr);
    }
}

// An HICON is taken here as a pointer to an IconResource. Returns a new pixbuf of twice the size,
// which the caller must unref, or null for a null or empty icon.
GdkPixbuf* PixbufOf(HICON icon) {
    const IconResource* r = reinterpret_cast<const IconResource*>(icon);
    if (!r || r->width <= 0 || r->height <= 0) return nullptr;
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, r->width, r->height);
    guchar* pixels = gdk_pixbuf_get_pixels(p);
    // Rows may be padded, so pixels are addressed by the rowstride and not by width * 4.
    int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < r->height; ++y) {
        for (int x = 0; x < r->width; ++x) {
            guchar* px = pixels + y * stride + x * 4;
            // Pixels start transparent, and a character that is not among the palette keys stays
            // so.
            px[0] = px[1] = px[2] = px[3] = 0;
            char key = r->rows[y][x];
            // The key list ends at a zero character. The search does not stop at a match, so the
            // last of several equal keys decides the colour.
            for (int i = 0; r->paletteKeys[i]; ++i) {
                if (r->paletteKeys[i] != key) continue;
                // Colours are held as 0xRRGGBB: 0x3366CC is stored as the bytes 33, 66, CC and a
                // full alpha.
                uint32_t c = r->paletteColors[i];
                px[0] = (c >> 16) & 0xFF;
                px[1] = (c >> 8) & 0xFF;
                px[2] = c & 0xFF;
                px[3] = 0xFF;
            }
        }
    }
    GdkPixbuf* big = gdk_pixbuf_scale_simple(p, r->width * 2, r->height * 2, GDK_INTERP_NEAREST);
    g_object_unref(p);
    return big;
}

// "&x" marks the access key: GTK writes it "_x"; "&&" is a plain "&".
std::string MnemonicLabel(const std::string& cp932) {
    // The text is converted before the scan: in CP932 the second byte of a character can equal
    // "_", while in UTF-8 the bytes of a multi-byte character are all above ASCII, so a bytewise
    // scan is right. Example: "&Save_As && Quit" becomes "_Save__As & Quit".
    std::string in = Cp932ToUtf8(cp932), out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size() && in[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (in[i] == '&') {
            out += '_';
        } else if (in[i] == '_') {
            out += "__";
        } else {
            out += in[i];
        }
    }
    return out;
}

// Writes the structure of a menu as text, which WindowMenuChanged compares to decide whether to
// rebuild the bar. A popup "File" with id 3, holding "Open" with id 10, a separator and a
// checkable "Sound" with id 12, gives "[3:File[10:Open;-;12c:Sound;];]". Checked and greyed states
// are left out on purpose of the comparison: they need no rebuild.
void Shape(HMENU menu, std::string& out) {
    core::MenuData* m = core::FindMenu(menu);
    if (!m) return;
    out += '[';
    for (const core::MenuEntry& e : m->entries) {
        out += e.separator ? "-" : std::to_string(e.id) + (e.checkable ? "c" : "") + ":" + e.text;
        if (e.popup) Shape(e.popup, out);
        out += ';';
    }
    out += ']';
}

// What a menu item needs to send its command. Each item's signal connection owns one and deletes
// it when the connection goes.
struct ActivateData {
    HWND hwnd;
    UINT id;
};

void OnMenuActivate(GtkMenuItem* item, gpointer data) {
    auto* a = static_cast<ActivateData*>(data);
    // The program sets the check marks itself: undo GTK's own toggle before the command runs.
    if (GTK_IS_CHECK_MENU_ITEM(item)) {
        core::WindowData* w = core::Find(a->hwnd);
        Native* n = w ? static_cast<Native*>(w->native) : nullptr;
        // The state kept by the menu is the truth here; the widget has already flipped its own
        // mark by now.
        UINT state = w && w->menu ? GetMenuState(w->menu, a->id, 0) : 0;
        if (n && n->menuItems.count(a->id)) {
            MenuWidget& mw = n->menuItems[a->id];
            // Setting a check item to a different state emits "activate" again. Without the block
            // this handler would call itself and the command would be chosen twice.
            g_signal_handler_block(mw.widget, mw.handler);
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), (state & MF_CHECKED) != 0);
            g_signal_handler_unblock(mw.widget, mw.handler);
        }
    }
    // Comes last, so that check marks the program sets in answer are not undone, and neither item
    // nor a is used after it.
    core::ChooseMenuCommand(a->hwnd, a->id);
}

// Builds the widgets for one menu level and calls itself for popups. Command items of all levels
// land in the one flat map n->menuItems; separators and popup titles are not entered.
void FillMenu(GtkWidget* shell, HMENU menu, HWND hwnd, Native* n) {
    core::MenuData* m = core::FindMenu(menu);
    if (!m) return;
    for (const core::MenuEntry& e : m->entries) {
        GtkWidget* item;
        if (e.separator) {
            item = gtk_separator_menu_item_new();
        } else if (e.popup) {
            item = gtk_menu_item_new_with_mnemonic(MnemonicLabel(e.text).c_str());
            GtkWidget* sub = gtk_menu_new();
            FillMenu(sub, e.popup, hwnd, n);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
        } else {
            item = e.checkable ? gtk_check_menu_item_new_with_mnemonic(MnemonicLabel(e.text).c_str())
                               : gtk_menu_item_new_with_mnemonic(MnemonicLabel(e.text).c_str());
            auto* data = new ActivateData{hwnd, e.id};
            gulong handler = g_signal_connect_data(item, "activate", G_CALLBACK(OnMenuActivate), data,
                                                   +[](gpointer d, GClosure*) { delete static_cast<ActivateData*>(d); },
                                                   GConnectFlags(0));
            // Ids are the keys, so of two items with the same id only the one built later is found
            // by SyncMenuStates.
            n->menuItems[e.id] = MenuWidget{item, handler};
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    }
}

// Copies the enabled and checked states of the menu into the existing widgets, level by level. It
// relies on the bar having been built from the same menu; entries without a widget are passed
// over.
void SyncMenuStates(HMENU menu, Native* n) {
    core::MenuData* m = core::FindMenu(menu);
    if (!m) return;
    for (const core::MenuEntry& e : m->entries) {
        if (e.popup) {
            SyncMenuStates(e.popup, n);
            continue;
        }
        auto it = n->menuItems.find(e.id);
        if (e.separator || it == n->menuItems.end()) continue;
        MenuWidget& mw = it->second;
        // Either flag is enough to make the item unavailable.
        gtk_widget_set_sensitive(mw.widget, (e.state & (MF_GRAYED | MF_DISABLED)) == 0);
        if (GTK_IS_CHECK_MENU_ITEM(mw.widget)) {
            // Blocked for the same reason as in OnMenuActivate: a changed mark emits "activate",
            // which would run the command without the player choosing it.
            g_signal_handler_block(mw.widget, mw.handler);
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(mw.widget), (e.state & MF_CHECKED) != 0);
            g_signal_handler_unblock(mw.widget, mw.handler);
        }
    }
}

// Methods that work on GTK directly report it through m_loop.Touched(), and those that run a modal
// loop hold a Modal instead; WindowPresent reports only when its painter has not done the job. A
// new method has to fit one of these patterns.
class GtkBackend : public Backend {
public:
    const char* Name() const override { return "gtk"; }

    // Milliseconds of a clock that changes of the system time do not set back: 5 s and 250000000
    // ns give 5250. The cast to 32 bits wraps after about 49.7 days, so times should be compared
    // by unsigned subtraction.
    DWORD Now() override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    }

    void SleepFor(DWORD ms) override {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // An interrupted nanosleep writes the time still left into ts, so the next turn sleeps
        // just the rest. 2500 ms starts as 2 s and 500000000 ns.
        while (nanosleep(&ts, &ts) != 0) {
        }
    }

    SIZE Desktop() override {
        m_loop.Touched();
        const GdkRectangle g = MonitorGeometry();
        return SIZE{g.width, g.height};
    }

    // Bounded, so a flood of native events cannot hold the frame.
    void Poll() override { m_loop.Poll(256); }

    void WaitForEvent() override {
        // One blocking turn of the main loop. What it handled need not have queued a message, so
        // the caller has to look at the queue again.
        g_main_context_iteration(nullptr, TRUE);
        m_loop.Touched();
    }

    void WindowCreated(core::WindowData& w) override {
        m_loop.Touched();
        auto* n = new Native;
        // Set before WindowGeometry is called below, which reaches the widgets through it.
        w.native = n;
        gpointer h = w.handle;
        n->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(n->window), Cp932ToUtf8(w.title).c_str());
        // A window that cannot be resized takes its size from what its contents request, and
        // WindowGeometry steers it through the size request of the area.
        gtk_window_set_resizable(GTK_WINDOW(n->window), FALSE);
        if (GdkPixbuf* icon = PixbufOf(w.icon)) {
            gtk_window_set_icon(GTK_WINDOW(n->window), icon);
            // The window keeps its own reference to the icon.
            g_object_unref(icon);
        }
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        n->box = box;
        gtk_container_add(GTK_CONTAINER(n->window), box);
        n->area = gtk_drawing_area_new();
        // Packed from the end, so a menu bar that WindowMenuChanged later packs from the start
        // sits above it.
        gtk_box_pack_end(GTK_BOX(box), n->area, TRUE, TRUE, 0);
        gtk_widget_add_events(n->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                           GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
        g_signal_connect(n->area, "draw", G_CALLBACK(OnDraw), h);
        g_signal_connect(n->area, "unrealize", G_CALLBACK(OnUnrealize), h);
        g_signal_connect(n->area, "motion-notify-event", G_CALLBACK(OnMotion), h);
        g_signal_connect(n->area, "button-press-event", G_CALLBACK(OnButton), h);
        g_signal_connect(n->area, "button-release-event", G_CALLBACK(OnButton), h);
        g_signal_connect(n->area, "scroll-event", G_CALLBACK(OnScroll), h);
        g_signal_connect(n->window, "key-press-event", G_CALLBACK(OnKey), h);
        g_signal_connect(n->window, "key-release-event", G_CALLBACK(OnKey), h);
        g_signal_connect(n->window, "delete-event", G_CALLBACK(OnDelete), h);
        g_signal_connect(n->window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);
        // Shows the contents only; the top-level window stays hidden until WindowShown.
        gtk_widget_show_all(box);
        WindowGeometry(w);
    }

    void WindowDestroyed(core::WindowData& w) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        if (!n) return;
        // The painter must let go while the native window still exists, so this precedes the
        // destruction of the widgets.
        n->painter.Forget();
        gtk_widget_destroy(n->window);
        delete n;
        w.native = nullptr;
    }

    void WindowShown(core::WindowData& w) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        if (w.visible)
            gtk_widget_show(n->window);
        else
            gtk_widget_hide(n->window);
    }

    // Brings the native window in line with w.rect and the topmost flag. It is also called after
    // creation, a change of full-screen mode and a rebuilt menu bar, since each of them alters
    // what has to fit.
    void WindowGeometry(core::WindowData& w) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        gtk_window_set_keep_above(GTK_WINDOW(n->window), w.topmost ? TRUE : FALSE);
        if (n->fullScreen) {
            // The real window covers the screen; the virtual rectangle decides what shows. Without
            // a window manager nobody answers the full-screen request: the window takes the
            // monitor itself (a manager that answers it has the last word).
            gtk_widget_set_size_request(n->area, 1, 1);
            const GdkRectangle g = MonitorGeometry();
            gtk_window_move(GTK_WINDOW(n->window), g.x, g.y);
            gtk_window_resize(GTK_WINDOW(n->window), g.width, g.height);
            if (n->menuBar) {
                RECT c = core::ClientRectOnScreen(w);
                // The menu row lies just above the client area, so it is on screen only when the
                // client starts below the top edge. With a frame of 3, a caption of 18 and a menu
                // of 19, a window at y = 0 has its client top at 40 and shows the bar; moved to y
                // = -40 the top is 0 and the bar is hidden.
                bool menuOnScreen = c.top > 0;
                gtk_widget_set_visible(n->menuBar, menuOnScreen);
            }
            gtk_widget_queue_draw(n->area);
            return;
        }
        // The full-screen branch may have hidden the bar.
        if (n->menuBar) gtk_widget_set_visible(n->menuBar, TRUE);
        RECT c = core::ClientRectOnScreen(w);
        gtk_widget_set_size_request(n->area, c.right - c.left, c.bottom - c.top);
        // GTK raises this to the smallest size the contents allow, so the window closes tightly
        // around the area and menu bar, also when the client area has become smaller.
        gtk_window_resize(GTK_WINDOW(n->window), 1, 1);
        gtk_window_move(GTK_WINDOW(n->window), w.rect.left, w.rect.top);
    }

    void WindowPresent(core::WindowData& w, const RECT& r) override {
        Native* n = NativeOf(w);
        // A window without a native side of this kind is drawn by the dialog code.
        if (!n) {
            m_loop.Touched();
            gtk_dialogs::Present(w.handle);
            return;
        }
        // The present is sent while the frame runs (and counts in it); GTK's own drawing serves
        // whatever the painter cannot do.
        if (n->painter.Present(n->area, w.image.data(), w.imageWidth, w.imageHeight, r, LayoutOf(w, n))) return;
        m_loop.Touched();
        // The rectangle is in client pixels. In full screen these are scaled and shifted, so the
        // whole area is redrawn; in a window they match the area's pixels. Either way the drawing
        // happens later, in OnDraw.
        if (n->fullScreen)
            gtk_widget_queue_draw(n->area);
        else
            gtk_widget_queue_draw_area(n->area, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void WindowFullScreen(core::WindowData& w, bool on) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        if (n->fullScreen == on) return;
        // Set before WindowGeometry, which chooses its branch by this flag.
        n->fullScreen = on;
        if (on) {
            // Window managers may refuse full screen to a window of fixed size, so it is made
            // resizable first and fixed again only after leaving.
            gtk_window_set_resizable(GTK_WINDOW(n->window), TRUE);
            gtk_window_fullscreen(GTK_WINDOW(n->window));
        } else {
            gtk_window_unfullscreen(GTK_WINDOW(n->window));
            gtk_window_set_resizable(GTK_WINDOW(n->window), FALSE);
        }
        WindowGeometry(w);
    }

    void WarpPointer(core::WindowData& w, int x, int y) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        // Null until the area is realized, in which case there is nothing to warp over.
        GdkWindow* area = n ? gtk_widget_get_window(n->area) : nullptr;
        if (!area) return;
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(area));
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        if (!pointer) return;
        // Client point to the area, then to the root window; Wayland ignores the warp.
        Layout l = LayoutOf(w, n);
        // In the 2.25 example of LayoutOf, with the area at the window's corner, client x = 100
        // lands at 240 + 225 = 465 from the area's left edge.
        int rootX = 0, rootY = 0;
        gdk_window_get_origin(area, &rootX, &rootY);
        gdk_device_warp(pointer, gdk_window_get_screen(area), rootX + static_cast<int>(l.x + x * l.scale),
                        rootY + static_cast<int>(l.y + y * l.scale));
    }

    // Rebuilds the bar only when the structure or a text differs from what it was built from; a
    // changed check mark or greyed item leaves the shape equal and needs just SyncMenuStates.
    void WindowMenuChanged(core::WindowData& w) override {
        m_loop.Touched();
        Native* n = NativeOf(w);
        std::string shape;
        if (w.menu) Shape(w.menu, shape);
        if (shape != n->menuShape) {
            if (n->menuBar) gtk_widget_destroy(n->menuBar);
            n->menuBar = nullptr;
            // The widgets in this map were destroyed with the old bar, and FillMenu enters the new
            // ones.
            n->menuItems.clear();
            n->menuShape = shape;
            if (w.menu) {
                n->menuBar = gtk_menu_bar_new();
                FillMenu(n->menuBar, w.menu, w.handle, n);
                gtk_box_pack_start(GTK_BOX(n->box), n->menuBar, FALSE, FALSE, 0);
                gtk_widget_show_all(n->menuBar);
                // A new bar changes the height the window needs, or may have to be hidden in full
                // screen.
                WindowGeometry(w);
            }
        }
        if (w.menu) SyncMenuStates(w.menu, n);
    }

    void DialogChanged(HWND hwnd) override {
        m_loop.Touched();
        gtk_dialogs::Changed(hwnd);
    }
    void DialogGone(HWND hwnd) override {
        m_loop.Touched();
        gtk_dialogs::Gone(hwnd);
    }
    void RunModalDialog(HWND dialog) override {
        Modal modal(m_loop);
        gtk_dialogs::RunModal(dialog);
    }
    bool RunChooseColor(core::WindowData* owner, COLORREF* colour, COLORREF* custom) override {
        Modal modal(m_loop);
        // NativeWindowOf finds the parent whether the owner is a main window or a dialog.
        return gtk_dialogs::ChooseColour(owner ? NativeWindowOf(owner->handle) : nullptr, colour, custom);
    }
    void RunAbout(core::WindowData* owner, const std::string& title, const std::string& other, HICON icon) override {
        Modal modal(m_loop);
        gtk_dialogs::About(owner ? NativeWindowOf(owner->handle) : nullptr, title, other, icon);
    }

    void WindowToFront(core::WindowData& w) override {
        m_loop.Touched();
        gtk_window_present(GTK_WINDOW(NativeOf(w)->window));
    }

    // Builds the box, then turns the loop here until a response sets state.answer. Button ids
    // serve directly as GTK response ids, so the answer needs no translation.
    int RunMessageBox(core::WindowData* owner, const std::string& text, const std::string& caption,
                      UINT type) override {
        Modal modal(m_loop);
        GtkWindow* parent = owner ? NativeWindowOf(owner->handle) : nullptr;
        GtkMessageType kind = GTK_MESSAGE_OTHER;
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR: kind = GTK_MESSAGE_ERROR; break;
        case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
        case MB_ICONWARNING: kind = GTK_MESSAGE_WARNING; break;
        case MB_ICONINFORMATION: kind = GTK_MESSAGE_INFO; break;
        default: break;
        }
        // An ownerless box disables nothing, so it is not modal for GTK either.
        GtkDialogFlags flags = parent ? GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT)
                                      : GtkDialogFlags(0);
        // The text goes in as an argument to "%s", so percent signs in it are printed and not read
        // as formats.
        GtkWidget* dialog = gtk_message_dialog_new(parent, flags, kind, GTK_BUTTONS_NONE, "%s", Cp932ToUtf8(text).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), Cp932ToUtf8(caption).c_str());
        g_signal_connect(dialog, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);

        struct ButtonSpec {
            int id;
            const char* label;
        };
        const ButtonSpec ok{IDOK, "OK"}, cancel{IDCANCEL, U8(u8"キャンセル")}, yes{IDYES, U8(u8"はい(_Y)")},
            no{IDNO, U8(u8"いいえ(_N)")}, abort{IDABORT, U8(u8"中止(_A)")}, retry{IDRETRY, U8(u8"再試行(_R)")},
            ignore{IDIGNORE, U8(u8"無視(_I)")};
        std::vector<ButtonSpec> buttons;
        int escape = 0;  // the answer of Esc and the close box; 0: they do nothing
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: buttons = {ok, cancel}; escape = IDCANCEL; break;
        case MB_ABORTRETRYIGNORE: buttons = {abort, retry, ignore}; break;
        case MB_YESNOCANCEL: buttons = {yes, no, cancel}; escape = IDCANCEL; break;
        case MB_YESNO: buttons = {yes, no}; break;
        case MB_RETRYCANCEL: buttons = {retry, cancel}; escape = IDCANCEL; break;
        default: buttons = {ok}; escape = IDOK; break;
        }
        for (const ButtonSpec& b : buttons) gtk_dialog_add_button(GTK_DIALOG(dialog), b.label, b.id);
        size_t def = (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : 0;
        // A default button beyond the last falls back to the first: MB_DEFBUTTON3 with Yes and No
        // asks for index 2 of 2 buttons and gets 0.
        if (def >= buttons.size()) def = 0;
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons[def].id);
        if (GtkWidget* w = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), buttons[def].id))
            gtk_widget_grab_focus(w);

        // Lives on the stack and is written by the response handler through a pointer, so the
        // dialog has to be destroyed before this method returns.
        struct State {
            int answer = 0;
            int escape = 0;
        } state;
        state.escape = escape;
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint response, gpointer p) {
                             auto* s = static_cast<State*>(p);
                             // Button ids are positive, while GTK's own responses, such as those
                             // for Esc and the close box, are negative. With escape at 0 these
                             // leave answer at 0 and the box stays open.
                             if (response > 0)
                                 s->answer = response;
                             else if (s->escape)
                                 s->answer = s->escape;
                         }),
                         &state);
        // TRUE keeps GTK from destroying the dialog at the close box; the loop below still needs
        // it.
        g_signal_connect(dialog, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) { return TRUE; }),
                         nullptr);
        gtk_widget_show_all(dialog);
        while (state.answer == 0) {
            core::PumpModal();
            // Asked again because the pump may have brought the answer; a blocking turn would then
            // wait for an event that need not come.
            if (state.answer == 0) g_main_context_iteration(nullptr, TRUE);
        }
        gtk_widget_destroy(dialog);
        // The turn that brought the answer may also have queued messages, and the loop ended
        // without pumping them.
        core::PumpModal();
        return state.answer;
    }

private:
    // A modal loop turns GLib itself: the frame's poll takes full turns meanwhile.
    struct Modal {
        // The destructor makes the matching LeaveModal certain on every way out of the modal
        // methods.
        explicit Modal(GtkLoop& loop) : loop(loop) { loop.EnterModal(); }
        ~Modal() { loop.LeaveModal(); }
        GtkLoop& loop;
    };

    GtkLoop m_loop;
};

}  // namespace

// Gives the top-level GTK window of a main window or a dialog, for use as a parent; null for a
// dead handle.
GtkWindow* NativeWindowOf(HWND hwnd) {
    core::WindowData* w = core::Find(hwnd);
    if (!w) return nullptr;
    if (Native* n = NativeOf(*w)) return GTK_WINDOW(n->window);
    return gtk_dialogs::WindowOf(hwnd);
}

// Lets top-level windows built elsewhere take part in the activity check, so gaining the focus
// cancels a waiting deactivation.
void WatchActivity(GtkWidget* window) { g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr); }

// The caller owns the returned reference; null for a null or empty icon.
GdkPixbuf* IconPixbuf(HICON icon) { return PixbufOf(icon); }

std::unique_ptr<Backend> MakeGtk() {
    // Unlike gtk_init, this check returns when no display opens instead of ending the process, so
    // Current() can print its own message.
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    return std::make_unique<GtkBackend>();
}

}  // namespace nuv::backend
