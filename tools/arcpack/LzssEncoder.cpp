/*
 * Compresses bytes by replacing repeats with references into the last 4096 bytes. LzssEncode finds
 * candidates through hash chains (head holds the newest position for a hash, prev the one before
 * it), and Output writes the chosen literals and references behind their flag bytes.
 */
#include "tools/arcpack/LzssEncoder.h"

#include <algorithm>

namespace arcpack {

namespace {

constexpr size_t kWindow = 4096;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
constexpr size_t kStart = 0xFEE;
constexpr size_t kHashSize = 1 << 14;
constexpr int kMaxCandidates = 256;

// Reads three bytes, so the caller must have that many left. A collision only costs a try, as the
// bytes are compared afterwards.
size_t Hash(const uint8_t* p) { return ((p[0] << 6) ^ (p[1] << 3) ^ p[2]) & (kHashSize - 1); }

// Collects up to eight items behind one flag byte.
class Output {
public:
    void Literal(uint8_t c) {
        Flag(true);
        m_out.push_back(c);
    }
    void Reference(size_t position, size_t length) {
        Flag(false);
        m_out.push_back(static_cast<uint8_t>(position & 0xFF));
        // Position bits 8 to 11 go in the high half, the length less 3 in the low half: position
        // 0xFEE with length 5 gives 0xEE, 0xF2.
        m_out.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kMinMatch)));
    }
    std::vector<uint8_t> Take() { return std::move(m_out); }

private:
    void Flag(bool literal) {
        if (m_bit == 8) {
            m_flagAt = m_out.size();
            m_out.push_back(0);
            m_bit = 0;
        }
        if (literal) m_out[m_flagAt] = static_cast<uint8_t>(m_out[m_flagAt] | (1u << m_bit));
        ++m_bit;
    }

    std::vector<uint8_t> m_out;
    size_t m_flagAt = 0;
    // Starts full, so the first item opens a flag byte and empty input gives no output.
    unsigned m_bit = 8;
};

}  // namespace

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size) {
    // The data behind the window's zeros: a reference into never-written window bytes reads
    // zeros, exactly as a match into this prefix does.
    std::vector<uint8_t> ext(kWindow, 0);
    ext.insert(ext.end(), data, data + size);
    const size_t end = ext.size();
    std::vector<int64_t> head(kHashSize, -1);
    std::vector<int64_t> prev(end, -1);
    auto insert = [&](size_t at) {
        if (at + kMinMatch > end) return;
        size_t h = Hash(&ext[at]);
        prev[at] = head[h];
        head[h] = static_cast<int64_t>(at);
    };
    for (size_t at = 0; at < kWindow; ++at) insert(at);

    Output out;
    size_t i = kWindow;
    while (i < end) {
        size_t bestLength = 0, bestFrom = 0;
        if (i + kMinMatch <= end) {
            size_t limit = std::min(kMaxMatch, end - i);
            int tries = kMaxCandidates;
            for (int64_t c = head[Hash(&ext[i])]; c >= 0 && tries-- > 0; c = prev[c]) {
                size_t from = static_cast<size_t>(c);
                // Chains run from newest to oldest, so everything further on is out of reach too.
                if (i - from > kWindow) break;
                // A match may run past i into the bytes it stands for, as in a run of one repeated
                // byte.
                size_t n = 0;
                while (n < limit && ext[from + n] == ext[i + n]) ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestFrom = from;
                    if (n == limit) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            // Window position of the match: the decoder writes output byte j at (0xFEE + j) mod 4096.
            size_t distance = i - bestFrom;
            // The first byte matched at distance 1 gives 0xFED, just before the start position.
            size_t position = (kStart + (i - kWindow) + kWindow - distance) & (kWindow - 1);
            out.Reference(position, bestLength);
            // Covered bytes are inserted too, so later matches can start inside this one.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            out.Literal(ext[i]);
            insert(i);
            ++i;
        }
    }
    return out.Take();
}

}  // namespace arcpack
