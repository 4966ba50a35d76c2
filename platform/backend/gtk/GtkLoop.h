// Turns of GLib's main loop for the frame's message poll. A full turn prepares every source, which
// asks the X connection for events (two reads and a poll); at a waiting page that happens every
// frame and finds nothing. After a turn that found nothing ready, the next polls only look at what
// could change that: the descriptors the loop watches, Xlib's queue, the loop's next timeout, and
// whether this program touched GTK since. Sources reach the loop through the backend only, which
// reports each such call (Touched), so a source it adds is prepared at the next poll.
#pragma once

#include <glib.h>

#include <cstdint>
#include <vector>

namespace nuv::backend {

class GtkLoop {
public:
    // Runs pending work without waiting: at most `limit` turns, fewer when a turn finds nothing;
    // none while the loop is known quiet. Returns the number of turns that dispatched something.
    int Poll(int limit);
    // GTK was called (widgets, windows, a source added): the next poll takes a full turn.
    void Touched() { m_quiet = false; }
    // A modal loop of the backend turns GLib itself: no turn is skipped while one runs.
    void EnterModal() { ++m_modal; m_quiet = false; }
    void LeaveModal() { --m_modal; m_quiet = false; }

    // A full turn at least this often, whatever the checks say.
    static constexpr int64_t kLongestQuietUs = 250000;

private:
    bool StillQuiet();
    bool Turn();

    std::vector<GPollFD> m_fds;  // what the last full turn watched
    int m_count = 0;
    bool m_quiet = false;
    int m_modal = 0;
    int64_t m_deadline = 0;      // when the loop's nearest timeout falls due (monotonic us)
    int64_t m_lastTurn = 0;
    void* m_xdisplay = nullptr;  // the X connection, when GDK runs on X11
};

}  // namespace nuv::backend
