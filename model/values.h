// Value helpers shared by the loader, the engine and the window: checked integer widths,
// rounding, and the two ways the game reads numbers from text.
//
// Invariant: nothing wraps. Every result is computed wide (int64_t) and then checked into
// its width; a value out of range raises "Overflow".
#pragma once

// std
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoor {

// Checked narrowing into the widths of the world: counts, moves, units, incomes and
// indices are 16-bit signed, header values and Territory 8-bit unsigned, Nectar 32-bit.
int16_t Checked16(int64_t value);
uint8_t CheckedByte(int64_t value);
int32_t Checked32(int64_t value);

inline int16_t Add16(int64_t a, int64_t b) { return Checked16(a + b); }
inline int16_t Sub16(int64_t a, int64_t b) { return Checked16(a - b); }
inline int16_t Mul16(int64_t a, int64_t b) { return Checked16(a * b); }
inline int32_t Add32(int64_t a, int64_t b) { return Checked32(a + b); }
inline int32_t Sub32(int64_t a, int64_t b) { return Checked32(a - b); }

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// A value outside the int64 range, infinity or NaN raises "Overflow".
int64_t RoundHalfEven(double value);
inline int16_t RoundTo16(double value) { return Checked16(RoundHalfEven(value)); }

// The one way digits become an integer: the value of a text made only of digits of the
// radix (10, 16 or 8, upper or lower case), at least one. Empty when any character is no
// such digit; a value beyond 64 bits raises "Overflow". Safe for a text of any length.
std::optional<uint64_t> ReadDigits(std::string_view digits, int radix = 10);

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

// Plain decimal: no leading blank or zeros, "-" when negative.
inline std::string Decimal(int64_t value) { return std::to_string(value); }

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
