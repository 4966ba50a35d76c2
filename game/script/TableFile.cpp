/*
 * Loads one archive entry into a buffer the object owns and cuts text into lines. Read drops the
 * old buffer first and keeps the new one only when every step has succeeded, so a failure leaves
 * the object empty. The views from GetText, and lines split from them, point into that buffer and
 * die with it or with the next Read.
 */
#include "game/script/TableFile.h"

#include <cstdint>
#include <new>

#include "engine/file/Archive.h"
#include "game/app/ErrorBox.h"

bool CTableFile::Read(CArchive* archive, const char* name, const char* message, bool boxWhenNoMemory) {
    m_data.reset();
    m_size = 0;
    uint32_t size = 0;
    // Only once the archives are open; a size that reads as negative counts as none.
    if (!archive || !archive->IsOpened() || !archive->GetFileSize(name, &size) || static_cast<int32_t>(size) <= 0) {
        ShowErrorBox(message);
        return false;
    }
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    if (!data) {
        if (boxWhenNoMemory) ShowErrorBox(message);
        return false;
    }
    if (!archive->ReadFile(name, data.get())) {
        ShowErrorBox(message);
        return false;
    }
    m_data = std::move(data);
    m_size = size;
    return true;
}

std::vector<std::string_view> CTableFile::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // "a\n\nb" gives "a", an empty line and "b"; "a\n" gives only "a".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
