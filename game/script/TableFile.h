// One table file read whole from the Script archive, and its lines.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class CArchive;

class CTableFile {
public:
    // A missing archive or entry, a size of 0 or less or a failed read show `message` (caption
    // "ERROR") and give false. Out of memory gives false, with the message only when
    // `boxWhenNoMemory` is set.
    bool Read(CArchive* archive, const char* name, const char* message, bool boxWhenNoMemory = true);
    std::string_view GetText() const { return std::string_view(m_data.get(), m_size); }

    // The bytes up to each line feed (a carriage return before it stays in the line); what
    // follows the last line feed is a line when it is not empty.
    static std::vector<std::string_view> SplitLines(std::string_view text);

private:
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
};
