// The ACM calls over AcmCodec; sizes are bounds computed from the source format alone.
#include "platform/Acm.h"

#include <cstring>
#include <vector>

#include "platform/mm/AcmCodec.h"

// What acmStreamOpen fixes for the stream's life. Sizes are computed from the first three members,
// and the codec carries undecoded bytes and unread PCM from one convert call to the next.
struct HACMSTREAM__ {
    WAVEFORMATEX source;
    WORD mp3BlockSize;
    DWORD samplesPerBlock;
    nuv::mm::AcmCodec codec;
};

namespace {

// Samples each block of a block codec decodes to; 0 when the block cannot hold a header.
DWORD SamplesPerBlock(const WAVEFORMATEX& f) {
    DWORD ch = f.nChannels, block = f.nBlockAlign;
    switch (f.wFormatTag) {
    // Each channel's header takes 7 bytes and itself holds two samples; every byte after it holds
    // two more. A stereo block of 1024 bytes gives (1024 - 14) * 2 / 2 + 2 = 1012 samples per
    // channel.
    case WAVE_FORMAT_ADPCM: return block > 7 * ch ? (block - 7 * ch) * 2 / ch + 2 : 0;
    // Here the header is 4 bytes a channel with one sample in it: a mono block of 512 bytes gives
    // 508 * 2 + 1 = 1017.
    case WAVE_FORMAT_IMA_ADPCM: return block > 4 * ch ? (block - 4 * ch) * 2 / ch + 1 : 0;
    case WAVE_FORMAT_GSM610: return ch == 1 && block == 65 ? 320 : 0;
    default: return 0;
    }
}

// Both format suggestion and opening pass through here. The divisors in acmStreamSize rely on it:
// an accepted block format has a non-zero nBlockAlign, and accepted layer III a non-zero
// nBlockSize.
bool Accepted(const WAVEFORMATEX& f) {
    if (f.nChannels < 1 || f.nChannels > 2 || f.nSamplesPerSec == 0) return false;
    switch (f.wFormatTag) {
    case WAVE_FORMAT_PCM:
        return (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
    case WAVE_FORMAT_ALAW:
    case WAVE_FORMAT_MULAW: return true;
    case WAVE_FORMAT_ADPCM:
    case WAVE_FORMAT_IMA_ADPCM:
    case WAVE_FORMAT_GSM610: return SamplesPerBlock(f) > 0;
    case WAVE_FORMAT_MPEGLAYER3: {
        // The cast below reads fields that lie behind WAVEFORMATEX, so cbSize must first announce
        // those 12 bytes.
        if (f.cbSize < 12) return false;
        const auto& m = reinterpret_cast<const MPEGLAYER3WAVEFORMAT&>(f);
        return m.nBlockSize > 0;
    }
    default: return false;
    }
}

// PCM keeps its own layout; everything else becomes 16-bit PCM with the source's channels and
// rate, which is the form AcmCodec emits.
WAVEFORMATEX Suggested(const WAVEFORMATEX& s) {
    if (s.wFormatTag == WAVE_FORMAT_PCM) {
        WAVEFORMATEX d = s;
        d.cbSize = 0;
        return d;
    }
    WAVEFORMATEX d{};
    d.wFormatTag = WAVE_FORMAT_PCM;
    d.nChannels = s.nChannels;
    d.nSamplesPerSec = s.nSamplesPerSec;
    d.wBitsPerSample = 16;
    d.nBlockAlign = static_cast<WORD>(s.nChannels * 2);
    d.nAvgBytesPerSec = d.nBlockAlign * s.nSamplesPerSec;
    d.cbSize = 0;
    return d;
}

}  // namespace

MMRESULT acmFormatSuggest(HACMDRIVER, const WAVEFORMATEX* source, WAVEFORMATEX* destination, DWORD size,
                          DWORD flags) {
    if (!source || !destination || size < 16) return MMSYSERR_INVALPARAM;
    if (flags != ACM_FORMATSUGGESTF_WFORMATTAG || destination->wFormatTag != WAVE_FORMAT_PCM) return ACMERR_NOTPOSSIBLE;
    if (!Accepted(*source)) return ACMERR_NOTPOSSIBLE;
    WAVEFORMATEX d = Suggested(*source);
    // A caller may pass the shorter 16-byte structure, which ends before cbSize; copying all of
    // `d` would write past it.
    std::memcpy(destination, &d, size < sizeof d ? size : sizeof d);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER, const WAVEFORMATEX* source, const WAVEFORMATEX* destination,
                       void* filter, DWORD_PTR callback, DWORD_PTR, DWORD) {
    if (!stream) return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    if (!source || !destination || filter || callback) return MMSYSERR_INVALPARAM;
    if (!Accepted(*source)) return ACMERR_NOTPOSSIBLE;
    WAVEFORMATEX want = Suggested(*source);
    // Nothing here resamples, remixes or changes depth, so the one destination allowed is the
    // format acmFormatSuggest would give.
    if (destination->wFormatTag != want.wFormatTag || destination->nChannels != want.nChannels ||
        destination->nSamplesPerSec != want.nSamplesPerSec || destination->wBitsPerSample != want.wBitsPerSample)
        return ACMERR_NOTPOSSIBLE;
    auto* s = new HACMSTREAM__{};
    s->source = *source;
    if (source->wFormatTag == WAVE_FORMAT_MPEGLAYER3)
        s->mp3BlockSize = reinterpret_cast<const MPEGLAYER3WAVEFORMAT*>(source)->nBlockSize;
    s->samplesPerBlock = SamplesPerBlock(*source);
    // `*stream` is still null at this point, so a failed open leaves the caller no handle to
    // close.
    if (!s->codec.Open(*source)) {
        delete s;
        return ACMERR_NOTPOSSIBLE;
    }
    *stream = s;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    delete stream;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, DWORD* output, DWORD flags) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!output) return MMSYSERR_INVALPARAM;
    if (flags != ACM_STREAMSIZEF_SOURCE || input == 0) return ACMERR_NOTPOSSIBLE;
    const WAVEFORMATEX& f = stream->source;
    // Counted in 64 bits so that a product too large for the DWORD result is caught below and not
    // wrapped.
    uint64_t bytes;
    switch (f.wFormatTag) {
    case WAVE_FORMAT_PCM: bytes = input; break;
    case WAVE_FORMAT_ALAW:
    case WAVE_FORMAT_MULAW: bytes = static_cast<uint64_t>(input) * 2; break;
    case WAVE_FORMAT_MPEGLAYER3:
        // A started block counts as a whole one, at 1152 samples per channel. With blocks of 417
        // bytes, 1000 stereo bytes round up to 3 blocks, or 3 * 1152 * 2 * 2 = 13824 bytes.
        bytes = (static_cast<uint64_t>(input) + stream->mp3BlockSize - 1) / stream->mp3BlockSize * 1152 * f.nChannels * 2;
        break;
    default:
        bytes = (static_cast<uint64_t>(input) + f.nBlockAlign - 1) / f.nBlockAlign * stream->samplesPerBlock *
                f.nChannels * 2;
        break;
    }
    if (bytes > 0xFFFFFFFFu) return ACMERR_NOTPOSSIBLE;
    *output = static_cast<DWORD>(bytes);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER) || !header->pbSrc || !header->pbDst)
        return MMSYSERR_INVALPARAM;
    // Only the flag changes: acmStreamConvert refuses a header without it, and unpreparing clears
    // it.
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    // The codec takes all the input whatever the output room. PCM beyond cbDstLength waits in the
    // codec and comes out first in the next call, so cbDstLengthUsed can hold sound from earlier
    // input, or be 0 while a block is incomplete.
    stream->codec.Feed(header->pbSrc, header->cbSrcLength);
    header->cbSrcLengthUsed = header->cbSrcLength;
    header->cbDstLengthUsed = static_cast<DWORD>(stream->codec.Take(header->pbDst, header->cbDstLength));
    header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
    return MMSYSERR_NOERROR;
}
