#include "model/date_time.h"

// own
#include "model/failure.h"
#include "model/values.h"

// std
#include <chrono>

namespace quillmoor {

namespace {

namespace chr = std::chrono;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
constexpr int64_t DaysOf(chr::year_month_day date)
{
    return chr::sys_days(date).time_since_epoch().count();
}

constexpr int64_t kZeroDay = DaysOf(chr::year(1899) / 12 / 30);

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

// The calendar date of a count of seconds since the zero date-time.
chr::year_month_day DateOf(int64_t seconds)
{
    return chr::year_month_day(chr::sys_days(chr::days(FloorDiv(seconds, 86400) + kZeroDay)));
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
    // The ranges first: the calendar types hold a month or a day only up to 255. ok() then
    // knows the length of every month, 29 February of the leap years included.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59)
        Raise(desc::kTypeMismatch);
    const chr::year_month_day date{chr::year(static_cast<int>(year)), chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    if (!date.ok())
        Raise(desc::kTypeMismatch);
    const int64_t days = DaysOf(date) - kZeroDay;
    return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromParts(std::string_view year, std::string_view day, std::string_view month,
                             std::string_view hour, std::string_view minute, std::string_view second)
{
    return FromCivil(DatePart(year), DatePart(month), DatePart(day), DatePart(hour), DatePart(minute),
                     DatePart(second));
}

void DateTime::RaiseOverflow()
{
    // The range of the header's constants, worked out from the calendar.
    static_assert(kFirstSecond == (DaysOf(chr::year(100) / 1 / 1) - kZeroDay) * 86400);
    static_assert(kLastSecond == (DaysOf(chr::year(10000) / 1 / 1) - kZeroDay) * 86400 - 1);
    Raise(desc::kOverflow);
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
    return static_cast<int>(static_cast<unsigned>(DateOf(m_seconds).day()));
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(DateOf(m_seconds).month()));
}

int DateTime::Year() const
{
    return static_cast<int>(DateOf(m_seconds).year());
}

int64_t DateTime::WholeHoursBetween(DateTime a, DateTime b)
{
    return FloorDiv(b.m_seconds - a.m_seconds, 3600);
}

std::string DateTime::ToIsoText() const
{
    const int64_t seconds = FloorMod(m_seconds, 86400);
    const chr::year_month_day date = DateOf(m_seconds);
    // Every event of a dump writes two of these: the digits are set by hand. The year has
    // four digits, as every date-time lies in the years 100 to 9999.
    std::string text = "0000-00-00 00:00:00";
    const auto put = [&text](size_t at, int64_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<int>(date.year()), 4);
    put(5, static_cast<unsigned>(date.month()), 2);
    put(8, static_cast<unsigned>(date.day()), 2);
    put(11, seconds / 3600, 2);
    put(14, seconds / 60 % 60, 2);
    put(17, seconds % 60, 2);
    return text;
}

}  // namespace quillmoor
