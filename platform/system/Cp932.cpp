/*
 * Handles CP932 text, where a character takes one or two bytes and a trail byte can look like an
 * ASCII letter or a backslash. The comparing and cutting helpers therefore walk from the start and
 * step over two-byte characters whole. Conversion to and from UTF-8 goes through one shared
 * converter per direction, made on first use and guarded by a lock.
 */
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

#include "platform/Cp932.h"

namespace nuv {

// The bytes 0x95 0x5C do not end with a backslash here, as 0x5C is the trail byte. A lead byte
// with nothing after it counts as single. Empty text gives false before s.back() is reached.
bool EndsWithSingleByte(std::string_view s, char c) {
    bool lastIsSingle = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            ++i;
            lastIsSingle = false;
        } else {
            lastIsSingle = true;
        }
    }
    return lastIsSingle && s.back() == c;
}

// For "A" followed by 0x83 0x5C and a `max` of 2 the result is 1, as the pair would not fit whole.
size_t CutToCharBoundary(std::string_view s, size_t max) {
    if (s.size() <= max) return s.size();
    size_t i = 0;
    while (i < max) {
        size_t len = IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        if (i + len > max) break;
        i += len;
    }
    return i;
}

size_t ReadMbChar(const char* text, char* buffer, size_t bufferSize, size_t position, size_t length) {
    if (bufferSize > 0) std::memset(buffer, 0, bufferSize);
    size_t n = CharLength(text, position, length);
    // A two-byte character needs a buffer of 3, for the terminator; if it does not fit, the buffer
    // stays zeroed.
    if (n == 0 || n + 1 > bufferSize) return 0;
    std::memcpy(buffer, text + position, n);
    return n;
}

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the first `n` bytes of both, which the caller has checked exist in each.
bool EqualFoldedPrefix(std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Two-byte characters must match exactly: 0x83 0x41 and 0x83 0x61 differ, though folding
        // the trail bytes would make them equal.
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < n) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && EqualFoldedPrefix(a, b, a.size());
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualFoldedPrefix(s, prefix, prefix.size());
}

namespace {

// Converts with one iconv descriptor per direction; a byte sequence the target cannot hold or
// the source does not form is replaced by "?" and skipped (one character of it).
class Converter {
public:
    Converter(const char* to, const char* from, bool fromUtf8) : m_fromUtf8(fromUtf8) {
        m_cd = iconv_open(to, from);
    }
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    std::string Run(std::string_view in) {
        std::lock_guard<std::mutex> g(m_lock);
        std::string out;
        // Without a descriptor the text passes through unconverted.
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[512];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1)) continue;
            // The buffer is full; its content is already in `out` and iconv has moved `src` on, so
            // the next pass resumes there.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one source character.
            out.push_back('?');
            size_t skip = CharLength(static_cast<unsigned char>(*src), srcLeft);
            src += skip;
            srcLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    size_t CharLength(unsigned char c, size_t left) const {
        size_t n = 1;
        if (m_fromUtf8) {
            if (c >= 0xF0) n = 4;
            else if (c >= 0xE0) n = 3;
            else if (c >= 0xC0) n = 2;
        } else if (IsLeadByte(c)) {
            n = 2;
        }
        // Capped at what is left, or srcLeft would wrap below zero on a cut-off last character.
        return n < left ? n : left;
    }

    iconv_t m_cd;
    bool m_fromUtf8;
    std::mutex m_lock;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view s) {
    static Converter c("UTF-8", "CP932", false);
    return c.Run(s);
}

std::string Utf8ToCp932(std::string_view s) {
    static Converter c("CP932", "UTF-8", true);
    return c.Run(s);
}

}  // namespace nuv
