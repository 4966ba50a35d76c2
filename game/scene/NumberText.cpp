/*
 * Collects the digits from the lowest up, reverses them into one static buffer and, for full
 * width, widens that text into a second.
 */
#include "game/scene/NumberText.h"

#include <cstring>

const char* FormatNumberText(uint32_t value, bool fullWidth, bool comma) {
    // 10 digits and 3 commas, twice as long in full width.
    static char s_half[16];
    static char s_full[32];

    char reversed[16];
    size_t n = 0;
    int digits = 0;
    // The test comes last so that 0 still yields one digit.
    do {
        // The comma precedes the digit that opens a new group: 1234 is collected as "432,1" and
        // reversed to "1,234", while 123 gets none.
        if (comma && digits > 0 && digits % 3 == 0) reversed[n++] = ',';
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
        digits++;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i) s_half[i] = reversed[n - 1 - i];
    s_half[n] = 0;
    if (!fullWidth) return s_half;

    static const char kFullDigits[] = "０１２３４５６７８９";
    static const char kFullComma[] = "，";
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        const char* wide = s_half[i] == ',' ? kFullComma : kFullDigits + 2 * (s_half[i] - '0');
        std::memcpy(s_full + out, wide, 2);
        out += 2;
    }
    s_full[out] = 0;
    return s_full;
}
