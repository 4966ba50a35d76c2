// Files and paths.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Win32.h"

// The current directory as a Windows path on drive C: ("C:\" for the root, "C:\games\velmora"),
// in CP932. Returns the length without the terminator; when `size` is too small nothing is written
// and the size needed, terminator included, is returned.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);

// Reading files through kernel handles. Paths are Windows paths in CP932 (or POSIX paths), mapped
// by nuv::HostPath. Only opening for reading is offered: GENERIC_READ with OPEN_EXISTING; the
// sharing mode, attributes and template are accepted and ignored (nothing here locks files).
// INVALID_HANDLE_VALUE when the file is missing, is not a regular file (a folder, a named pipe, a
// device: never waited for) or the mode is another.
HANDLE CreateFileA(const char* name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
// Reads up to `toRead` bytes from the file position on; `*read` gets the count, fewer at the end
// of the file and 0 past it (still TRUE). FALSE for a handle that is no open file. `overlapped`
// must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED* overlapped);
// Moves the file position (FILE_BEGIN, FILE_CURRENT, FILE_END; `high` may be null, then the
// distance is a signed 32-bit number) and returns the low 32 bits of the new position; past the
// end is allowed. INVALID_SET_FILE_POINTER for a bad handle or a negative position.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
// The size's low 32 bits, the high ones through `high` when given; INVALID_FILE_SIZE for a bad
// handle.
DWORD GetFileSize(HANDLE file, DWORD* high);
// Closes any handle of the kernel handle table; FALSE for one that is not open. Handle values are
// never reused.
BOOL CloseHandle(HANDLE object);

// Creates one folder (its parent must exist); FALSE when it exists already or cannot be made.
BOOL CreateDirectoryA(const char* path, SECURITY_ATTRIBUTES* security);

// Listing a folder: the pattern's folder part is mapped like any path, its last part may hold `*`
// and `?`, which match without regard to ASCII letter case (FILE3.SAV matches "*.sav"). Entries
// come in byte order of their CP932 names, folders included, "." and ".." left out.
// INVALID_HANDLE_VALUE when nothing matches or the folder cannot be read.
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD MAX_PATH = 260;
struct FILETIME {
    DWORD dwLowDateTime, dwHighDateTime;
};
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime, ftLastAccessTime, ftLastWriteTime;  // not kept: 0
    DWORD nFileSizeHigh, nFileSizeLow;
    DWORD dwReserved0, dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
// Removes a file (not a folder); FALSE when it cannot.
BOOL DeleteFileA(const char* name);

namespace nuv {

// The host path of a Windows path. A drive letter goes through the drive table ("C:" is "/";
// "D:" alone or "D:name" is the drive's root); a path starting with one backslash is on C:; a
// POSIX path or a relative one stays as it is. Single-byte backslashes become "/", a 0x5C trail
// byte of a double-byte character does not; the name is converted to UTF-8. When the exact name is
// missing, each component is looked up without regard to ASCII letter case (the first match in
// byte order wins); from the first component that does not exist on, the rest is kept as given.
// Empty for a drive letter the table does not hold.
std::string HostPath(const char* windowsPath);

// fopen with a mapped path and the same modes; null when the path cannot be mapped or opened, or
// names something other than a regular file (reading never waits on a named pipe).
std::FILE* OpenFile(const char* windowsPath, const char* mode);

// Replaces the file whole: written to a temporary file in the same folder, flushed to disk and
// renamed over the old one, and the folder flushed after the rename, so a failed write (or a kill)
// leaves the old file as it was. The temporary files of this target that writers which no longer
// run left behind are removed first. False when the file cannot be created or written.
bool WriteWholeFile(const char* windowsPath, const void* data, size_t size);

}  // namespace nuv
