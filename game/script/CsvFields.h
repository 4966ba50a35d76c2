// Fields of one line of a table file, cut one after the other at their delimiters.
#pragma once

#include <cstddef>
#include <string_view>

class CCsvFields {
public:
    explicit CCsvFields(std::string_view line) : m_line(line) {}

    // The bytes up to the first of `delimiters` or the end of the line; the delimiter is
    // consumed. Empty once the line is used up.
    std::string_view Next(std::string_view delimiters) {
        size_t end = m_line.find_first_of(delimiters, m_pos);
        if (end == std::string_view::npos) end = m_line.size();
        std::string_view field = m_line.substr(m_pos, end - m_pos);
        m_pos = end < m_line.size() ? end + 1 : end;
        return field;
    }

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

// Copies into a fixed field of `size` bytes: cut at size - 1 bytes, never inside a double-byte
// character, NUL-terminated and zero-filled.
void CopyField(char* destination, size_t size, std::string_view field);
