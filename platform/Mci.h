// The MCI digital-video device as the game's GDI-mode movie player uses it: open a file as an
// element, milliseconds as the time format, a destination rectangle in a playback window, seek to
// the start, play with a notification, stop, close.
//
// What the game relies on:
// - Open (MCI_OPEN_ELEMENT, no device type) reads the file as a movie (FFmpeg, as platform/Movie.h's
//   stream does: pictures decoded on a worker, the sound through our mixer, its clock the sound
//   played) and gives a non-zero device id; a file that is no movie gives MCIERR_FILE_NOT_FOUND
//   or MCIERR_INVALID_FILE and no device.
// - While playing, the picture due is drawn into the playback window's client image, stretched to
//   the destination rectangle (left, top, width, height), whenever the user-interface thread takes
//   messages (PeekMessageA, GetMessageA, a modal box's loop): the game's frame loop keeps going.
// - Play with MCI_NOTIFY posts MM_MCINOTIFY (wParam MCI_NOTIFY_SUCCESSFUL, lParam the device id) to
//   the callback window once the movie has played to its end; a stop or close before that posts
//   MCI_NOTIFY_ABORTED instead.
// - Every command answers at once (MCI_WAIT changes nothing); 0 is success.
// - Headless faults (nuv::headless::FailMci) make a command fail as a device that refuses would.
#pragma once

#include "platform/MmSystem.h"
#include "platform/Win32.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_SET = 0x080D;
constexpr UINT MCI_WINDOW = 0x0841;
constexpr UINT MCI_PUT = 0x0842;

constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;
constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_DGV_RECT = 0x00010000;
constexpr DWORD MCI_DGV_PUT_DESTINATION = 0x00040000;
constexpr DWORD MCI_DGV_WINDOW_HWND = 0x00010000;

constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr MCIERROR MCIERR_HARDWARE = 262;
constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = 266;
constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = 293;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
constexpr MCIERROR MCIERR_INVALID_FILE = 296;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;

struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback;
};
struct MCI_OPEN_PARMSA {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID;
    const char* lpstrDeviceType;
    const char* lpstrElementName;  // CP932
    const char* lpstrAlias;
};
struct MCI_SET_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};
struct MCI_DGV_PUT_PARMS {
    DWORD_PTR dwCallback;
    RECT rc;  // left, top, width, height
};
struct MCI_DGV_WINDOW_PARMSA {
    DWORD_PTR dwCallback;
    HWND hWnd;
    UINT nCmdShow;
    char* lpstrText;
};
struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTo;
};
struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback;  // the window MM_MCINOTIFY goes to (an HWND)
    DWORD dwFrom;
    DWORD dwTo;
};

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params);
