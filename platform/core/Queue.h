// The thread's message queue, inside the platform core.
#pragma once

#include "platform/Win32.h"

namespace nuv::core {

// Posts an input message: dropped for a dead or disabled window; a new WM_MOUSEMOVE replaces the
// pending one.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivered inside the next Peek/Get, before anything is taken.
void SendLater(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void DropMessagesOf(HWND hwnd);
void ResetQueue();
void ResetInputState();
HWND CaptureWindow();
HWND FirstWindowNeedingPaint(HWND filter);

}  // namespace nuv::core
