// Dialog widgets under GTK. The platform's model (core/DialogData.h) is the truth: the player's
// actions go through platform/DialogInput.h, which changes the model and sends the messages, and
// every change comes back here through Changed and is shown at the next idle moment.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/DialogInput.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/backend/gtk/GtkDialogs.h"
#include "platform/core/DialogData.h"
#include "platform/core/DialogScript.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"

namespace nuv::backend::gtk_dialogs {
namespace {

using core::ControlData;
using nuv::ControlKind;

// A u8 literal has type char8_t in C++20, which does not convert to the const char* that GTK and
// std::string take. The bytes are already UTF-8, so only the pointer type changes.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// One entry per handle. The GTK widgets are owned by their container, or by GTK itself for a
// top-level window. The list store is different: the reference in here is ours and has to be
// released. For a control without scroll bars outer and inner are the same widget.
struct Widget {
    GtkWidget* outer = nullptr;   // what stands in the container
    GtkWidget* inner = nullptr;   // the control itself
    GtkWidget* fixed = nullptr;   // dialogs: where their children stand
    GtkWidget* window = nullptr;  // top-level dialogs
    GtkListStore* store = nullptr;
    // The column count the store was made with, including the three that hold no text. SyncList
    // compares it to decide whether the store and view columns must be rebuilt.
    size_t storeColumns = 0;
    // The rectangle last given to the container, in the container's coordinates, so that Place
    // moves the widget only when its corner has changed.
    RECT placed{-1, -1, -1, -1};
};

struct State {
    // A std::map keeps references to its entries valid while others are inserted, which Build
    // relies on when it recurses into children.
    std::map<HWND, Widget> widgets;
    // A set, so several changes to one window before the next idle moment cost one Sync.
    std::set<HWND> dirty;
    // The pending idle source, or 0 when none is queued.
    guint idle = 0;
    // A count and not a flag, so that nested guards work: the inner one ending does not switch the
    // signals back on.
    int syncing = 0;  // while set, widget signals are the program's own changes
    int shots = 0;
};

State& S() {
    static State s;
    return s;
}

// Held for the length of a Sync, so the count goes down again on an early return too. Without it,
// setting a widget from the model would look like a player's action and be sent back to the
// program.
class Syncing {
public:
    Syncing() { ++S().syncing; }
    ~Syncing() { --S().syncing; }
    Syncing(const Syncing&) = delete;
    Syncing& operator=(const Syncing&) = delete;
};

HWND H(gpointer p) { return static_cast<HWND>(p); }

// Makes no mnemonic: the mark is just dropped, and a doubled one leaves a single "&". "&Open"
// becomes "Open". In "R&&D" the first "&" is kept because another follows, and the second is
// skipped because "D" follows, giving "R&D".
std::string Label(const std::string& cp932) {
    // "&" marks the access key; GTK's mnemonic is "_".
    std::string out;
    for (size_t i = 0; i < cp932.size(); ++i) {
        // A double-byte character is copied whole, because its second byte can itself look like a
        // lead byte and would throw the scan out of step. A lead byte at the very end is copied as
        // a single byte.
        if (IsLeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) {
            out += cp932.substr(i++, 2);
            continue;
        }
        if (cp932[i] == '&' && i + 1 < cp932.size() && cp932[i + 1] != '&') continue;
        out += cp932[i];
    }
    return Cp932ToUtf8(out);
}

std::string Hex(COLORREF c) {
    char text[8];
    // COLORREF holds red in the lowest byte, the reverse of the text order. RGB(255, 128, 0) is
    // 0x0080FF and gives "#FF8000". With the closing zero that fills the eight bytes exactly.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// The container a child stands in and its offset there: the nearest dialog up the chain.
GtkWidget* ContainerOf(HWND hwnd, int* dx, int* dy) {
    *dx = *dy = 0;
    // Gives null for a top-level window, for a chain that reaches no dialog, and for a dialog
    // whose widgets are not built yet. Place then leaves the widget alone.
    core::WindowData* w = core::Find(hwnd);
    if (!w || !(w->style & WS_CHILD)) return nullptr;
    for (core::WindowData* p = core::Find(w->parent); p; p = core::Find(p->parent)) {
        auto it = S().widgets.find(p->handle);
        // The dialog's own position is not added, since its fixed container is the origin for what
        // it holds. Windows between the child and the dialog do add theirs: a child inside a plain
        // window at left 100 gets dx = 100.
        if (core::FindDialog(p->handle)) return it != S().widgets.end() ? it->second.fixed : nullptr;
        *dx += p->rect.left;
        *dy += p->rect.top;
        if (!(p->style & WS_CHILD)) return nullptr;
    }
    return nullptr;
}

// Returns row numbers in ascending order. The list store is flat, so the first index of a path is
// the row. The paths belong to the caller and are freed with the list.
std::vector<int> SelectedRows(GtkTreeView* view) {
    std::vector<int> rows;
    GList* paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(view), nullptr);
    for (GList* l = paths; l; l = l->next) rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(l->data))[0]);
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return rows;
}

// --- signals: the player's actions ---

void OnClicked(GtkButton*, gpointer p) {
    // gtk_toggle_button_set_active also emits "clicked", so setting a check mark in SyncControl
    // would arrive here as a click without this test.
    if (S().syncing) return;
    HWND h = H(p);
    dialog::Click(h);
    Changed(h);  // a refused click puts the widget back
}

// Does not ask for a sync itself. If one comes anyway, SyncControl rewrites the entry only when
// the text differs, so the caret stays put while the player types.
void OnEntryChanged(GtkEditable* e, gpointer p) {
    if (S().syncing) return;
    dialog::Type(H(p), Utf8ToCp932(gtk_entry_get_text(GTK_ENTRY(e))));
}

void OnBufferChanged(GtkTextBuffer* b, gpointer p) {
    if (S().syncing) return;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* text = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    // The edit keeps CR LF line ends, as Windows edits do.
    std::string cp = Utf8ToCp932(text);
    g_free(text);
    // "a\nb" from GTK becomes "a\r\nb" for the model; SyncControl takes the CR out again on the
    // way back. Going byte by byte works because a line feed is not a possible second byte in
    // CP932.
    std::string crlf;
    for (char c : cp) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    dialog::Type(H(p), crlf);
}

void OnSelectionChanged(GtkTreeSelection* selection, gpointer p) {
    if (S().syncing) return;
    HWND h = H(p);
    GtkTreeView* view = gtk_tree_selection_get_tree_view(selection);
    std::vector<int> rows = SelectedRows(view);
    ControlData* c = core::FindControl(h);
    if (!c) return;
    if (c->kind == ControlKind::ListBox) {
        // An emptied selection is not reported. The Changed at the end then selects the model's
        // current item again.
        if (!rows.empty()) dialog::PickItem(h, rows[0]);
    } else {
        // Both lists run in ascending order, so comparing them directly compares the sets of
        // selected rows. When they are equal the model is already right and nothing is sent.
        std::vector<int> model;
        for (size_t i = 0; i < c->rows.size(); ++i)
            if (c->rows[i].state & LVIS_SELECTED) model.push_back(static_cast<int>(i));
        if (model != rows) {
            // The row clicked last carries the selection mark.
            GtkTreePath* cursor = nullptr;
            gtk_tree_view_get_cursor(view, &cursor, nullptr);
            if (cursor) {
                int at = gtk_tree_path_get_indices(cursor)[0];
                gtk_tree_path_free(cursor);
                auto it = std::find(rows.begin(), rows.end(), at);
                // Moves the cursor row to the end and keeps the others in order: rows {1, 3, 5}
                // with the cursor on 3 become {1, 5, 3}. If the cursor row was just deselected it
                // is not in the list, and the order stays as it is.
                if (it != rows.end()) std::rotate(it, it + 1, rows.end());
            }
            dialog::SelectRows(h, rows);
        }
    }
    Changed(h);
}

// The toggle renderer only reports the click and does not alter the store. The box changes when
// SyncList writes column 0 from the model. In a flat list the path text is simply the row number,
// such as "3".
void OnToggled(GtkCellRendererToggle*, gchar* path, gpointer p) {
    if (S().syncing) return;
    dialog::ClickRowCheck(H(p), std::atoi(path));
    Changed(H(p));
}

void OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer p) {
    if (S().syncing) return;
    dialog::DoubleClickRow(H(p), gtk_tree_path_get_indices(path)[0]);
}

// Returning TRUE keeps the tree view from handling Delete as well; other keys go on to it, so
// arrows and paging work as usual.
gboolean OnListKey(GtkWidget*, GdkEventKey* e, gpointer p) {
    if (e->keyval == GDK_KEY_Delete || e->keyval == GDK_KEY_KP_Delete) {
        dialog::Key(H(p), VK_DELETE);
        return TRUE;
    }
    return FALSE;
}

void OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer p) {
    // A notebook also switches page by itself when its first page is added or its current one
    // removed, which SyncControl can cause.
    if (S().syncing) return;
    dialog::SelectTab(H(p), static_cast<int>(page));
    Changed(H(p));
}

void OnValueChanged(GtkRange* range, gpointer p) {
    if (S().syncing) return;
    // The scale works in doubles, so the half rounds to the nearest step: 41.7 becomes 42 where a
    // plain cast would give 41.
    dialog::MoveTrackbar(H(p), static_cast<int>(gtk_range_get_value(range) + 0.5));
}

// Paints the window's own pixel image. The stride is counted in pixels and cairo wants bytes,
// hence the factor of 4. The surface only borrows the pixels, so it is destroyed before returning.
// Without an image FALSE lets GTK go on with its own drawing.
gboolean OnDrawFrame(GtkWidget*, cairo_t* cr, gpointer p) {
    WindowImage image{};
    if (!LockWindowImage(H(p), &image) || image.width <= 0 || image.height <= 0) return FALSE;
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels),
                                                             CAIRO_FORMAT_RGB24, image.width, image.height,
                                                             image.stride * 4);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
    return TRUE;
}

// Falls back to the dialog itself when nothing has the focus or the focus is in another top-level
// dialog, so the key still reaches the right dialog.
HWND FocusedControl(HWND dialog) {
    HWND focus = GetFocus();
    return focus && core::TopDialogOf(focus) == dialog ? focus : dialog;
}

// Connected to the window, so it sees a key before the focused widget does. TRUE ends the handling
// there: Return does not also activate a GTK button or a list row.
gboolean OnDialogKey(GtkWidget* window, GdkEventKey* e, gpointer p) {
    HWND dialog = H(p);
    if (e->keyval == GDK_KEY_Escape) {
        dialog::Key(FocusedControl(dialog), VK_ESCAPE);
        return TRUE;
    }
    if (e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter) {
        // A multi-line edit takes its own line breaks.
        if (GTK_IS_TEXT_VIEW(gtk_window_get_focus(GTK_WINDOW(window)))) return FALSE;
        dialog::Key(FocusedControl(dialog), VK_RETURN);
        return TRUE;
    }
    return FALSE;
}

// TRUE stops GTK from destroying the window by itself. The model decides whether the dialog
// closes, and the widgets go in Gone.
gboolean OnDialogDelete(GtkWidget*, GdkEvent*, gpointer p) {
    dialog::CloseBox(H(p));
    return TRUE;
}

// --- building ---

void ApplyFont(GtkWidget* window, const DialogResource* r) {
    // A dialog without a resource or font name gives an empty face, which matches neither name
    // below and ends at IPAGothic.
    std::string face = r && r->font ? Cp932ToUtf8(r->font) : "";
    const char* family = face == U8(u8"ＭＳ Ｐゴシック") ? "IPAPGothic" : face == U8(u8"ＭＳ 明朝") ? "IPAMincho" : "IPAGothic";
    int points = r && r->pointSize > 0 ? r->pointSize : 9;
    std::string css = std::string("* { font-family: \"") + family + "\"; font-size: " + std::to_string(points) + "pt; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // The provider is added to the screen and the rule is "*", so it reaches all of the program's
    // widgets there, not just this window. Between providers of equal priority the one added last
    // wins.
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider.
    g_object_unref(provider);
}

// Makes a view without a model or columns. SyncList adds them on the first sync, once it knows how
// many columns the control has.
void BuildList(Widget& wd, HWND h, bool listBox) {
    GtkWidget* view = gtk_tree_view_new();
    g_object_set_data(G_OBJECT(view), "nuv-hwnd", h);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)),
                                listBox ? GTK_SELECTION_SINGLE : GTK_SELECTION_MULTIPLE);
    g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), "changed", G_CALLBACK(OnSelectionChanged), h);
    g_signal_connect(view, "row-activated", G_CALLBACK(OnRowActivated), h);
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnListKey), h);
    if (listBox) gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroll), view);
    wd.inner = view;
    wd.outer = scroll;
}

// Makes the widget empty and connects its signals; captions, check marks, ranges and rows come
// from SyncControl. The handle travels as the signal's user data, so each handler finds the
// control again through the model.
Widget MakeControl(HWND h, ControlData& c) {
    Widget wd;
    const bool pushLike = (c.style & BS_PUSHLIKE) != 0;
    switch (c.kind) {
    case ControlKind::Button:
        wd.inner = gtk_button_new_with_label("");
        g_signal_connect(wd.inner, "clicked", G_CALLBACK(OnClicked), h);
        break;
    case ControlKind::CheckBox:
    case ControlKind::Radio:
        // Both kinds are GtkToggleButtons, so SyncControl can treat them alike. Radios are not
        // made GtkRadioButtons, which would switch one another off on their own; which one is set
        // comes from the model.
        wd.inner = pushLike ? gtk_toggle_button_new_with_label("") : gtk_check_button_new_with_label("");
        g_signal_connect(wd.inner, "clicked", G_CALLBACK(OnClicked), h);
        break;
    case ControlKind::GroupBox:
        wd.inner = gtk_frame_new("");
        break;
    case ControlKind::Text:
        wd.inner = gtk_label_new("");
        gtk_label_set_xalign(GTK_LABEL(wd.inner), 0);
        gtk_label_set_yalign(GTK_LABEL(wd.inner), 0);
        break;
    case ControlKind::Frame:
        wd.inner = gtk_drawing_area_new();
        g_signal_connect(wd.inner, "draw", G_CALLBACK(OnDrawFrame), h);
        break;
    case ControlKind::Edit:
        if (c.style & ES_MULTILINE) {
            GtkWidget* text = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_CHAR);
            g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)), "changed", G_CALLBACK(OnBufferChanged), h);
            GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
            gtk_container_add(GTK_CONTAINER(scroll), text);
            wd.inner = text;
            wd.outer = scroll;
        } else {
            wd.inner = gtk_entry_new();
            // An entry otherwise asks for a width of many characters and would not shrink to a
            // narrow rectangle from the dialog.
            gtk_entry_set_width_chars(GTK_ENTRY(wd.inner), 1);
            g_signal_connect(wd.inner, "changed", G_CALLBACK(OnEntryChanged), h);
        }
        break;
    case ControlKind::ListView:
        BuildList(wd, h, false);
        break;
    case ControlKind::ListBox:
        BuildList(wd, h, true);
        break;
    case ControlKind::Tab:
        wd.inner = gtk_notebook_new();
        g_signal_connect(wd.inner, "switch-page", G_CALLBACK(OnSwitchPage), h);
        break;
    case ControlKind::Trackbar:
        // The range is provisional; SyncControl sets the control's real limits.
        wd.inner = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
        gtk_scale_set_draw_value(GTK_SCALE(wd.inner), FALSE);
        g_signal_connect(wd.inner, "value-changed", G_CALLBACK(OnValueChanged), h);
        break;
    }
    if (!wd.outer) wd.outer = wd.inner;
    return wd;
}

void SyncList(Widget& wd, ControlData& c) {
    GtkTreeView* view = GTK_TREE_VIEW(wd.inner);
    const bool listBox = c.kind == ControlKind::ListBox;
    // A list view without columns still gets one, so the view has something to draw in.
    const size_t columns = listBox ? 1 : std::max<size_t>(c.columns.size(), 1);
    // With 4 text columns the store has 7: 0 is the check, 1 to 4 the texts, 5 the background and
    // 6 the foreground. A list box has 4 and leaves the check column unused, so the same indices
    // serve both.
    const size_t storeColumns = columns + 3;  // check, texts, background, foreground
    // A store's column types are fixed when it is made, so another column count needs a new store
    // and new view columns. Otherwise both are kept and only their contents change.
    if (!wd.store || wd.storeColumns != storeColumns) {
        std::vector<GType> types(storeColumns, G_TYPE_STRING);
        types[0] = G_TYPE_BOOLEAN;
        // Releases our reference only. The view keeps the old store alive with its own until the
        // new model is set below.
        if (wd.store) g_object_unref(wd.store);
        wd.store = gtk_list_store_newv(static_cast<gint>(storeColumns), types.data());
        wd.storeColumns = storeColumns;
        while (GtkTreeViewColumn* old = gtk_tree_view_get_column(view, 0)) gtk_tree_view_remove_column(view, old);
        for (size_t i = 0; i < columns; ++i) {
            GtkTreeViewColumn* col = gtk_tree_view_column_new();
            if (i == 0 && !listBox) {
                GtkCellRenderer* check = gtk_cell_renderer_toggle_new();
                g_signal_connect(check, "toggled", G_CALLBACK(OnToggled), c.handle);
                gtk_tree_view_column_pack_start(col, check, FALSE);
                gtk_tree_view_column_add_attribute(col, check, "active", 0);
                // Remembered on the column so that the check boxes can be shown or hidden later
                // without a rebuild, when the extended style changes.
                g_object_set_data(G_OBJECT(col), "nuv-check", check);
            }
            GtkCellRenderer* text = gtk_cell_renderer_text_new();
            gtk_tree_view_column_pack_start(col, text, TRUE);
            gtk_tree_view_column_add_attribute(col, text, "text", static_cast<gint>(1 + i));
            gtk_tree_view_column_add_attribute(col, text, "cell-background", static_cast<gint>(columns + 1));
            gtk_tree_view_column_add_attribute(col, text, "foreground", static_cast<gint>(columns + 2));
            if (!listBox && i < c.columnWidths.size()) {
                gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
                gtk_tree_view_column_set_fixed_width(col, c.columnWidths[i]);
            }
            gtk_tree_view_append_column(view, col);
        }
        gtk_tree_view_set_model(view, GTK_TREE_MODEL(wd.store));
    }
    if (!listBox) {
        for (size_t i = 0; i < columns && i < c.columns.size(); ++i)
            gtk_tree_view_column_set_title(gtk_tree_view_get_column(view, static_cast<gint>(i)), Cp932ToUtf8(c.columns[i]).c_str());
        if (GtkTreeViewColumn* first = gtk_tree_view_get_column(view, 0))
            if (auto* check = static_cast<GtkCellRenderer*>(g_object_get_data(G_OBJECT(first), "nuv-check")))
                gtk_cell_renderer_set_visible(check, (c.exStyle & LVS_EX_CHECKBOXES) != 0);
        gtk_tree_view_set_grid_lines(view, (c.exStyle & LVS_EX_GRIDLINES) ? GTK_TREE_VIEW_GRID_LINES_BOTH
                                                                          : GTK_TREE_VIEW_GRID_LINES_NONE);
    }
    const size_t rows = listBox ? c.items.size() : c.rows.size();
    GtkTreeModel* model = GTK_TREE_MODEL(wd.store);
    // Rows are removed or appended at the end and then filled again in place. Clearing the store
    // on each sync would lose the scroll position and the cursor.
    while (static_cast<size_t>(gtk_tree_model_iter_n_children(model, nullptr)) > rows) {
        GtkTreeIter last;
        gtk_tree_model_iter_nth_child(model, &last, nullptr, gtk_tree_model_iter_n_children(model, nullptr) - 1);
        gtk_list_store_remove(wd.store, &last);
    }
    while (static_cast<size_t>(gtk_tree_model_iter_n_children(model, nullptr)) < rows) {
        GtkTreeIter it;
        gtk_list_store_append(wd.store, &it);
    }
    HWND handle = c.handle;
    for (size_t r = 0; r < rows; ++r) {
        GtkTreeIter it;
        gtk_tree_model_iter_nth_child(model, &it, nullptr, static_cast<gint>(r));
        COLORREF fg = RGB(0, 0, 0), bg = RGB(255, 255, 255);
        if (!listBox) core::RowColours(c, static_cast<int>(r), &fg, &bg);
        // The control is found again by its handle after RowColours. If it is gone, or has lost
        // this row, the whole sync of the list stops here.
        ControlData* now = core::FindControl(handle);
        if (!now || r >= (listBox ? now->items.size() : now->rows.size())) return;
        // State image 2 is the ticked box and 1 the empty one. Only those bits are compared, so
        // selection and focus bits do not matter.
        gboolean checked = !listBox && (now->rows[r].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        gtk_list_store_set(wd.store, &it, 0, checked, static_cast<gint>(columns + 1), Hex(bg).c_str(),
                           static_cast<gint>(columns + 2), Hex(fg).c_str(), -1);
        for (size_t col = 0; col < columns; ++col) {
            // A row may have fewer texts than there are columns; the missing cells show empty. The
            // expression makes a temporary string, which the const reference keeps alive to the
            // end of the loop body.
            const std::string& text = listBox ? now->items[r] : (col < now->rows[r].texts.size() ? now->rows[r].texts[col] : std::string());
            gtk_list_store_set(wd.store, &it, static_cast<gint>(1 + col), Cp932ToUtf8(text).c_str(), -1);
        }
    }
    ControlData* now = core::FindControl(handle);
    if (!now) return;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    // The selection is rebuilt from nothing. The "changed" signals this causes are ignored because
    // Sync holds the guard. A list box whose current item is -1 ends with no row selected.
    gtk_tree_selection_unselect_all(selection);
    for (size_t r = 0; r < rows; ++r) {
        bool on = listBox ? static_cast<int>(r) == now->current : (now->rows[r].state & LVIS_SELECTED) != 0;
        if (!on) continue;
        GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(r), -1);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
    }
    // A one-time request: once served it goes back to -1, or each later sync would pull the view
    // away from where the player scrolled. A row that does not exist yet leaves the request
    // waiting.
    if (now->scrollTo >= 0 && static_cast<size_t>(now->scrollTo) < rows) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(now->scrollTo, -1);
        gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
        now->scrollTo = -1;
    }
}

// Brings one widget in line with the model. It must run under the Syncing guard, since most of the
// setters below emit the same signals as the player's actions.
void SyncControl(Widget& wd, ControlData& c) {
    GtkWidget* w = wd.inner;
    switch (c.kind) {
    case ControlKind::Button:
        gtk_button_set_label(GTK_BUTTON(w), Label(c.text).c_str());
        break;
    case ControlKind::CheckBox:
    case ControlKind::Radio:
        gtk_button_set_label(GTK_BUTTON(w), Label(c.text).c_str());
        // Any state other than BST_CHECKED, the third state included, shows as not checked.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), c.check == BST_CHECKED);
        break;
    case ControlKind::GroupBox:
        // Null removes the label altogether, so the frame's line is drawn unbroken.
        gtk_frame_set_label(GTK_FRAME(w), c.text.empty() ? nullptr : Label(c.text).c_str());
        break;
    case ControlKind::Text:
        gtk_label_set_text(GTK_LABEL(w), Label(c.text).c_str());
        break;
    case ControlKind::Frame:
        gtk_widget_queue_draw(w);
        break;
    case ControlKind::Edit:
        if (GTK_IS_TEXT_VIEW(w)) {
            // Drops the CRs that OnBufferChanged adds, so "a\r\nb" is compared and shown as
            // "a\nb". The buffer is set only when the text differs, because setting it moves the
            // caret.
            std::string lf;
            for (char ch : c.text)
                if (ch != '\r') lf += ch;
            std::string utf = Cp932ToUtf8(lf);
            GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w));
            GtkTextIter start, end;
            gtk_text_buffer_get_bounds(b, &start, &end);
            gchar* shown = gtk_text_buffer_get_text(b, &start, &end, FALSE);
            if (utf != shown) gtk_text_buffer_set_text(b, utf.c_str(), -1);
            g_free(shown);
        } else if (Cp932ToUtf8(c.text) != gtk_entry_get_text(GTK_ENTRY(w))) {
            gtk_entry_set_text(GTK_ENTRY(w), Cp932ToUtf8(c.text).c_str());
        }
        break;
    case ControlKind::ListView:
    case ControlKind::ListBox:
        SyncList(wd, c);
        break;
    case ControlKind::Tab: {
        GtkNotebook* nb = GTK_NOTEBOOK(w);
        while (gtk_notebook_get_n_pages(nb) > static_cast<int>(c.items.size())) gtk_notebook_remove_page(nb, -1);
        // The pages are empty boxes that only give the notebook its tabs. A dialog used as a page
        // stands in its parent dialog's fixed container, as ContainerOf finds it, and not inside
        // the notebook.
        for (size_t i = 0; i < c.items.size(); ++i) {
            if (static_cast<int>(i) >= gtk_notebook_get_n_pages(nb)) {
                GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
                // A notebook refuses to switch to a page whose widget is hidden, so the page is
                // shown before set_current_page needs it.
                gtk_widget_show(page);
                gtk_notebook_append_page(nb, page, nullptr);
            }
            gtk_notebook_set_tab_label_text(nb, gtk_notebook_get_nth_page(nb, static_cast<int>(i)),
                                            Cp932ToUtf8(c.items[i]).c_str());
        }
        if (c.current >= 0 && c.current < gtk_notebook_get_n_pages(nb)) gtk_notebook_set_current_page(nb, c.current);
        break;
    }
    case ControlKind::Trackbar:
        // The upper limit is kept at least one above the lower: limits of 0 and 0 give a range of
        // 0 to 1. The range goes before the value, because GTK clamps the value to whatever range
        // is set at that moment.
        gtk_range_set_range(GTK_RANGE(w), c.rangeMin, std::max(c.rangeMax, c.rangeMin + 1));
        gtk_range_set_value(GTK_RANGE(w), c.position);
        break;
    }
    // Set on the outer widget, so that scroll bars are disabled along with the control inside.
    gtk_widget_set_sensitive(wd.outer, c.enabled);
    std::string tip = core::ToolTipFor(c.handle);
    gtk_widget_set_tooltip_text(wd.outer, tip.empty() ? nullptr : Cp932ToUtf8(tip).c_str());
}

// Puts the widget into its container the first time and moves it after that. The rectangle is
// shifted by the offsets from ContainerOf: left 10 with dx = 100 stands at 110. Does nothing for a
// top-level window.
void Place(Widget& wd, HWND h) {
    core::WindowData* w = core::Find(h);
    int dx = 0, dy = 0;
    GtkWidget* container = ContainerOf(h, &dx, &dy);
    if (!w || !container) return;
    RECT r{w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy};
    if (!gtk_widget_get_parent(wd.outer)) {
        gtk_fixed_put(GTK_FIXED(container), wd.outer, r.left, r.top);
    } else if (r.left != wd.placed.left || r.top != wd.placed.top) {
        gtk_fixed_move(GTK_FIXED(container), wd.outer, r.left, r.top);
    }
    // A fixed container gives a child the size it requests. The floor of 1 covers empty or
    // inverted rectangles.
    gtk_widget_set_size_request(wd.outer, std::max<int>(r.right - r.left, 1), std::max<int>(r.bottom - r.top, 1));
    wd.placed = r;
}

void Sync(HWND h);

// Builds the window and everything under it.
void Build(HWND h) {
    core::WindowData* w = core::Find(h);
    // Already built windows are left alone, so Flush may ask for one that an earlier Build has
    // covered.
    if (!w || S().widgets.count(h)) return;
    if (core::DialogData* d = core::FindDialog(h)) {
        Widget wd;
        wd.fixed = gtk_fixed_new();
        RECT client{};
        GetClientRect(h, &client);
        gtk_widget_set_size_request(wd.fixed, client.right, client.bottom);
        if (!(w->style & WS_CHILD)) {
            wd.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            ApplyFont(wd.window, d->resource);
            gtk_window_set_resizable(GTK_WINDOW(wd.window), FALSE);
            gtk_window_set_type_hint(GTK_WINDOW(wd.window), GDK_WINDOW_TYPE_HINT_DIALOG);
            // The parent of a top-level dialog is its owner. Modal keeps the player's input out of
            // the owner while the dialog is open.
            if (GtkWindow* owner = NativeWindowOf(w->parent)) {
                gtk_window_set_transient_for(GTK_WINDOW(wd.window), owner);
                gtk_window_set_modal(GTK_WINDOW(wd.window), TRUE);
            }
            gtk_container_add(GTK_CONTAINER(wd.window), wd.fixed);
            g_signal_connect(wd.window, "key-press-event", G_CALLBACK(OnDialogKey), h);
            g_signal_connect(wd.window, "delete-event", G_CALLBACK(OnDialogDelete), h);
            WatchActivity(wd.window);
            wd.outer = wd.window;
            S().widgets[h] = wd;
        } else {
            wd.outer = wd.fixed;
            S().widgets[h] = wd;
            // Works on the entry in the map and not on the local copy, so that the rectangle Place
            // stores is kept.
            Place(S().widgets[h], h);
        }
    } else if (ControlData* c = core::FindControl(h)) {
        // Tool tips get no widget of their own: SyncControl sets their text on the control they
        // belong to.
        if (c->cls == core::ControlClass::ToolTip) return;
        S().widgets[h] = MakeControl(h, *c);
        Place(S().widgets[h], h);
    } else {
        return;
    }
    // The order matters. The window is in the map already, because its children look up its
    // container there. Its own Sync comes last, because that shows the whole tree and then hides
    // the invisible pages, whose widgets must exist by then.
    for (HWND child : core::ChildrenOf(h)) Build(child);
    Sync(h);
}

void Sync(HWND h) {
    auto it = S().widgets.find(h);
    core::WindowData* w = core::Find(h);
    if (it == S().widgets.end() || !w) return;
    Widget& wd = it->second;
    Syncing guard;
    if (wd.window) {
        gtk_window_set_title(GTK_WINDOW(wd.window), Cp932ToUtf8(w->title).c_str());
        gtk_window_move(GTK_WINDOW(wd.window), w->rect.left, w->rect.top);
    } else {
        Place(wd, h);
    }
    if (ControlData* c = core::FindControl(h)) SyncControl(wd, *c);
    // Child controls are shown whatever their visible flag says. Dialogs, whether top-level or
    // used as pages, follow the flag.
    bool shown = w->visible || ((w->style & WS_CHILD) && core::FindControl(h));
    if (core::FindDialog(h) && (w->style & WS_CHILD)) shown = w->visible;
    if (shown) {
        // Reaches everything inside the widget, so it also shows pages the model has hidden; the
        // loop below hides those again.
        gtk_widget_show_all(wd.outer);
        // Pages hidden inside stay hidden.
        for (HWND child : core::ChildrenOf(h))
            if (core::FindDialog(child) && !core::Find(child)->visible)
                if (auto c = S().widgets.find(child); c != S().widgets.end()) gtk_widget_hide(c->second.outer);
    } else {
        gtk_widget_hide(wd.outer);
    }
    // Autosizing has an effect only on a realized view, so it comes after the showing step.
    if (ControlData* c = core::FindControl(h); c && c->kind == ControlKind::ListView)
        gtk_tree_view_columns_autosize(GTK_TREE_VIEW(wd.inner));
}

// A PNG of a top-level window into NUV_DIALOG_SHOTS, named `name`-NN.png.
void SaveWindowShot(GtkWidget* window, const std::string& name) {
    const char* folder = std::getenv("NUV_DIALOG_SHOTS");
    // Null when the variable is not set, when there is no window, or when the window has not been
    // realized. No number is used up in those cases.
    GdkWindow* gw = folder && window ? gtk_widget_get_window(window) : nullptr;
    if (!gw) return;
    int width = gdk_window_get_width(gw), height = gdk_window_get_height(gw);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gw, 0, 0, width, height);
    if (!shot) return;
    char path[512];
    // The numbering is shared by dialogs and the about box: a first picture "dialog-120-01.png"
    // may be followed by "about-02.png".
    std::snprintf(path, sizeof path, "%s/%s-%02d.png", folder, name.c_str(), ++S().shots);
    gdk_pixbuf_save(shot, path, "png", nullptr, nullptr);
    g_object_unref(shot);
}

void SaveShot(HWND dialog) {
    auto it = S().widgets.find(dialog);
    if (it != S().widgets.end())
        SaveWindowShot(it->second.window, "dialog-" + std::to_string(dialog::ResourceOf(dialog)));
}

gboolean Flush(gpointer) {
    S().idle = 0;
    std::set<HWND> dirty;
    // Taken out before any work, with the idle id already cleared, so a Changed made during a Sync
    // lands in the fresh set and queues a new idle call instead of altering the set being walked.
    dirty.swap(S().dirty);
    for (HWND h : dirty) {
        // The window may have gone since it was marked.
        if (!core::Find(h)) continue;
        if (S().widgets.count(h)) {
            Sync(h);
            continue;
        }
        HWND top = core::TopDialogOf(h);
        core::WindowData* tw = core::Find(top);
        // A dialog gets its widgets only once it is visible. The mark is dropped here, so another
        // Changed has to come when it is shown.
        if (!tw || !tw->visible) continue;
        if (!S().widgets.count(top)) {
            // Covers the marked window too, as it lies somewhere under the top dialog.
            Build(top);
            continue;
        }
        // A page made after its dialog was shown: build it under its parent.
        HWND root = h;
        // Climbs until the parent already has a widget. For a new control in a new page of a built
        // dialog, the control's parent has none, so root becomes the page; the page's parent has
        // one, so the climb stops and the page is built with its control.
        while (core::Find(root) && (core::Find(root)->style & WS_CHILD) && !S().widgets.count(core::Find(root)->parent))
            root = core::Find(root)->parent;
        Build(root);
    }
    return G_SOURCE_REMOVE;
}

// Does nothing itself. Its firing is what wakes a blocking g_main_context_iteration.
gboolean Tick(gpointer) { return G_SOURCE_CONTINUE; }

// NUV_DIALOG_SCRIPT, read when the first dialog or box of the run opens.
void LoadDialogScript() {
    static bool loaded = false;
    const char* script = std::getenv("NUV_DIALOG_SCRIPT");
    if (script && !loaded) {
        loaded = true;
        core::script::LoadFile(script);
    }
}

}  // namespace

// Only marks the window, so it may be called many times in a row or from inside a signal handler.
// No widget is touched before Flush.
void Changed(HWND hwnd) {
    S().dirty.insert(hwnd);
    if (!S().idle) S().idle = g_idle_add(Flush, nullptr);
}

// The entry leaves the map before the widget is destroyed, so signals sent during destruction find
// nothing under this handle. Destroying a container also destroys what it holds, so children must
// be reported gone before their container.
void Gone(HWND hwnd) {
    S().dirty.erase(hwnd);
    auto it = S().widgets.find(hwnd);
    if (it == S().widgets.end()) return;
    Widget wd = it->second;
    S().widgets.erase(it);
    if (wd.store) g_object_unref(wd.store);
    if (wd.outer) gtk_widget_destroy(wd.outer);
}

// Asks for a redraw only and compares nothing with the model. Dialogs have no inner widget and are
// passed over.
void Present(HWND hwnd) {
    auto it = S().widgets.find(hwnd);
    if (it != S().widgets.end() && it->second.inner) gtk_widget_queue_draw(it->second.inner);
}

// Null for a dialog that is a child of another and for one not built yet.
GtkWindow* WindowOf(HWND dialog) {
    auto it = S().widgets.find(dialog);
    return it != S().widgets.end() && it->second.window ? GTK_WINDOW(it->second.window) : nullptr;
}

void RunModal(HWND dialog) {
    // A short tick keeps posted messages and paints moving while GTK has nothing to do.
    guint tick = g_timeout_add(20, Tick, nullptr);
    LoadDialogScript();
    gint64 next = g_get_monotonic_time() + 700000;
    // The dialog may be marked as ended or be gone from the model altogether; both stop the loop.
    auto ended = [dialog] {
        core::DialogData* d = core::FindDialog(dialog);
        return !d || d->ended;
    };
    while (!ended()) {
        // Called directly so that widgets are up to date before the loop waits. An idle call still
        // queued then finds an empty set.
        Flush(nullptr);
        core::PumpModal();
        // The messages just handled may have ended the dialog; without this test the loop would
        // wait once more for it.
        if (ended()) break;
        // Scripted actions come one at a time, each after the dialog has been drawn.
        if (core::script::HasLine(dialog::ResourceOf(dialog)) && g_get_monotonic_time() >= next) {
            // The picture shows the dialog before the action. The first action waits 700 ms and
            // each later one 500 ms; the clock counts in microseconds.
            SaveShot(dialog);
            core::script::PerformNext(dialog);
            next = g_get_monotonic_time() + 500000;
            // Goes back to the top without waiting, so the effect of the action is shown, or the
            // end of the dialog noticed, at once.
            continue;
        }
        // Blocks until GTK has something to do, which the tick limits to about 20 ms.
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(tick);
}

bool ChooseColour(GtkWindow* parent, COLORREF* colour, COLORREF* custom) {
    LoadDialogScript();
    std::optional<COLORREF> scripted;
    // A script can answer in the player's place. An empty value stands for cancel: the colour is
    // left as it was and false is returned.
    if (core::script::TakeColour(&scripted)) {
        if (scripted) *colour = *scripted;
        return scripted.has_value();
    }
    GtkWidget* chooser = gtk_color_chooser_dialog_new(U8(u8"色の設定"), parent);
    GdkRGBA rgba{(*colour & 0xFF) / 255.0, ((*colour >> 8) & 0xFF) / 255.0, ((*colour >> 16) & 0xFF) / 255.0, 1};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
    // The caller must pass 16 custom colours. They are offered as two rows of eight and are not
    // written back.
    std::vector<GdkRGBA> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({(custom[i] & 0xFF) / 255.0, ((custom[i] >> 8) & 0xFF) / 255.0, ((custom[i] >> 16) & 0xFF) / 255.0, 1});
    gtk_color_chooser_add_palette(GTK_COLOR_CHOOSER(chooser), GTK_ORIENTATION_HORIZONTAL, 8, 16, palette.data());
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &rgba);
    WatchActivity(chooser);
    // 0 while the box is open, 1 for OK, 2 for any other way out. The handler writes through the
    // address of this local, which outlives the loop.
    int answer = 0;
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkDialog*, gint r, gpointer p) {
                         *static_cast<int*>(p) = r == GTK_RESPONSE_OK ? 1 : 2;
                     }),
                     &answer);
    gtk_widget_show_all(chooser);
    while (!answer) {
        core::PumpModal();
        if (!answer) g_main_context_iteration(nullptr, TRUE);
    }
    if (answer == 1) {
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &rgba);
        // Rounds to the nearest step, so a colour that was not touched comes back the same: 128 /
        // 255 times 255 plus 0.5 is cut to 128.
        auto byte = [](double v) { return static_cast<BYTE>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
        *colour = RGB(byte(rgba.red), byte(rgba.green), byte(rgba.blue));
    }
    gtk_widget_destroy(chooser);
    return answer == 1;
}

void About(GtkWindow* parent, const std::string& title, const std::string& other, HICON icon) {
    GtkWidget* about = gtk_dialog_new_with_buttons(Cp932ToUtf8(title).c_str(), parent,
                                                   GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                   "OK", GTK_RESPONSE_OK, nullptr);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    if (GdkPixbuf* pixbuf = IconPixbuf(icon)) {
        gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(pixbuf), FALSE, FALSE, 0);
        // The image widget holds its own reference to the picture.
        g_object_unref(pixbuf);
    }
    std::string text = Cp932ToUtf8(title) + "\n" + Cp932ToUtf8(other);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(about))), box, TRUE, TRUE, 0);
    WatchActivity(about);
    bool done = false;
    g_signal_connect(about, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer p) { *static_cast<bool*>(p) = true; }), &done);
    gtk_widget_show_all(about);
    // A scripted box is pictured once drawn, then closed as its OK button would close it.
    LoadDialogScript();
    const bool scripted = core::script::TakeAbout();
    // Without a tick the blocking wait below could sleep past the closing time when no event
    // arrives. A box closed by the player needs none, since the click itself wakes the loop.
    guint tick = scripted ? g_timeout_add(20, Tick, nullptr) : 0;
    const gint64 closeAt = g_get_monotonic_time() + 700000;
    while (!done) {
        core::PumpModal();
        if (scripted && g_get_monotonic_time() >= closeAt) {
            SaveWindowShot(about, "about");
            // The response handler runs inside this call, so done is already set at the test below
            // and the loop ends without another wait.
            gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_OK);
        }
        if (!done) g_main_context_iteration(nullptr, TRUE);
    }
    if (tick) g_source_remove(tick);
    gtk_widget_destroy(about);
}

}  // namespace nuv::backend::gtk_dialogs
