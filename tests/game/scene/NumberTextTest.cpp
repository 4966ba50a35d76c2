/*
 * Checks that FormatNumberText writes an unsigned value in decimal, with commas between groups of
 * three digits and full-width characters as options.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/scene/NumberText.h"

namespace {

TEST(NumberText, DigitsCommasAndFullWidth) {
    struct Row {
        // The value is unsigned, so -1 converts to 4294967295 and prints without a sign.
        uint32_t value;
        bool fullWidth, comma;
        const char* text;
    } rows[] = {
        {1234567, false, true, "1,234,567"},
        {static_cast<uint32_t>(-1), false, false, "4294967295"},
        {4294967295u, false, true, "4,294,967,295"},
        {0, false, true, "0"},
        {999, false, true, "999"},
        {1000, false, true, "1,000"},
        {1234, true, true, "１，２３４"},
        {905, true, false, "９０５"},
    };
    for (const Row& r : rows) EXPECT_EQ(std::string(FormatNumberText(r.value, r.fullWidth, r.comma)), r.text) << r.value;
}

}  // namespace
