// The page's Czech texts of a date-time and of a number of fields.
#include "chart.h"
#include "page_text.h"

// third party
#include <gtest/gtest.h>

namespace quillmoor::report {
namespace {

TEST(CzechDateTime, UnpaddedDatePaddedTime)
{
    const struct {
        int year, month, day, hour, minute, second;
        const char* text;
    } cases[] = {{2003, 3, 10, 10, 40, 0, "10. 3. 2003 10:40:00"},
                 {2004, 12, 31, 23, 59, 59, "31. 12. 2004 23:59:59"},
                 {2004, 2, 29, 0, 0, 5, "29. 2. 2004 00:00:05"},
                 // the ends of the calendar: the year is not padded to four digits
                 {100, 1, 1, 0, 0, 0, "1. 1. 100 00:00:00"},
                 {999, 7, 4, 9, 5, 1, "4. 7. 999 09:05:01"},
                 {9999, 12, 31, 23, 59, 59, "31. 12. 9999 23:59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(CzechDateTime(DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second)), c.text) << c.text;
    EXPECT_EQ(CzechDateTime(DateTime()), "30. 12. 1899 00:00:00");  // the zero date-time
}

TEST(ValueText, FieldsTakeTheirCzechWord)
{
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0 poli"}, {1, "1 pole"}, {2, "2 pole"}, {4, "4 pole"}, {5, "5 poli"}, {-1, "-1 poli"}};
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(ValueKind::Fields, c.value), c.text) << c.value;
}

}  // namespace
}  // namespace quillmoor::report
