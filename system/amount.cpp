// Money amounts; see amount.h.
#include "system/amount.h"

#include <cmath>
#include <cstdio>

namespace kivrano {

namespace {

// The largest magnitude an Amount can hold, 4294967295 units and 99 cents, as cents
// (429496729599); every conversion saturates here.
constexpr long long kMaxCents = 4294967295LL * 100 + 99;

// A zero amount is never negative, whatever its flag says, so "-0,00" cannot come out of the
// formatters or the comparisons.
bool IsNegative(const Amount& amount)
{
    return amount.negative != 0 && !AmountIsZero(amount);
}

// A '.' goes in front of digit i whenever the digits left from i are a multiple of three: 1234567
// has seven digits, so dots land before positions 1 and 4, giving "1.234.567".
std::string GroupThousands(std::uint32_t units)
{
    std::string digits = std::to_string(units);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string FormatAmount(const Amount& value)
{
    Amount amount = AmountFromCents(AmountToCents(value));  // cents above 99 carried
    if (AmountIsZero(amount))
        return "0,00";
    char cents[8];
    std::snprintf(cents, sizeof cents, ",%02i", amount.cents % 100);
    return (IsNegative(amount) ? "-" : "") + GroupThousands(amount.units) + cents;
}

// No separators and no grouping: 12,05 gives "1205", and -0,50 gives "-050" because the zero units
// still print as "0".
std::string FormatAmountPlain(const Amount& value)
{
    Amount amount = AmountFromCents(AmountToCents(value));
    if (AmountIsZero(amount))
        return "";
    char cents[8];
    std::snprintf(cents, sizeof cents, "%02i", amount.cents % 100);
    return (IsNegative(amount) ? "-" : "") + std::to_string(amount.units) + cents;
}

// Only the first non-blank character can make the amount negative. Everything before the last '.'
// or ',' counts as units, so "1.234,5" gives units 1234 and the fraction "5". A fraction digit
// after the second one is dropped without rounding: "0,129" gives 12 cents.
Amount ParseAmount(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t");
    bool negative = first != std::string_view::npos && text[first] == '-';
    std::size_t separator = text.find_last_of(".,");
    std::string_view whole = text.substr(0, separator);
    std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);

    unsigned long long units = 0;
    for (char c : whole) {
        if (c >= '0' && c <= '9') {
            units = units * 10 + static_cast<unsigned>(c - '0');
            // Clamping on every digit keeps the running value from overflowing on long digit
            // strings. Once units reach the limit they stay there.
            if (units > 4294967295ULL)
                units = 4294967295ULL;
        }
    }
    int cents = 0;
    int cent_digits = 0;
    for (char c : fraction) {
        if (c >= '0' && c <= '9' && cent_digits < 2) {
            cents = cents * 10 + (c - '0');
            ++cent_digits;
        }
    }
    if (cent_digits == 1)
        cents *= 10;
    Amount amount;
    amount.units = static_cast<std::uint32_t>(units);
    amount.cents = static_cast<std::uint8_t>(cents);
    // The flag is set even for a parsed zero. IsNegative ignores it in that case.
    amount.negative = negative ? 1 : 0;
    return amount;
}

Amount AmountFromInt(long long units)
{
    // The bound is checked before multiplying by 100, so the product cannot overflow. Any input
    // beyond 4294967295 units saturates to kMaxCents, including its 99 cents.
    return AmountFromCents(units > kMaxCents / 100    ? kMaxCents
                           : units < -kMaxCents / 100 ? -kMaxCents
                                                      : units * 100);
}

Amount AmountFromCents(long long cents)
{
    bool negative = cents < 0;
    // Negating cents + 1 first keeps the negation inside the range of long long even for its
    // smallest value. For example, -250 gives magnitude 250, which is 2 units, 50 cents, negative.
    unsigned long long magnitude = negative ? static_cast<unsigned long long>(-(cents + 1)) + 1
                                            : static_cast<unsigned long long>(cents);
    if (magnitude > static_cast<unsigned long long>(kMaxCents))
        magnitude = kMaxCents;
    Amount amount;
    amount.units = static_cast<std::uint32_t>(magnitude / 100);
    amount.cents = static_cast<std::uint8_t>(magnitude % 100);
    amount.negative = negative ? 1 : 0;
    return amount;
}

Amount AmountFromDouble(double value)
{
    // NaN gives a zero amount. Infinities fall into the two clamps below.
    if (std::isnan(value))
        return Amount{};
    double c = value * 100;
    if (c >= static_cast<double>(kMaxCents))
        return AmountFromCents(kMaxCents);
    if (c <= -static_cast<double>(kMaxCents))
        return AmountFromCents(-kMaxCents);
    // Both signs round the magnitude the same way. For example, -0.006 gives c = -0.6, then
    // trunc(1.09) = 1, so the result is -1 cent.
    long long cents = c >= 0 ? static_cast<long long>(std::trunc(c + 0.49))
                             : -static_cast<long long>(std::trunc(0.49 - c));
    return AmountFromCents(cents);
}

long long AmountToCents(const Amount& amount)
{
    // At most 429496729599, which fits easily.
    long long cents = static_cast<long long>(amount.units) * 100 + amount.cents;
    return IsNegative(amount) ? -cents : cents;
}

double AmountToDouble(const Amount& amount)
{
    return static_cast<double>(AmountToCents(amount)) / 100.0;
}

Amount AddAmount(const Amount& a, const Amount& b)
{
    // Cents fit a 64-bit integer with room to spare, so the carries and borrows of adding units
    // and cents column by column come out the same as adding the two cent totals.
    return AmountFromCents(AmountToCents(a) + AmountToCents(b));
}

Amount SubtractAmount(const Amount& a, const Amount& b)
{
    return AddAmount(a, NegateAmount(b));
}

Amount MultiplyAmount(const Amount& amount, double factor)
{
    // The cent totals stay below 2^53, so the conversion to double is exact. The product is then
    // rounded with AmountFromDouble's 0.49 rule.
    return AmountFromDouble(AmountToDouble(amount) * factor);
}

Amount MultiplyAmount(const Amount& amount, int factor)
{
    return MultiplyAmount(amount, static_cast<double>(factor));
}

Amount DivideAmount(const Amount& amount, double divisor)
{
    // An infinite divisor is not caught here; it gives a quotient of 0 and so a zero amount.
    if (divisor == 0 || std::isnan(divisor))
        return Amount{};
    return AmountFromDouble(AmountToDouble(amount) / divisor);
}

Amount DivideAmount(const Amount& amount, int divisor)
{
    return DivideAmount(amount, static_cast<double>(divisor));
}

bool AmountIsZero(const Amount& amount)
{
    return amount.units == 0 && amount.cents == 0;
}

bool AmountEqual(const Amount& a, const Amount& b)
{
    // Comparing cent totals makes -0,00 equal to 0,00, and treats 1 unit with 150 cents as equal
    // to 2,50.
    return AmountToCents(a) == AmountToCents(b);
}

bool AmountLess(const Amount& a, const Amount& b)
{
    return AmountToCents(a) < AmountToCents(b);
}

bool AmountLessOrEqual(const Amount& a, const Amount& b)
{
    return AmountToCents(a) <= AmountToCents(b);
}

Amount NegateAmount(const Amount& amount)
{
    Amount negated = amount;
    // Flipping a zero's flag is harmless, because IsNegative ignores the flag for zero.
    negated.negative = amount.negative ? 0 : 1;
    return negated;
}

}  // namespace kivrano
