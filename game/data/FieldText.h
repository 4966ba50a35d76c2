// A text field of a stored record may fill all its bytes without a NUL: read it through a copy
// one byte longer.
#pragma once

#include <cstddef>
#include <cstring>

template <size_t N>
class FieldText {
public:
    explicit FieldText(const char (&field)[N]) { std::memcpy(m_text, field, N); }
    const char* c_str() const { return m_text; }

private:
    char m_text[N + 1] = {};
};
