// Shift-JIS (code page 932): the lead-byte test every double-byte-aware scan uses, and the
// conversions at the boundaries to UTF-8 libraries and the file system.
#pragma once

#include <string>
#include <string_view>

namespace nuv {

// Lead bytes are 0x81-0x9F and 0xE0-0xFC, whatever the locale says.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Whether the last character of `s` is the single-byte `c`: a trail byte equal to `c` (0x5C
// closes many double-byte characters) does not count.
bool EndsWithSingleByte(std::string_view s, char c);

// The longest prefix of `s` of at most `max` bytes that does not split a double-byte character.
size_t CutToCharBoundary(std::string_view s, size_t max);

// The byte length of the character at `pos` in a text of `length` bytes: 2 at a lead byte whose
// trail byte lies inside the text, 1 otherwise, 0 at or past the end. A lead byte that ends the
// text is a character of its own, so no scan ever reads past the end.
inline size_t CharLength(const char* text, size_t pos, size_t length) {
    if (pos >= length) return 0;
    return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < length ? 2 : 1;
}

// Zeroes the buffer, copies the character at `position` into it and returns its length (see
// CharLength); 0 when `position + 1` exceeds `length` or the character and its NUL do not fit.
size_t ReadMbChar(const char* text, char* buffer, size_t bufferSize, size_t position, size_t length);

// ASCII-only case folding ("A"-"Z" only, never the locale); the trail bytes of double-byte
// characters compare exactly, so "\x83\x41" never equals "\x83\x61".
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// What CP932 cannot hold becomes "?"; invalid input bytes become "?" too.
std::string Cp932ToUtf8(std::string_view s);
std::string Utf8ToCp932(std::string_view s);

}  // namespace nuv
