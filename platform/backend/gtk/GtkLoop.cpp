/*
 * Drives GLib's default main context by hand so that the outcome of an empty turn can be reused.
 * Poll asks StillQuiet first; unless that holds, Turn runs prepare, query, poll, check and
 * dispatch, recording the descriptors and deadline that StillQuiet later tests. Only an empty turn
 * outside a modal loop, with an X11 display, sets m_quiet.
 */
#include "platform/backend/gtk/GtkLoop.h"

#include <gdk/gdk.h>

#include <climits>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace nuv::backend {

int GtkLoop::Poll(int limit) {
    if (StillQuiet()) return 0;
    int dispatched = 0;
    while (dispatched < limit && Turn()) ++dispatched;
    return dispatched;
}

// One turn as g_main_context_iteration (context, FALSE) takes it, keeping what the poll watched.
bool GtkLoop::Turn() {
    GMainContext* context = g_main_context_default();
    // Acquiring fails while another thread owns the context; the recorded state then stays as it
    // was.
    if (!g_main_context_acquire(context)) return g_main_context_iteration(context, FALSE);
    m_quiet = false;
    const int64_t start = g_get_monotonic_time();
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = 0;
    // The query returns the count needed, even beyond the array: with room for 2 and 3 needed, it
    // grows and asks again.
    for (;;) {
        m_count = g_main_context_query(context, priority, &timeout, m_fds.data(), static_cast<gint>(m_fds.size()));
        if (m_count <= static_cast<int>(m_fds.size())) break;
        m_fds.resize(static_cast<size_t>(m_count));
    }
    if (m_count > 0) g_main_context_get_poll_func(context)(m_fds.data(), static_cast<guint>(m_count), 0);
    const bool ready = g_main_context_check(context, priority, m_fds.data(), m_count) != 0;
    bool clean = !ready && m_modal == 0;
    if (ready) g_main_context_dispatch(context);
    g_main_context_release(context);
    if (!clean) return ready;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    m_xdisplay = display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
#endif
    if (!m_xdisplay) return false;
    m_quiet = true;
    m_lastTurn = start;
    // A negative timeout means no timer is pending; 16 ms gives start + 16000 us.
    m_deadline = timeout < 0 ? INT64_MAX : start + int64_t{timeout} * 1000;
    return false;
}

bool GtkLoop::StillQuiet() {
    if (!m_quiet || m_modal > 0) return false;
    const int64_t now = g_get_monotonic_time();
    if (now >= m_deadline || now - m_lastTurn >= kLongestQuietUs) return false;
#ifdef GDK_WINDOWING_X11
    // Events Xlib has read already (while waiting for an answer) leave nothing on the socket.
    if (XEventsQueued(static_cast<Display*>(m_xdisplay), QueuedAlready) > 0) return false;
#endif
    for (int i = 0; i < m_count; ++i) m_fds[static_cast<size_t>(i)].revents = 0;
    // A g_poll error returns -1, not 0, so it also leads to a full turn.
    return m_count == 0 || g_poll(m_fds.data(), static_cast<guint>(m_count), 0) == 0;
}

}  // namespace nuv::backend
