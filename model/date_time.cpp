#include "model/date_time.h"

// own
#include "model/failure.h"
#include "model/values.h"

// std
#include <cstdio>

namespace quillmoor {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2), m, d};
}

constexpr int64_t kZeroDay = DaysFromCivil(1899, 12, 30);
constexpr int64_t kFirstSecond = (DaysFromCivil(100, 1, 1) - kZeroDay) * 86400;
constexpr int64_t kLastSecond = (DaysFromCivil(10000, 1, 1) - kZeroDay) * 86400 - 1;

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

bool IsLeap(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t y, int64_t m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// One part of a date or time: a whole number of decimal digits, spaces around allowed.
int64_t DatePart(std::string_view part)
{
    // More than nine digits are no part of a date, leading zeros or not.
    const std::string_view t = TrimSpaces(part);
    const std::optional<uint64_t> value = t.size() <= 9 ? ReadDigits(t) : std::nullopt;
    if (!value)
        Raise(desc::kTypeMismatch);
    return static_cast<int64_t>(*value);
}

}  // namespace

DateTime DateTime::FromCivil(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second)
{
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        Raise(desc::kTypeMismatch);
    const int64_t days = DaysFromCivil(year, month, day) - kZeroDay;
    return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromParts(std::string_view year, std::string_view day, std::string_view month,
                             std::string_view hour, std::string_view minute, std::string_view second)
{
    return FromCivil(DatePart(year), DatePart(month), DatePart(day), DatePart(hour), DatePart(minute),
                     DatePart(second));
}

DateTime DateTime::AddSeconds(int64_t n) const
{
    // Any n that could land inside the valid range is far below int64 limits.
    constexpr int64_t kSpan = kLastSecond - kFirstSecond;
    if (n > kSpan || n < -kSpan)
        Raise(desc::kOverflow);
    const int64_t result = m_seconds + n;
    if (result < kFirstSecond || result > kLastSecond)
        Raise(desc::kOverflow);
    return DateTime(result);
}

int DateTime::Second() const
{
    return static_cast<int>(FloorMod(m_seconds, 60));
}

int DateTime::Minute() const
{
    return static_cast<int>(FloorMod(m_seconds, 3600) / 60);
}

int DateTime::Hour() const
{
    return static_cast<int>(FloorMod(m_seconds, 86400) / 3600);
}

int DateTime::Day() const
{
    return CivilFromDays(FloorDiv(m_seconds, 86400) + kZeroDay).day;
}

int DateTime::Month() const
{
    return CivilFromDays(FloorDiv(m_seconds, 86400) + kZeroDay).month;
}

int DateTime::Year() const
{
    return static_cast<int>(CivilFromDays(FloorDiv(m_seconds, 86400) + kZeroDay).year);
}

int64_t DateTime::WholeHoursBetween(DateTime a, DateTime b)
{
    return FloorDiv(b.m_seconds - a.m_seconds, 3600);
}

std::string DateTime::ToIsoText() const
{
    const int64_t seconds = m_seconds - FloorDiv(m_seconds, 86400) * 86400;
    const Civil c = CivilFromDays(FloorDiv(m_seconds, 86400) + kZeroDay);
    if (c.year < 0 || c.year > 9999) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month,
                      c.day, Hour(), Minute(), Second());
        return buf;
    }
    // Every event of a dump writes two of these: the digits are set by hand.
    std::string text = "0000-00-00 00:00:00";
    const auto put = [&text](size_t at, int64_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, c.year, 4);
    put(5, c.month, 2);
    put(8, c.day, 2);
    put(11, seconds / 3600, 2);
    put(14, seconds / 60 % 60, 2);
    put(17, seconds % 60, 2);
    return text;
}

}  // namespace quillmoor
