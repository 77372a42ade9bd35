// The replay's date-time: reading the six parts, the arithmetic the loader needs.
// own
#include "model/date_time.h"
#include "model/failure.h"

// third party
#include <gtest/gtest.h>

// std
#include <cstdint>
#include <string>

namespace quillmoor {
namespace {

constexpr int64_t kNone = INT64_MIN;

DateTime Parts(const char* y, const char* d, const char* m, const char* h = "0", const char* mi = "0",
               const char* s = "0")
{
    return DateTime::FromParts(y, d, m, h, mi, s);
}

TEST(DateTime, ZeroIsTheLastDayOf1899)
{
    EXPECT_EQ(DateTime().ToIsoText(), "1899-12-30 00:00:00");
    EXPECT_EQ(Parts("1899", "30", "12").SecondsSinceZero(), 0);
    EXPECT_EQ(Parts("1900", "1", "1").SecondsSinceZero(), 2 * 86400);
}

TEST(DateTime, ReadsDayMonthYearAndTwoDigitYears)
{
    EXPECT_EQ(Parts("2003", "10", "03", "13", "02", "45").ToIsoText(), "2003-03-10 13:02:45");
    EXPECT_EQ(Parts(" 2003 ", " 1", "2 ", "3", "4", "5").ToIsoText(), "2003-02-01 03:04:05");
    EXPECT_EQ(Parts("03", "1", "1").Year(), 2003);
    EXPECT_EQ(Parts("29", "1", "1").Year(), 2029);
    EXPECT_EQ(Parts("30", "1", "1").Year(), 1930);
    EXPECT_EQ(Parts("99", "1", "1").Year(), 1999);
    EXPECT_EQ(Parts("100", "1", "1").Year(), 100);
    // Leap years: every fourth, but not the hundredth unless it is the four-hundredth.
    EXPECT_EQ(Parts("2004", "29", "2").ToIsoText(), "2004-02-29 00:00:00");
    EXPECT_EQ(Parts("2000", "29", "2").ToIsoText(), "2000-02-29 00:00:00");
}

TEST(DateTime, InvalidDatesAreTypeMismatch)
{
    const char* bad[][6] = {
        {"2003", "3", "13", "0", "0", "0"},   // month 13: day and month are never swapped
        {"2003", "29", "2", "0", "0", "0"},   // not a leap year
        {"1900", "29", "2", "0", "0", "0"},   {"2100", "29", "2", "0", "0", "0"},
        {"2003", "31", "4", "0", "0", "0"},   {"2003", "0", "1", "0", "0", "0"},
        {"2003", "1", "1", "24", "0", "0"},   {"2003", "1", "1", "0", "60", "0"},
        {"2003", "1", "1", "0", "0", "60"},   {"10000", "1", "1", "0", "0", "0"},
        {"2003", "", "1", "0", "0", "0"},     {"2003", "1x", "1", "0", "0", "0"},
        {"2003", "+1", "1", "0", "0", "0"},   {"2003", "1.5", "1", "0", "0", "0"},
        {"99999999999999999999", "1", "1", "0", "0", "0"},
    };
    for (const auto& b : bad) {
        try {
            DateTime::FromParts(b[0], b[1], b[2], b[3], b[4], b[5]);
            ADD_FAILURE() << b[0] << "-" << b[1] << "-" << b[2];
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), "Type mismatch");
        }
    }
}

// The edges of the calendar: the first and last day, the leap days of the century years,
// two-digit years, dates before the zero date. Days count from 1899-12-30.
TEST(DateTime, CalendarEdges)
{
    const struct {
        const char* year;
        const char* day;
        const char* month;
        int64_t days;  // days since the zero date; kNone for a date that does not exist
    } cases[] = {
        {"100", "1", "1", -657434},   {"1600", "29", "2", -109512}, {"1850", "15", "6", -18095},
        {"1899", "31", "12", 1},      {"1900", "28", "2", 60},      {"1900", "1", "3", 61},
        {"2000", "29", "2", 36585},   {"2003", "10", "3", 37690},   {"03", "10", "3", 37690},
        {"2100", "1", "3", 73110},    {"9999", "31", "12", 2958465}, {"0", "29", "2", 36585},
        {"1900", "29", "2", kNone},   {"2100", "29", "2", kNone},   {"1700", "29", "2", kNone},
        {"100", "29", "2", kNone},    {"99", "29", "2", kNone},     {"2003", "32", "1", kNone},
        {"2003", "300", "1", kNone},  {"2003", "1", "256", kNone},  {"2003", "31", "6", kNone},
    };
    for (const auto& c : cases) {
        const std::string date = std::string(c.day) + "." + c.month + "." + c.year;
        if (c.days == kNone) {
            EXPECT_THROW(Parts(c.year, c.day, c.month), Failure) << date;
            continue;
        }
        const DateTime t = Parts(c.year, c.day, c.month, "12", "0", "0");
        EXPECT_EQ(t.SecondsSinceZero(), c.days * 86400 + 12 * 3600) << date;
        EXPECT_EQ(t.Day(), std::stoi(c.day)) << date;
        EXPECT_EQ(t.Month(), std::stoi(c.month)) << date;
    }
}

// Every day from 1.1.100 to 31.12.9999, one after the other: each is read back as the
// date it was made from, and the days of each month follow the leap-year rule.
TEST(DateTime, EveryDayOfTheCalendar)
{
    const auto daysIn = [](int year, int month) {
        static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    };
    int year = 100;
    int month = 1;
    int day = 1;
    const DateTime first = DateTime::FromCivil(100, 1, 1, 0, 0, 0);
    int64_t checked = 0;
    for (DateTime t = first;; t = t.AddDays(1)) {
        if (t.Year() != year || t.Month() != month || t.Day() != day
            || DateTime::FromCivil(year, month, day, 0, 0, 0) != t) {
            ADD_FAILURE() << day << "." << month << "." << year << " reads as " << t.ToIsoText();
            return;
        }
        ++checked;
        if (year == 9999 && month == 12 && day == 31)
            break;
        if (++day > daysIn(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    EXPECT_EQ(checked, 3615900);
}

TEST(DateTime, ArithmeticAndParts)
{
    const DateTime t = Parts("2003", "10", "3", "23", "59", "30");
    EXPECT_EQ(t.AddSeconds(30).ToIsoText(), "2003-03-11 00:00:00");
    EXPECT_EQ(t.AddDays(1).ToIsoText(), "2003-03-11 23:59:30");
    EXPECT_EQ(t.AddHours(-24).ToIsoText(), "2003-03-09 23:59:30");
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Day(), 10);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(DateTime::WholeHoursBetween(t, t.AddSeconds(3599)), 0);
    EXPECT_EQ(DateTime::WholeHoursBetween(t, t.AddSeconds(3600)), 1);
    EXPECT_LT(t, t.AddSeconds(1));
    // Before the zero date the parts still count forward within the day.
    const DateTime old = Parts("1800", "1", "1", "6", "7", "8");
    EXPECT_EQ(old.ToIsoText(), "1800-01-01 06:07:08");
    EXPECT_EQ(old.Hour(), 6);
    EXPECT_THROW(Parts("9999", "31", "12", "23", "0", "0").AddDays(1), Failure);
}

}  // namespace
}  // namespace quillmoor
