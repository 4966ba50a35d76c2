// The Audio Compression Manager's conversions to PCM, over libavcodec: PCM (a plain copy), MS
// ADPCM, A-law, mu-law, IMA ADPCM, GSM 6.10 and MPEG layer III.
#pragma once

#include "platform/MmSystem.h"

struct HACMSTREAM__;
using HACMSTREAM = HACMSTREAM__*;
struct HACMDRIVER__;
using HACMDRIVER = HACMDRIVER__*;

constexpr MMRESULT ACMERR_NOTPOSSIBLE = 512;
constexpr MMRESULT ACMERR_BUSY = 513;
constexpr MMRESULT ACMERR_UNPREPARED = 514;

constexpr DWORD ACM_FORMATSUGGESTF_WFORMATTAG = 0x00010000;
constexpr DWORD ACM_STREAMOPENF_NONREALTIME = 0x00000004;
constexpr DWORD ACM_STREAMSIZEF_SOURCE = 0x00000000;
constexpr DWORD ACM_STREAMSIZEF_DESTINATION = 0x00000001;
constexpr DWORD ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004;
constexpr DWORD ACMSTREAMHEADER_STATUSF_DONE = 0x00010000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000;

struct ACMSTREAMHEADER {
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    BYTE* pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    BYTE* pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
    DWORD dwReservedDriver[10];
};

// With ACM_FORMATSUGGESTF_WFORMATTAG and a PCM destination tag: the PCM form of `source`, 16-bit
// at the source's rate and channels (a PCM source: the same format). ACMERR_NOTPOSSIBLE for
// other tags, other requests, 0 or more than 2 channels, a rate of 0, or a block codec without
// a block size; MMSYSERR_INVALPARAM when `size` is below 16 bytes (a PCM format without cbSize).
MMRESULT acmFormatSuggest(HACMDRIVER driver, const WAVEFORMATEX* source, WAVEFORMATEX* destination, DWORD size,
                          DWORD flags);
// Only a source the suggestion accepts to its suggested destination, without a filter or a
// callback. The stream keeps state across conversions (partial frames and blocks).
MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, void* filter, DWORD_PTR callback, DWORD_PTR instance,
                       DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
// A fixed upper bound of the PCM bytes `input` source bytes give (ACM_STREAMSIZEF_SOURCE), the
// same for every call: layer III ceil(n / nBlockSize) * 1152 * channels * 2; the ADPCM and GSM
// block codecs samples per block * ceil(n / nBlockAlign) * channels * 2; A-law and mu-law n * 2;
// PCM n. ACMERR_NOTPOSSIBLE for 0 bytes or destination-based requests.
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, DWORD* output, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
// Takes all cbSrcLength bytes (cbSrcLengthUsed = cbSrcLength); a partial frame or block waits for
// the next call. Gives at most cbDstLength bytes of PCM (cbDstLengthUsed); what does not fit is
// handed out first by the next call. Damaged frames are skipped. ACMERR_UNPREPARED for a header
// that is not prepared.
MMRESULT acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD flags);
