// Money amounts with two decimals and their German text forms ("1.234.567,05").
// Units are 32-bit and never negative; the sign is a flag. Results beyond 4294967295 units
// saturate there, so no operation overflows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivrano {

struct Amount {
    std::uint32_t units = 0;
    std::uint8_t cents = 0;     // 0..99
    std::uint8_t negative = 0;  // ignored when the amount is zero
};

// "0,00" for zero; else units with '.' before every group of three digits, ',' and two cents,
// '-' in front when negative.
std::string FormatAmount(const Amount& amount);
// "%i%02i" of units and cents ("-%i%02i" when negative); empty for zero.
std::string FormatAmountPlain(const Amount& amount);

// The last '.' or ',' is the decimal point; other characters than digits are skipped; a single
// cent digit counts as tens; a leading '-' makes the amount negative.
Amount ParseAmount(std::string_view text);

Amount AmountFromInt(long long units);
Amount AmountFromCents(long long cents);
// Cents rounded with 0.49 towards zero (0.005 gives 0 cents, 0.006 gives 1).
Amount AmountFromDouble(double value);
long long AmountToCents(const Amount& amount);
double AmountToDouble(const Amount& amount);

Amount AddAmount(const Amount& a, const Amount& b);
Amount SubtractAmount(const Amount& a, const Amount& b);
Amount MultiplyAmount(const Amount& amount, double factor);
Amount MultiplyAmount(const Amount& amount, int factor);
// Division by zero gives a zero amount.
Amount DivideAmount(const Amount& amount, double divisor);
Amount DivideAmount(const Amount& amount, int divisor);
bool AmountIsZero(const Amount& amount);
bool AmountEqual(const Amount& a, const Amount& b);
bool AmountLess(const Amount& a, const Amount& b);
bool AmountLessOrEqual(const Amount& a, const Amount& b);
Amount NegateAmount(const Amount& amount);

}  // namespace kivrano
