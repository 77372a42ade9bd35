// Value helpers shared by the loader, the engine and the window: checked integer widths,
// rounding, and the two ways the game reads numbers from text.
//
// Invariant: nothing wraps. Every result is computed wide (int64_t) and then checked into
// its width; a value out of range raises "Overflow".
#pragma once

// own
#include "model/failure.h"

// std
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoor {

// Checked narrowing into the widths of the world: counts, moves, units, incomes and
// indices are 16-bit signed, header values and Territory 8-bit unsigned, Nectar 32-bit.
// Inline: nearly every step of the engine and every number of the loader goes through
// them, and the check is two comparisons.
inline int16_t Checked16(int64_t value)
{
    if (value < INT16_MIN || value > INT16_MAX) [[unlikely]]
        Raise(desc::kOverflow);
    return static_cast<int16_t>(value);
}
inline uint8_t CheckedByte(int64_t value)
{
    if (value < 0 || value > 255) [[unlikely]]
        Raise(desc::kOverflow);
    return static_cast<uint8_t>(value);
}
inline int32_t Checked32(int64_t value)
{
    if (value < INT32_MIN || value > INT32_MAX) [[unlikely]]
        Raise(desc::kOverflow);
    return static_cast<int32_t>(value);
}

inline int16_t Add16(int64_t a, int64_t b) { return Checked16(a + b); }
inline int16_t Sub16(int64_t a, int64_t b) { return Checked16(a - b); }
inline int16_t Mul16(int64_t a, int64_t b) { return Checked16(a * b); }
inline int32_t Add32(int64_t a, int64_t b) { return Checked32(a + b); }
inline int32_t Sub32(int64_t a, int64_t b) { return Checked32(a - b); }

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// A value outside the int64 range, infinity or NaN raises "Overflow".
int64_t RoundHalfEven(double value);
inline int16_t RoundTo16(double value) { return Checked16(RoundHalfEven(value)); }

// Whether ch is a digit of the radix (10, 16 or 8; hexadecimal digits in either case).
inline bool IsDigitOf(char ch, int radix)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0' < radix;
    return radix == 16 && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'));
}

// The one way digits become an integer: the value of a text made only of digits of the
// radix, at least one. Empty when any character is no such digit; a value beyond 64 bits
// raises "Overflow". Safe for a text of any length. Inline: every date part and number of
// a replay goes through here, and the radix is then known where it is called.
inline std::optional<uint64_t> ReadDigits(std::string_view digits, int radix = 10)
{
    // The common case, a decimal number of up to 19 digits, cannot leave 64 bits: it is
    // checked and read in one pass, without the checks for overflow at every digit.
    uint64_t value = 0;
    if (radix == 10 && !digits.empty() && digits.size() <= 19) {
        for (char ch : digits) {
            const unsigned digit = static_cast<unsigned char>(ch) - unsigned{'0'};
            if (digit > 9)
                return std::nullopt;
            value = value * 10 + digit;
        }
        return value;
    }
    // from_chars into an unsigned integer takes digits of the radix only, no sign, prefix
    // or blank, and reads the whole run even when its value is too large: the text is all
    // digits exactly when the run ends at its end.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        Raise(desc::kOverflow);
    return value;
}

// Whole-text number: the whole text is a whole decimal number with an optional sign,
// spaces (only the space character) allowed around it. No fraction. Anything else raises
// "Type mismatch"; a number beyond the int64 range raises "Overflow".
int64_t ReadWholeNumber(std::string_view text);

// Leading number, read leniently: blanks, tabs and line feeds anywhere are ignored,
// reading stops at the first character that cannot continue the number, a sign, a
// decimal point "." and an exponent (E or D) are accepted, "&H" and "&O" start a
// hexadecimal or octal number, and a text with no digits gives 0.
// A number too large for a double raises "Overflow"; one too small to represent reads as 0.
double ReadLeadingNumber(std::string_view text);

// The same for a text that is not a plain run of digits: ReadLeadingNumber's general way.
double ReadLenientNumber(std::string_view text);

inline double ReadLeadingNumber(std::string_view text)
{
    // The common case in replays, read where it is called: a plain number of digits. Up to
    // 19 digits always fit 64 bits, and the conversion rounds as reading the digits as a
    // double does; a longer run goes the general way, where it is a double and no overflow.
    if (text.size() <= 19) {
        if (const std::optional<uint64_t> value = ReadDigits(text))
            return static_cast<double>(*value);
    }
    return ReadLenientNumber(text);
}

// Plain decimal: no leading blank or zeros, "-" when negative.
inline std::string Decimal(int64_t value) { return std::to_string(value); }

// The same digits in a buffer of their own, read as a string_view: for the engine's texts,
// which join numbers into ActionText without a string for each.
class DecimalDigits {
public:
    explicit DecimalDigits(int64_t value)
        : m_size(static_cast<size_t>(std::to_chars(m_digits, m_digits + sizeof m_digits, value).ptr - m_digits))
    {
    }
    operator std::string_view() const { return {m_digits, m_size}; }

private:
    char m_digits[20];  // "-9223372036854775808" is the longest
    size_t m_size;
};

// Removes the space character (only it) at both ends. Inline: the loader trims every field.
inline std::string_view TrimSpaces(std::string_view text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && text[first] == ' ')
        ++first;
    while (end > first && text[end - 1] == ' ')
        --end;
    return text.substr(first, end - first);
}

}  // namespace quillmoor
