#include "sound/acm/Acm.h"

#include <cstring>

#include "sound/acm/Mp3Header.h"

CAcm::CAcm() = default;

CAcm::~CAcm() { Close(); }

uint32_t CAcm::Open(const void* data, uint32_t size) {
    CMp3Header header;
    uint32_t result = header.Parse(static_cast<const uint8_t*>(data), size);
    if (result != 0) return result;
    m_mp3Format = header.GetFormat();
    return OpenAcmStream(&m_mp3Format.wfx, header.GetSource(), header.GetSourceLength());
}

uint32_t CAcm::OpenAcmStream(const WAVEFORMATEX* source, const void* data, uint32_t size) {
    Close();
    size_t formatBytes = sizeof(WAVEFORMATEX) + source->cbSize;
    m_sourceFormat.assign(reinterpret_cast<const uint8_t*>(source), reinterpret_cast<const uint8_t*>(source) + formatBytes);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(m_sourceFormat.data());
    m_sourceData = static_cast<const uint8_t*>(data);
    m_sourceSize = size;
    m_destFormat = {};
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
    m_open = 1;
    return 0;
}

uint32_t CAcm::ConvertAll(void* destination) {
    if (!m_open) return 1;
    m_header = {};
    m_header.cbStruct = sizeof m_header;
    m_header.pbSrc = const_cast<BYTE*>(m_sourceData);
    m_header.cbSrcLength = m_sourceSize;
    m_header.pbDst = static_cast<BYTE*>(destination);
    m_header.cbDstLength = m_destSize;
    if (acmStreamPrepareHeader(m_stream, &m_header, 0) != 0) return 2;
    MMRESULT converted = acmStreamConvert(m_stream, &m_header, 0);
    acmStreamUnprepareHeader(m_stream, &m_header, 0);
    return converted == 0 ? 0 : 3;
}

void CAcm::Close() {
    if (m_stream) acmStreamClose(m_stream, 0);
    m_stream = nullptr;
    m_open = 0;
    m_destSize = 0;
}
