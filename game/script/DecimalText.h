// Decimal numbers as every script argument and table field reads them: leading blanks, an
// optional sign, then digits; reading stops at the first other byte. Values beyond 32 bits stay
// at the nearest limit.
#pragma once

#include <cstdint>
#include <string_view>

int32_t ParseDecimal(std::string_view text);
