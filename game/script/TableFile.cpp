#include "game/script/TableFile.h"

#include <cstdint>
#include <new>

#include "engine/app/NUVApp.h"
#include "engine/file/Archive.h"
#include "platform/Window.h"

namespace {

void ShowError(const char* message) {
    HWND owner = g_pApp ? g_pApp->GetWindow()->GetHandle() : nullptr;
    MessageBoxA(owner, message, "ERROR", MB_OK);
}

}  // namespace

bool CTableFile::Read(CArchive* archive, const char* name, const char* message, bool boxWhenNoMemory) {
    m_data.reset();
    m_size = 0;
    uint32_t size = 0;
    // Only once the archives are open; a size that reads as negative counts as none.
    if (!archive || !archive->IsOpened() || !archive->GetFileSize(name, &size) || static_cast<int32_t>(size) <= 0) {
        ShowError(message);
        return false;
    }
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    if (!data) {
        if (boxWhenNoMemory) ShowError(message);
        return false;
    }
    if (!archive->ReadFile(name, data.get())) {
        ShowError(message);
        return false;
    }
    m_data = std::move(data);
    m_size = size;
    return true;
}

std::vector<std::string_view> CTableFile::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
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
