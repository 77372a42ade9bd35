// The number readers, rounding and the checked widths.
// own
#include "model/failure.h"
#include "model/values.h"

// third party
#include <gtest/gtest.h>

// std
#include <cmath>
#include <optional>
#include <string>

namespace quillmoor {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double in;
        int64_t out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(CheckedWidths, OutOfRangeIsOverflowNeverWrap)
{
    EXPECT_EQ(Checked16(32767), 32767);
    EXPECT_EQ(Checked16(-32768), -32768);
    EXPECT_THROW(Checked16(32768), Failure);
    EXPECT_THROW(Checked16(-32769), Failure);
    EXPECT_THROW(Add16(32767, 1), Failure);
    EXPECT_THROW(Mul16(200, 200), Failure);
    EXPECT_EQ(CheckedByte(255), 255);
    EXPECT_THROW(CheckedByte(256), Failure);
    EXPECT_THROW(CheckedByte(-1), Failure);
    EXPECT_THROW(Sub32(INT32_MIN, 1), Failure);
    EXPECT_THROW(RoundTo16(32767.5), Failure);  // rounds to 32768
    EXPECT_EQ(RoundTo16(32766.5), 32766);
    try {
        Checked16(40000);
        ADD_FAILURE() << "40000 fits no 16-bit value";
    } catch (const Failure& f) {
        EXPECT_EQ(f.description(), "Overflow");
    }
}

// The one digit reader behind every number of the file: any length, every radix the
// game reads, and the 64-bit edge.
TEST(ReadDigits, ReadsDigitsOfTheRadixAtAnyLength)
{
    const std::string zeros(1000, '0');
    const struct {
        std::string in;
        int radix;
        std::optional<uint64_t> out;
    } cases[] = {
        {"0", 10, 0},
        {"2003", 10, 2003},
        {zeros + "42", 10, 42},
        {"18446744073709551615", 10, UINT64_MAX},
        {"ffFF", 16, 0xFFFF},
        {zeros + "FFFFFFFFFFFFFFFF", 16, UINT64_MAX},
        {"17", 8, 15},
        {"", 10, std::nullopt},
        {"+1", 10, std::nullopt},
        {"-1", 10, std::nullopt},
        {" 1", 10, std::nullopt},
        {"1 ", 10, std::nullopt},
        {"12a", 10, std::nullopt},
        {"0x1F", 16, std::nullopt},
        {"g", 16, std::nullopt},
        {"8", 8, std::nullopt},
        {zeros + "9", 8, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDigits(c.in, c.radix), c.out) << c.in.size() << " characters, radix " << c.radix;
    // Beyond 64 bits is "Overflow", the characters being checked first.
    for (const std::string& huge : {std::string("18446744073709551616"), std::string(5000, '9')}) {
        try {
            ReadDigits(huge);
            ADD_FAILURE() << huge.size() << " digits";
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), "Overflow");
        }
    }
    EXPECT_EQ(ReadDigits(std::string(5000, '9') + "x"), std::nullopt);
}

TEST(ReadWholeNumber, AcceptsDigitsSignAndSurroundingSpaces)
{
    const struct {
        const char* in;
        int64_t out;
    } cases[] = {{"5", 5}, {"  42 ", 42}, {"-7", -7}, {"+7", 7}, {"007", 7}, {"-0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeNumber(c.in), c.out) << c.in;
}

TEST(ReadWholeNumber, RejectsEverythingElseAsTypeMismatch)
{
    for (const char* in : {"", "   ", "abc", "12abc", "2.5", "1 2", "\t5", "5\t", "-", "+", "1e3", "&H10"}) {
        try {
            ReadWholeNumber(in);
            ADD_FAILURE() << "accepted '" << in << "'";
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), "Type mismatch") << in;
        }
    }
    // The int64 range is the edge: one past its top is "Overflow" at once, its bottom is
    // read without negating anything that does not fit.
    for (const char* in : {"99999999999999999999999", "9223372036854775808", "-9223372036854775809"}) {
        try {
            ReadWholeNumber(in);
            ADD_FAILURE() << in;
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), "Overflow") << in;
        }
    }
    EXPECT_EQ(ReadWholeNumber("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ReadWholeNumber("9223372036854775807"), INT64_MAX);
}

TEST(ReadLeadingNumber, ReadsTheNumberAtTheStartLeniently)
{
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"abc", 0},     {"", 0},        {"12abc", 12}, {"2.5", 2.5},  {"3.5", 3.5},   {" 1 2 3", 123},
        {"\t7\n", 7},   {"-4", -4},     {"1e3", 1000}, {"1E", 1},     {"2D2", 200},   {"&H1F", 31},
        {"&O17", 15},   {"&HFFFF", -1}, {"&H", 0},     {".5", 0.5},   {"1.2.3", 1.2}, {"5-3", 5},
        {"+3", 3},      {"x5", 0},      {"0", 0},      {"1,5", 1},
        // Too small to represent is 0, whatever the spelling.
        {"1e-400", 0},  {"-1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.in), c.out) << c.in;
    // Plain digits of every length read as the same double as the general way spells them:
    // the 19 digits that still fit 64 bits, the 20 that do not, leading zeros of any count.
    const struct {
        std::string in;
        double out;
    } digitRuns[] = {
        {"9999999999999999999", 9999999999999999999.0},
        {"18446744073709551616", 18446744073709551616.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {std::string(40, '0') + "7", 7.0},
    };
    for (const auto& c : digitRuns)
        EXPECT_EQ(ReadLeadingNumber(c.in), c.out) << c.in;
    EXPECT_THROW(ReadLeadingNumber("1e999"), Failure);
    EXPECT_DOUBLE_EQ(ReadLeadingNumber("1e-999"), 0.0);
    // Too small to represent is 0 (or the nearest subnormal), never "Overflow".
    for (size_t zeros : {322u, 323u, 324u, 400u, 5000u}) {
        const std::string tiny = "0." + std::string(zeros, '0') + "1";
        for (const std::string& text : {tiny, "-" + tiny, tiny + "e5"}) {
            double value = 1.0;
            EXPECT_NO_THROW(value = ReadLeadingNumber(text)) << zeros << " zeros";
            EXPECT_LT(std::fabs(value), 1e-300) << zeros << " zeros";
            EXPECT_EQ(RoundTo16(value), 0);
        }
        if (zeros >= 324) {
            EXPECT_EQ(ReadLeadingNumber(tiny), 0.0) << zeros << " zeros";
        }
    }
    // Too large stays "Overflow", however it is spelt.
    const std::string huges[] = {"1" + std::string(400, '0'), "0.001e400", "-1e309", "1e99999999999999999999"};
    for (const std::string& huge : huges) {
        try {
            ReadLeadingNumber(huge);
            ADD_FAILURE() << huge;
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), "Overflow");
        }
    }
}

}  // namespace
}  // namespace quillmoor
