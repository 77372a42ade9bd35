// A calendar date with a time of day to the second, local civil time, no time zone and
// no daylight saving. Stored as seconds since 1899-12-30 00:00:00, which is the zero
// date-time. Valid years are 100 to 9999; arithmetic that leaves them raises "Overflow".
#pragma once

// std
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmoor {

class DateTime {
public:
    constexpr DateTime() = default;

    // A year 0-99 is read as 2000-2029 (00-29) or 1930-1999 (30-99). Raises "Type mismatch"
    // for a date or time that does not exist.
    static DateTime FromCivil(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                              int64_t second);

    // Reads a date-time given as day.month.year hour:minute:second, from its six parts as
    // texts. Each part is a whole number of decimal digits, spaces around it allowed; day
    // and month are never swapped; the year then goes through FromCivil's two-digit rule.
    // Anything else raises "Type mismatch".
    static DateTime FromParts(std::string_view year, std::string_view day, std::string_view month,
                              std::string_view hour, std::string_view minute, std::string_view second);

    // Inline: the loader works out the time of every line with it.
    DateTime AddSeconds(int64_t n) const
    {
        // Any n that could land inside the valid range is far below int64 limits, so the
        // sum is taken only once n is known to be that small.
        if (n > kLastSecond - kFirstSecond || n < kFirstSecond - kLastSecond || m_seconds + n < kFirstSecond
            || m_seconds + n > kLastSecond)
            RaiseOverflow();
        return DateTime(m_seconds + n);
    }
    DateTime AddHours(int64_t n) const { return AddSeconds(n * 3600); }
    DateTime AddDays(int64_t n) const { return AddSeconds(n * 86400); }

    int Second() const;
    int Minute() const;
    int Hour() const;
    int Day() const;
    int Month() const;
    int Year() const;

    // Whole hours from a to b, rounded down (negative when b is before a).
    static int64_t WholeHoursBetween(DateTime a, DateTime b);

    // "YYYY-MM-DD HH:MM:SS".
    std::string ToIsoText() const;

    int64_t SecondsSinceZero() const { return m_seconds; }
    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    // The first second of the year 100 and the last of 9999, counted from the zero date-time.
    static constexpr int64_t kFirstSecond = -56802297600;
    static constexpr int64_t kLastSecond = 255611462399;
    [[noreturn]] static void RaiseOverflow();

    explicit constexpr DateTime(int64_t seconds) : m_seconds(seconds) {}
    int64_t m_seconds = 0;
};

}  // namespace quillmoor
