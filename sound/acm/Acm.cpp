/*
 * Converts one compressed block of memory to PCM with the Windows Audio Compression Manager. Open
 * reads an MPEG header and hands format and frames to OpenAcmStream, which can also be called
 * directly with another format; ConvertAll then decodes the whole source. The source bytes are
 * referenced and not copied, so they must stay in place until the conversion is done.
 */
#include "sound/acm/Acm.h"

#include <cstring>

#include "sound/acm/Mp3Header.h"

CAcm::CAcm() = default;

CAcm::~CAcm() { Close(); }

uint32_t CAcm::Open(const void* data, uint32_t size) {
    CMp3Header header;
    uint32_t result = header.Parse(static_cast<const uint8_t*>(data), size);
    if (result != 0) return result;
    // Kept in a member because the local header is gone after this call.
    m_mp3Format = header.GetFormat();
    return OpenAcmStream(&m_mp3Format.wfx, header.GetSource(), header.GetSourceLength());
}

uint32_t CAcm::OpenAcmStream(const WAVEFORMATEX* source, const void* data, uint32_t size) {
    // Close is not virtual, so this is CAcm's own even for a derived object, whose buffers stay
    // intact.
    Close();
    // The format's extra bytes follow the structure: 18 bytes with a cbSize of 12 make 30.
    size_t formatBytes = sizeof(WAVEFORMATEX) + source->cbSize;
    m_sourceFormat.assign(reinterpret_cast<const uint8_t*>(source), reinterpret_cast<const uint8_t*>(source) + formatBytes);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(m_sourceFormat.data());
    m_sourceData = static_cast<const uint8_t*>(data);
    m_sourceSize = size;
    m_destFormat = {};
    // Just the tag is fixed; ACM chooses rate, channels and sample width.
    m_destFormat.wFormatTag = WAVE_FORMAT_PCM;
    if (acmFormatSuggest(nullptr, format, &m_destFormat, sizeof m_destFormat, ACM_FORMATSUGGESTF_WFORMATTAG) != 0)
        return 1;
    if (acmStreamOpen(&m_stream, nullptr, format, &m_destFormat, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
        return 2;
    DWORD destSize = 0;
    if (acmStreamSize(m_stream, size, &destSize, ACM_STREAMSIZEF_SOURCE) != 0) {
        acmStreamClose(m_stream, 0);
        m_stream = nullptr;
        return 3;
    }
    m_destSize = destSize;
    if (destSize == 0) {
        acmStreamClose(m_stream, 0);
        m_stream = nullptr;
        return 4;
    }
    // Set last: until here the getters report no format and a size of 0.
    m_open = 1;
    return 0;
}

uint32_t CAcm::ConvertAll(std::vector<uint8_t>& destination) {
    if (!m_open) return 1;
    m_converted = 0;
    if (destination.size() < m_destSize) destination.resize(m_destSize);
    const BYTE* source = m_sourceData;
    DWORD left = m_sourceSize;
    for (;;) {
        const size_t room = destination.size() - m_converted;
        // Rebuilt on every pass, because the resize below may move the destination.
        m_header = {};
        m_header.cbStruct = sizeof m_header;
        m_header.pbSrc = const_cast<BYTE*>(source);
        m_header.cbSrcLength = left;
        m_header.pbDst = destination.data() + m_converted;
        m_header.cbDstLength = static_cast<DWORD>(room);
        if (acmStreamPrepareHeader(m_stream, &m_header, 0) != 0) return 2;
        MMRESULT converted = acmStreamConvert(m_stream, &m_header, 0);
        // Done before the result is tested, so a failed conversion leaves no prepared header
        // behind.
        acmStreamUnprepareHeader(m_stream, &m_header, 0);
        if (converted != 0) return 3;
        m_converted += m_header.cbDstLengthUsed;
        source += m_header.cbSrcLengthUsed;
        left -= m_header.cbSrcLengthUsed;
        // Room left over: the stream had no more to give.
        if (m_header.cbDstLengthUsed < room) return 0;
        // Grows by half plus 4096, so 100000 becomes 154096; 64 bits keep the sum from wrapping
        // before the test.
        const uint64_t grown = static_cast<uint64_t>(destination.size()) + destination.size() / 2 + 4096;
        if (grown > 0xFFFFFFFFu) return 0;
        destination.resize(static_cast<size_t>(grown));
    }
}

void CAcm::Close() {
    if (m_stream) acmStreamClose(m_stream, 0);
    m_stream = nullptr;
    m_open = 0;
    m_destSize = 0;
    m_converted = 0;
}
