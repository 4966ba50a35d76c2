// RIFF reading over a memory block; every header is checked against the block's end.
#include <cstring>

#include "platform/Mmio.h"

// A read position over the caller's buffer, which is not copied and must outlive the handle.
struct HMMIO__ {
    const uint8_t* data;
    uint64_t size;
    uint64_t position;
};

namespace {
// Assembled byte by byte, so neither alignment nor host byte order matters.
DWORD ReadU32(const uint8_t* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
}  // namespace

HMMIO mmioOpenA(char*, MMIOINFO* info, DWORD flags) {
    if (!info) return nullptr;
    if (info->fccIOProc != FOURCC_MEM || !info->pchBuffer || info->cchBuffer < 0 || flags != MMIO_READ) {
        info->wErrorRet = MMIOERR_CANNOTOPEN;
        return nullptr;
    }
    info->wErrorRet = 0;
    auto* h = new HMMIO__{reinterpret_cast<const uint8_t*>(info->pchBuffer), static_cast<uint64_t>(info->cchBuffer), 0};
    info->hmmio = h;
    return h;
}

MMRESULT mmioClose(HMMIO h, UINT) {
    if (!h) return MMSYSERR_INVALHANDLE;
    delete h;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioDescend(HMMIO h, MMCKINFO* ck, const MMCKINFO* parent, UINT flags) {
    if (!h || !ck) return MMSYSERR_INVALPARAM;
    uint64_t end = h->size;
    if (parent) {
        // Summed in 64 bits so that a huge cksize cannot wrap; a parent claiming more than the
        // block holds is cut to the block's end.
        uint64_t parentEnd = static_cast<uint64_t>(parent->dwDataOffset) + parent->cksize;
        if (parentEnd < end) end = parentEnd;
    }
    FOURCC wantId = ck->ckid;
    FOURCC wantType = ck->fccType;
    uint64_t pos = h->position;
    for (;;) {
        // A failed search leaves h->position and `ck` as they were.
        if (pos + 8 > end) return MMIOERR_CHUNKNOTFOUND;
        FOURCC id = ReadU32(h->data + pos);
        DWORD size = ReadU32(h->data + pos + 4);
        bool form = id == FOURCC_RIFF || id == FOURCC_LIST;
        FOURCC type = 0;
        if (form) {
            if (pos + 12 > end) return MMIOERR_CHUNKNOTFOUND;
            type = ReadU32(h->data + pos + 8);
        }
        bool match;
        if (flags & MMIO_FINDRIFF) {
            match = id == FOURCC_RIFF && type == wantType;
        } else if (flags & MMIO_FINDLIST) {
            match = id == FOURCC_LIST && type == wantType;
        } else if (flags & MMIO_FINDCHUNK) {
            match = id == wantId;
        } else {
            match = true;
        }
        if (match) {
            ck->ckid = id;
            ck->cksize = size;
            ck->fccType = type;
            ck->dwDataOffset = static_cast<DWORD>(pos + 8);
            ck->dwFlags = 0;
            // A form's type counts as part of its data: for a RIFF at 0 dwDataOffset is 8 while
            // reading goes on at 12. For a plain chunk the two are equal.
            h->position = pos + (form ? 12 : 8);
            return MMSYSERR_NOERROR;
        }
        // Chunks start on even distances, so an odd size has a pad byte: 5 bytes at 12 lead to 12
        // + 8 + 5 + 1 = 26. A list that does not match is passed over whole, without a search
        // inside it.
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
}

MMRESULT mmioAscend(HMMIO h, MMCKINFO* ck, UINT) {
    if (!h || !ck) return MMSYSERR_INVALPARAM;
    // Computed from `ck` alone, so it does not matter how much of the chunk was read.
    uint64_t next = static_cast<uint64_t>(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    if (next > h->size) {
        h->position = h->size;
        return MMIOERR_CANNOTSEEK;
    }
    h->position = next;
    return MMSYSERR_NOERROR;
}
