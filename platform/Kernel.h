// Named mutexes, the last error and the drives.
#pragma once

#include "platform/Win32.h"

constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
constexpr DWORD SYNCHRONIZE = 0x00100000;

// The calling thread's last error, set by CreateMutexA and OpenMutexA.
DWORD GetLastError();
void SetLastError(DWORD code);

// Named mutexes are abstract Unix sockets bound per user: creating one is atomic, and a name stays
// taken until every handle to it is closed or the process ends. When the name is taken already,
// CreateMutexA gives a handle that holds nothing and sets ERROR_ALREADY_EXISTS; otherwise the last
// error is 0. Ownership is not modelled (only the names are used).
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* security, BOOL initialOwner, const char* name);
// A handle when the name is taken (by this or another process), else null.
HANDLE OpenMutexA(DWORD access, BOOL inherit, const char* name);
BOOL ReleaseMutex(HANDLE mutex);

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_CDROM = 5;

// "C:\", then mounted media and NUV_DRIVES letters, each terminated, the list ending in an empty
// one; read anew at every call. Returns the length without the last terminator; when `size` is too
// small nothing is written and the size needed is returned.
DWORD GetLogicalDriveStringsA(DWORD size, char* buffer);
// DRIVE_CDROM for mounted media and NUV_DRIVES letters, DRIVE_FIXED for C:, DRIVE_NO_ROOT_DIR else.
UINT GetDriveTypeA(const char* root);
