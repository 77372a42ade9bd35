// Windows-1250, the code page of replay files: every byte decodes to its character, the
// bytes the code page leaves undefined still give valid UTF-8, and a character's code and
// the character of a code are each other's inverse over all 256 codes.
// own
#include "cp1250_text.h"
#include "model/code_page.h"
#include "model/failure.h"

// third party
#include <gtest/gtest.h>

// std
#include <array>
#include <iconv.h>
#include <string>
#include <string_view>

namespace quillmoor {
namespace {

// The characters of 0x80..0xFF as the system's iconv decodes them, asked once. The five
// bytes Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98), which iconv refuses,
// decode to the control character of the same number.
std::array<std::string, 128> UpperHalfByIconv()
{
    std::array<std::string, 128> half;
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no WINDOWS-1250";
        return half;
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = out;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string& ch = half[static_cast<size_t>(b - 0x80)];
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            ch.assign(out, outPtr);
        else
            ch = {static_cast<char>(0xC2), static_cast<char>(b)};  // U+0080..U+009F
    }
    iconv_close(cd);
    return half;
}

std::string Decoded(std::string_view bytes)
{
    std::string out;
    DecodeCp1250Into(bytes, out);
    return out;
}

// Well-formed UTF-8: lead bytes with the right number of continuation bytes, no surrogates
// or overlong forms.
bool IsValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t len = b < 0x80 ? 1 : (b >= 0xC2 && b < 0xE0) ? 2 : (b >= 0xE0 && b < 0xF0) ? 3 : 0;
        if (len == 0 || i + len > text.size())
            return false;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        if (len == 3) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0))
                return false;
        }
        i += len;
    }
    return true;
}

TEST(CodePage, EveryHighByteDecodesToItsWindows1250Character)
{
    const std::array<std::string, 128> upperHalf = UpperHalfByIconv();
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const std::string decoded = Decoded(std::string(1, static_cast<char>(b)));
        EXPECT_TRUE(IsValidUtf8(decoded));
        EXPECT_EQ(decoded, upperHalf[static_cast<size_t>(b - 0x80)]);
    }
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(upperHalf[static_cast<size_t>(b - 0x80)], CharFromCode(b)) << b;
    EXPECT_EQ(Decoded("\x80"), "€");
    EXPECT_EQ(Decoded("Beru\x9A" "ka"), "Beruška");
}

TEST(CodePage, DecodingALongTextGivesTheSameAsItsPieces)
{
    // Long texts are measured before they are written; the result must not differ.
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i % 256));
    std::string pieces;
    for (size_t i = 0; i < bytes.size(); i += 1000)
        pieces += Decoded(std::string_view(bytes).substr(i, 1000));
    std::string whole;
    DecodeCp1250Into(bytes, whole);
    EXPECT_EQ(whole, pieces);
    EXPECT_TRUE(IsValidUtf8(whole));
}

TEST(CodePage, CharacterAndCodeRoundTripOverAll256Codes)
{
    for (int code = 0; code <= 255; ++code) {
        const std::string ch = CharFromCode(code);
        EXPECT_EQ(FirstCharCode(ch), code) << code;
        EXPECT_EQ(support::EncodeCp1250(ch), std::string(1, static_cast<char>(code))) << code;
        EXPECT_EQ(Decoded(std::string(1, static_cast<char>(code))), ch) << code;
    }
    EXPECT_THROW(CharFromCode(256), Failure);
    EXPECT_THROW(CharFromCode(-1), Failure);
}

// The one UTF-8 rule that the core and the dump share: well-formed characters whole,
// anything else a byte at a time.
TEST(Utf8CharLength, WellFormedCharactersWholeEverythingElseOneByte)
{
    const struct {
        const char* text;
        size_t length;
    } cases[] = {
        {"A", 1},           {"\u0161", 2},        {"\u20AC", 3},       {"\U0001F41E", 4},
        {"\uFFFD", 3},      {"\U0010FFFF", 4},    {"\x80", 1},         {"\xBF\x80", 1},
        {"\xC0\x80", 1},    {"\xC1\xBF", 1},      {"\xE0\x80\x80", 1}, {"\xE0\x9F\xBF", 1},
        {"\xED\xA0\x80", 1}, {"\xF0\x80\x80\x80", 1}, {"\xF4\x90\x80\x80", 1}, {"\xF5\x80\x80\x80", 1},
        {"\xFF", 1},        {"\xE2\x82", 1},      {"\xC5", 1},         {"\xC5" "A", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8CharLength(c.text, 0), c.length) << c.text;
    // The rule reads from the position it is given and never past the end of the text.
    EXPECT_EQ(Utf8CharLength("x\u0161", 1), 2u);
    EXPECT_EQ(Utf8CharLength(std::string_view("\u0161", 1), 0), 1u);
}

// A character the code page lacks, and bytes that spell no character at all, have the
// code of "?": never the code of a character they resemble.
// A replay re-saved as UTF-8 is told from one in the code page: valid UTF-8 with a
// character of several bytes. The same Czech text in Windows-1250, plain ASCII, and bytes
// that are no UTF-8 are not suspected.
TEST(Utf8Suspicion, ValidUtf8WithAMultiByteCharacterOnly)
{
    const struct {
        const char* name;
        std::string bytes;
        bool suspected;
    } rows[] = {
        {"czech_utf8", "Cvrček;les;Šváb", true},
        {"bom_only", "\xEF\xBB\xBF;Pole;2;2;2;3", true},
        {"four_bytes", "\xF0\x9F\x90\x9C", true},
        {"czech_cp1250", support::EncodeCp1250("Cvrček;les;Šváb"), false},
        {"ascii", "2003-10-03-09-00-00;create_world;NNNN", false},
        {"empty", "", false},
        {"utf8_then_cp1250", "Cvrček " + support::EncodeCp1250("Šváb"), false},
        {"cut_sequence", "Cvr\xC4", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadsAsUtf8(row.bytes), row.suspected) << row.name;
    // Line by line, as the loader feeds it: one line in the code page clears it for good.
    Utf8Suspicion lines;
    lines.Feed("ascii header");
    EXPECT_FALSE(lines.Suspected());
    lines.Feed("Cvrček");
    EXPECT_TRUE(lines.Suspected());
    lines.Feed(support::EncodeCp1250("Šváb"));
    EXPECT_FALSE(lines.Suspected());
    lines.Feed("Cvrček");
    EXPECT_FALSE(lines.Suspected());
}

TEST(CodePage, TextsWithoutACodeAreQuestionMarks)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"\u0160ipka", 0x8A},     // the first character only
        {"\u0080", '?'},          // a control character outside the code page
        {"\u00C3", '?'},          // a Latin-1 letter Windows-1250 lacks
        {"\U0001F41E", '?'},      // four bytes
        {"\xC0\x81", '?'},        // an overlong "\x01"
        {"\xE0\x82\x81", '?'},    // an overlong U+0081, which is the code 0x81
        {"\xC5", '?'},            // a lead byte cut short
        {"\x8A", '?'},            // a Windows-1250 byte that was never decoded
        {"\xE2\x82", '?'},        // the euro sign cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharCode(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace quillmoor
