// Multimedia I/O over a block in memory: RIFF chunks are found and left by their headers.
#pragma once

#include "platform/MmSystem.h"

struct HMMIO__;
using HMMIO = HMMIO__*;

constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');
constexpr FOURCC FOURCC_MEM = mmioFOURCC('M', 'E', 'M', ' ');

constexpr DWORD MMIO_READ = 0x00000000;
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;

constexpr MMRESULT MMIOERR_CANNOTOPEN = 259;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 263;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;

struct MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;  // FOURCC_MEM: the file is pchBuffer's cchBuffer bytes
    void* pIOProc;
    UINT wErrorRet;
    HANDLE htask;
    LONG cchBuffer;
    char* pchBuffer;
    char* pchNext;
    char* pchEndRead;
    char* pchEndWrite;
    LONG lBufOffset;
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
};

struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;        // as stored: may reach past the file
    FOURCC fccType;      // the form of a RIFF or LIST chunk
    DWORD dwDataOffset;  // of the chunk's data from the start of the file
    DWORD dwFlags;
};

// Only the memory procedure with a caller's buffer, read mode: null and wErrorRet
// MMIOERR_CANNOTOPEN otherwise (or for a null or negative-sized buffer). The block is not copied;
// it must outlive the handle.
HMMIO mmioOpenA(char* fileName, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO h, UINT flags);
// From the current position, walks chunk headers (skipping each chunk and its pad byte) until one
// matches: MMIO_FINDRIFF/MMIO_FINDLIST a RIFF/LIST chunk of form ck->fccType, MMIO_FINDCHUNK the id
// ck->ckid, no flag the next chunk. The search stays inside `parent`'s data (and the file); a
// header that does not fit gives MMIOERR_CHUNKNOTFOUND. On success the position is the chunk's
// data (after the form type for RIFF and LIST).
MMRESULT mmioDescend(HMMIO h, MMCKINFO* ck, const MMCKINFO* parent, UINT flags);
// Moves past the chunk's data and pad byte (not beyond the file's end).
MMRESULT mmioAscend(HMMIO h, MMCKINFO* ck, UINT flags);
