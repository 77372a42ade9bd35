// The page's texts: escaping, names cut short, and the Czech forms of date-times, spans
// of game time, numbers and numbers of fields.
#include "report/chart.h"
#include "report/digest.h"
#include "report/page_text.h"

// third party
#include <gtest/gtest.h>

// std
#include <array>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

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

TEST(Escape, MarkupQuotesAndControls)
{
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        // Below 0x20 only the tab stays; DEL goes too.
        {std::string("a\x00" "b\x01\x1f\tc\r\nd\x7f", 11), "a b  \tc  d "},
        {"\u010cmel\u00e1k \u2026", "\u010cmel\u00e1k \u2026"},  // UTF-8 stays
        // C1 controls, bidirectional controls and noncharacters become U+FFFD.
        {"a\u0081b\u009fc", "a\ufffdb\ufffdc"},
        {"x\u202ey\u2066z\u200f", "x\ufffdy\ufffdz\ufffd"},
        {"\ufdd0\uffff", "\ufffd\ufffd"},
        // Bytes that are no UTF-8: one U+FFFD each.
        {"\xff\xfe", "\ufffd\ufffd"},
        {"a\xc3", "a\ufffd"},                  // cut short
        {"\xc0\xaf", "\ufffd\ufffd"},          // overlong
        {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},  // a surrogate
        {"\xf0\x9f\x90\x9d", "\xf0\x9f\x90\x9d"},  // four bytes, whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(Escape(c.text), c.escaped) << c.text;
}

// Every single byte between runs of plain text escapes as it does alone: the runs go over
// whole and end right at the byte, whichever it is.
TEST(Escape, EachByteBetweenPlainRuns)
{
    const auto alone = [](unsigned char b) -> std::string {
        switch (b) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        case '\t': return "\t";
        default: break;
        }
        if (b < 0x20 || b == 0x7f)
            return " ";
        if (b >= 0x80)
            return "\ufffd";  // no character alone
        return std::string(1, static_cast<char>(b));
    };
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        for (const std::string& around : {std::string(), std::string("P16380"), std::string(70, 'x')}) {
            const std::string text = around + byte + around + byte;
            EXPECT_EQ(Escape(text), around + alone(static_cast<unsigned char>(b)) + around + alone(static_cast<unsigned char>(b)))
                << "byte " << b << " around " << around.size();
        }
    }
}

// A long text written escaped piece by piece reads as Escape of the whole: the pieces
// never cut a UTF-8 sequence, whichever byte of it falls on a piece's end, and a stray or
// cut sequence is still one U+FFFD per byte.
TEST(Escape, InPiecesAsWhole)
{
    const std::string pieces[] = {"\xc4\x8d", "\xe2\x80\xa6", "\xf0\x9f\x90\x9d", "\xe2\x80", "\x80", "<&>", "\x1b", "a"};
    for (size_t shift = 0; shift < 5; ++shift) {
        SCOPED_TRACE(shift);
        std::string text(shift, 'x');
        for (size_t k = 0; text.size() < (size_t{40} << 10); ++k)
            text += pieces[k * 7 % std::size(pieces)];
        std::ostringstream out;
        out << Escaped(text);
        EXPECT_EQ(out.str(), Escape(text));
    }
}

TEST(ShortText, AtMost200CharactersWithAnEllipsis)
{
    const std::string czech = "\u010d";  // two bytes, one character
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(199, 'a') + "\u2026"},
        {std::string(100000, 'a'), std::string(199, 'a') + "\u2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortText(c.text), c.shown) << c.text.size();
    std::string twoHundred;
    for (int i = 0; i < 200; ++i)
        twoHundred += czech;
    EXPECT_EQ(ShortText(twoHundred), twoHundred);
    std::string cut;
    for (int i = 0; i < 199; ++i)
        cut += czech;
    EXPECT_EQ(ShortText(twoHundred + "x"), cut + "\u2026");
    EXPECT_EQ(ShortText("abcdef", 3), "ab\u2026");
}

TEST(GameSpan, DaysHoursMinutes)
{
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "0 h"}, {59, "0 h"}, {60, "0 h 1 min"}, {6 * 3600, "6 h"}, {86400, "1 d"}, {3 * 86400, "3 d"},
                 {86400 + 6 * 3600, "1 d 6 h"}, {2 * 86400 + 15 * 60, "2 d 0 h 15 min"}, {86400 + 59 * 60 + 59, "1 d 0 h 59 min"},
                 // before the start: a sign, but never "-0 h"
                 {-30, "0 h"}, {-3600, "-1 h"}, {-86400, "-1 d"}, {-90, "-0 h 1 min"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameSpan(c.seconds), c.text) << c.seconds;
}

TEST(Digest, Sha256InBase64)
{
    const struct {
        std::string bytes;
        const char* base64;
    } cases[] = {
        {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        // 56 bytes: the padding takes a block of its own
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
        {std::string(1000, 'a'), "Qe3s5C1j6Nm/UVqbppMuHCDLyfWl0TRkWttdsblzfqM="},
        // the blocks of the message read in place, its rest padded: around one and two blocks
        {std::string(55, 'a'), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg="},
        {std::string(63, 'a'), "fT50oF19sVvOStnsBljqmOPwbu7PFrTG//LaRX3cLzQ="},
        {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
        {std::string(119, 'a'), "MeulHDE6XAgiat8Y1KNZz9/Y0ugWsT9K+VL36mWE3Ps="},
        {std::string(120, 'a'), "Lz0zVDLHC1gK8Ojhs2dKfAINaDql9zqq7f3FWvkEwhw="},
    };
    for (const auto& c : cases) {
        const std::array<uint8_t, 32> hash = Sha256(c.bytes);
        EXPECT_EQ(Base64(hash.data(), hash.size()), c.base64) << c.bytes.size();
    }
    const unsigned char bytes[] = {'M', 'a', 'n'};
    EXPECT_EQ(Base64(bytes, 1), "TQ==");
    EXPECT_EQ(Base64(bytes, 2), "TWE=");
    EXPECT_EQ(Base64(bytes, 3), "TWFu");
}

TEST(CzechNumber, GroupsOfThreeByNoBreakSpaces)
{
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {532, "532"}, {999, "999"}, {-999, "-999"}, {1000, "1\u00a0000"},
                 {12500, "12\u00a0500"}, {123456, "123\u00a0456"},
                 {1234567, "1\u00a0234\u00a0567"}, {-532, "-532"}, {-1000, "-1\u00a0000"},
                 {INT64_MIN, "-9\u00a0223\u00a0372\u00a0036\u00a0854\u00a0775\u00a0808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CzechNumber(c.value), c.text) << c.value;
        // Appended, as the players' table writes them, after what the row holds.
        std::string row = "<td>";
        AppendCzechNumber(row, c.value);
        EXPECT_EQ(row, std::string("<td>") + c.text) << c.value;
    }
}

}  // namespace
}  // namespace quillmoor::report
