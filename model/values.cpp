#include "model/values.h"

// own
#include "model/failure.h"

// third party
#include <fast_float/fast_float.h>

// std
#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace quillmoor {

int64_t RoundHalfEven(double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit)
        Raise(desc::kOverflow);
    const double r = std::nearbyint(value);  // default rounding mode: halves to even
    if (r >= kLimit || r < -kLimit)
        Raise(desc::kOverflow);
    return static_cast<int64_t>(r);
}

int64_t ReadWholeNumber(std::string_view text)
{
    std::string_view t = TrimSpaces(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const std::optional<uint64_t> magnitude = ReadDigits(t);
    if (!magnitude)
        Raise(desc::kTypeMismatch);
    // The negative range reaches one further than the positive one: INT64_MIN itself.
    constexpr uint64_t kLargest = std::numeric_limits<int64_t>::max();
    if (*magnitude > kLargest + (negative ? 1 : 0))
        Raise(desc::kOverflow);
    if (negative)
        return -static_cast<int64_t>(*magnitude - 1) - 1;
    return static_cast<int64_t>(*magnitude);
}

namespace {

bool IsIgnoredBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n';
}

// The characters of the text with the ignored blanks taken out.
std::string Compact(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (IsIgnoredBlank(ch))
            continue;
        out.push_back(ch);
    }
    return out;
}

double ReadRadix(const std::string& s, size_t pos, int radix)
{
    // &H and &O numbers are whole numbers; up to 16 bits they read as a signed 16-bit
    // value, up to 32 bits as a signed 32-bit value (so "&HFFFF" is -1). The number ends
    // at the first character that is no digit of the radix.
    size_t end = pos;
    while (end < s.size() && IsDigitOf(s[end], radix))
        ++end;
    const std::optional<uint64_t> read = ReadDigits(std::string_view(s).substr(pos, end - pos), radix);
    if (!read)
        return 0.0;
    const uint64_t value = *read;
    if (value > 0xFFFFFFFFull)
        Raise(desc::kOverflow);
    if (value <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// The power of ten of the first significant digit of a number spelt as
// [sign]digits[.digits][e[sign]digits] with at least one nonzero digit: 2 for "123",
// -3 for "0.00123", 3 for "0.1e4". Saturates far beyond any double's range, so that a
// huge exponent cannot overflow the sum.
int64_t DecimalExponent(std::string_view number)
{
    constexpr int64_t kFar = int64_t{1} << 40;
    auto isDigit = [&](size_t pos) { return pos < number.size() && number[pos] >= '0' && number[pos] <= '9'; };
    size_t pos = 0;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        ++pos;
    // Digits of the whole part from its first nonzero one.
    int64_t wholeDigits = 0;
    for (; isDigit(pos); ++pos) {
        if (wholeDigits > 0 || number[pos] != '0')
            wholeDigits = std::min(wholeDigits + 1, kFar);
    }
    int64_t power = wholeDigits - 1;
    if (wholeDigits == 0) {
        // Zeros after the point before the first nonzero digit.
        int64_t zeros = 0;
        if (pos < number.size() && number[pos] == '.') {
            for (++pos; isDigit(pos) && number[pos] == '0'; ++pos)
                zeros = std::min(zeros + 1, kFar);
        }
        if (!isDigit(pos))
            return -kFar;  // no nonzero digit at all
        power = -(zeros + 1);
    }
    pos = number.find('e');
    if (pos == std::string_view::npos)
        return power;
    ++pos;
    bool negative = false;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        negative = number[pos++] == '-';
    int64_t exponent = 0;
    for (; isDigit(pos); ++pos)
        exponent = std::min(exponent * 10 + (number[pos] - '0'), kFar);
    return power + (negative ? -exponent : exponent);
}

}  // namespace

double ReadLenientNumber(std::string_view text)
{
    const std::string s = Compact(text);
    size_t pos = 0;
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return ReadRadix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return ReadRadix(s, 2, 8);
        return 0.0;
    }
    std::string number;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        number.push_back(s[pos++]);
    size_t mantissaDigits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        number.push_back(s[pos++]);
        ++mantissaDigits;
    }
    if (pos < s.size() && s[pos] == '.') {
        number.push_back(s[pos++]);
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            number.push_back(s[pos++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0.0;
    // An exponent only counts when digits follow it ("1e" reads as 1).
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        size_t p = pos + 1;
        std::string exponent = "e";
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            exponent.push_back(s[p++]);
        size_t expDigits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            exponent.push_back(s[p++]);
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    // fast_float ignores the C locale, which the viewer sets from the user's settings: the
    // decimal point here is always ".". It is header-only and the same in every standard
    // library (libc++ has no floating-point std::from_chars), and rounds correctly as
    // from_chars does.
    const char* begin = number.data();
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto [end, ec] = fast_float::from_chars(begin, number.data() + number.size(), value);
    (void)end;
    // Depending on its version, a number out of range comes as result_out_of_range or as
    // infinity (too large) and zero (too small): too large overflows, too small is simply
    // zero, however it is spelt.
    if (ec == std::errc::result_out_of_range) {
        if (DecimalExponent(number) > 0)
            Raise(desc::kOverflow);
        return 0.0;
    }
    if (!std::isfinite(value))
        Raise(desc::kOverflow);
    return value;
}

}  // namespace quillmoor
