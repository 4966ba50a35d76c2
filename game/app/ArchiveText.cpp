/*
 * Sizes, allocates, reads and terminates in that order, and gives up at the first step that fails.
 * The count left in *size excludes the final NUL, and after a failed read it can still be nonzero.
 */
#include "game/app/ArchiveText.h"

#include <new>
#include <string>

#include "engine/file/Archive.h"
#include "game/app/ErrorBox.h"

std::unique_ptr<char[]> ReadArchiveText(CArchive* archive, const char* name, uint32_t* size) {
    *size = 0;
    auto fail = [name](const char* what) {
        ShowErrorBox((std::string(name) + what).c_str());
        return nullptr;
    };
    if (!archive || !archive->GetFileSize(name, size) || *size == 0) return fail("のサイズ取得が出来ませんでした。");
    std::unique_ptr<char[]> text(new (std::nothrow) char[*size + 1u]);
    if (!text) return fail("の領域確保が出来ませんでした。");
    if (!archive->ReadFile(name, text.get())) return fail("が読み込めませんでした。");
    text[*size] = '\0';
    return text;
}
