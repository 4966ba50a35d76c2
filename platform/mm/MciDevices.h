// The MCI devices' side that the platform core and the headless backend call.
#pragma once

namespace nuv::mm {

// Draws every playing device's due picture and posts the notification of one that ended; called
// wherever the user-interface thread takes messages.
void ShowMciMovies();

enum class MciFaultKind { Open, TimeFormat, NoDevice, Play };
void InjectMciFault(MciFaultKind kind, int count);
// Closes every device and forgets the faults (headless reset).
void ResetMci();

}  // namespace nuv::mm
