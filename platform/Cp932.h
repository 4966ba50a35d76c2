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

// What CP932 cannot hold becomes "?"; invalid input bytes become "?" too.
std::string Cp932ToUtf8(std::string_view s);
std::string Utf8ToCp932(std::string_view s);

}  // namespace nuv
