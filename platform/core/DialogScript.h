// Scripted dialog actions, colour answers and About boxes closed (NUV_INPUT lines in headless,
// NUV_DIALOG_SCRIPT under GTK): dialog actions are queued per dialog resource and performed by
// the backends' modal loops through the player's actions of platform/DialogInput.h.
#pragma once

#include <optional>
#include <string>

#include "platform/Gdi.h"
#include "platform/Win32.h"

namespace nuv::core::script {

// "RES VERB ..." (the rest of a "dialog" line); false when it cannot be read.
bool AddDialogLine(const std::string& rest);
// "RRGGBB" or "cancel".
bool AddColourLine(const std::string& rest);
// "ok": the next About box is closed with OK (under GTK once it has been drawn).
bool AddAboutLine(const std::string& rest);
// Whether an About box was scripted to be closed, taking that line.
bool TakeAbout();
void QueueColour(std::optional<COLORREF> colour);
// The next scripted colour answer; false when none is queued.
bool TakeColour(std::optional<COLORREF>* answer);
bool HasLine(WORD resource);
// Performs the next line for the dialog's resource; a line on stderr when it does nothing.
void PerformNext(HWND dialog);
// Reads a file of "dialog", "color" and "about" lines; false (with a line on stderr) when unreadable.
bool LoadFile(const std::string& path);
void Reset();

}  // namespace nuv::core::script
