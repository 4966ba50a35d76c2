// The read-only registry: a UTF-8 text file in the registry-export format, at $NUV_REGISTRY, else
// $XDG_CONFIG_HOME/nuv/registry.reg, else ~/.config/nuv/registry.reg. Read anew at every open.
//     [HKEY_CURRENT_USER\Software\Maker\Game]
//     "INSTALL_PATH"="/games/velmora/"        (\\ and \" are escapes)
//     "INSTALL_TYPE"=dword:00000000
// Strings come back in CP932. A missing file is a missing key; a string of more than 259 bytes
// counts as missing.
#pragma once

#include "platform/Win32.h"

struct HKEY__;
using HKEY = HKEY__*;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// ERROR_FILE_NOT_FOUND when the file or the key is missing. Key names ignore case.
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// Strings are copied with their terminator (the size counts it); DWORDs as 4 bytes. With a null
// buffer only the size is given; a buffer too small gives ERROR_MORE_DATA and the size needed.
// Value names ignore case.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);
