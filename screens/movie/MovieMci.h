// The movie player of the GDI display: the MCI device plays the file into the main window while
// the display presents nothing, until a click, Enter or the device's end notification.
#pragma once

#include <cstdint>

#include "platform/Mci.h"
#include "screens/effects/Transition.h"

class CMovieMci : public CTransition {
public:
    CMovieMci();
    ~CMovieMci() override;

    // The file's full path. True when the movie started; else its box was shown.
    bool Play(const char* path);
    // Stops and closes the device when one is open.
    void Close();
    // Ends the movie while it is listed: the display presents again, the waiter goes on.
    void Finish();
    void SetSkippable(uint32_t value) { SetClickSkip(value); }
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    MCIDEVICEID GetDeviceId() const { return m_open.wDeviceID; }

private:
    uint32_t Update();
    void Repaint();

    MCI_OPEN_PARMSA m_open{};
    RECT m_destination{};
    uint32_t m_endRequested = 0;
};
