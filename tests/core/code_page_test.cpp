// Windows-1250, the code page of replay files: every byte decodes to its character, the
// bytes the code page leaves undefined still give valid UTF-8, and a character's code and
// the character of a code are each other's inverse over all 256 codes.
// own
#include "model/code_page.h"
#include "model/failure.h"

// third party
#include <gtest/gtest.h>

// std
#include <array>
#include <string>
#include <string_view>

namespace quillmoor {
namespace {

// The characters of 0x80..0xFF as UTF-8. The five bytes Windows-1250 leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) decode to the control character of the same number.
const std::array<std::string_view, 128> kHighHalf = {
    "\u20AC", "\u0081", "\u201A", "\u0083", "\u201E", "\u2026", "\u2020", "\u2021",  // 0x80
    "\u0088", "\u2030", "\u0160", "\u2039", "\u015A", "\u0164", "\u017D", "\u0179",  // 0x88
    "\u0090", "\u2018", "\u2019", "\u201C", "\u201D", "\u2022", "\u2013", "\u2014",  // 0x90
    "\u0098", "\u2122", "\u0161", "\u203A", "\u015B", "\u0165", "\u017E", "\u017A",  // 0x98
    "\u00A0", "\u02C7", "\u02D8", "\u0141", "\u00A4", "\u0104", "\u00A6", "\u00A7",  // 0xA0
    "\u00A8", "\u00A9", "\u015E", "\u00AB", "\u00AC", "\u00AD", "\u00AE", "\u017B",  // 0xA8
    "\u00B0", "\u00B1", "\u02DB", "\u0142", "\u00B4", "\u00B5", "\u00B6", "\u00B7",  // 0xB0
    "\u00B8", "\u0105", "\u015F", "\u00BB", "\u013D", "\u02DD", "\u013E", "\u017C",  // 0xB8
    "\u0154", "\u00C1", "\u00C2", "\u0102", "\u00C4", "\u0139", "\u0106", "\u00C7",  // 0xC0
    "\u010C", "\u00C9", "\u0118", "\u00CB", "\u011A", "\u00CD", "\u00CE", "\u010E",  // 0xC8
    "\u0110", "\u0143", "\u0147", "\u00D3", "\u00D4", "\u0150", "\u00D6", "\u00D7",  // 0xD0
    "\u0158", "\u016E", "\u00DA", "\u0170", "\u00DC", "\u00DD", "\u0162", "\u00DF",  // 0xD8
    "\u0155", "\u00E1", "\u00E2", "\u0103", "\u00E4", "\u013A", "\u0107", "\u00E7",  // 0xE0
    "\u010D", "\u00E9", "\u0119", "\u00EB", "\u011B", "\u00ED", "\u00EE", "\u010F",  // 0xE8
    "\u0111", "\u0144", "\u0148", "\u00F3", "\u00F4", "\u0151", "\u00F6", "\u00F7",  // 0xF0
    "\u0159", "\u016F", "\u00FA", "\u0171", "\u00FC", "\u00FD", "\u0163", "\u02D9",  // 0xF8
};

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
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const std::string decoded = DecodeCp1250(std::string(1, static_cast<char>(b)));
        EXPECT_TRUE(IsValidUtf8(decoded));
        EXPECT_EQ(decoded, kHighHalf[static_cast<size_t>(b - 0x80)]);
    }
    EXPECT_EQ(DecodeCp1250("\x80"), "€");
    EXPECT_EQ(DecodeCp1250("Beru\x9A" "ka"), "Beruška");
}

TEST(CodePage, DecodingALongTextGivesTheSameAsItsPieces)
{
    // Long texts are measured before they are written; the result must not differ.
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i % 256));
    std::string pieces;
    for (size_t i = 0; i < bytes.size(); i += 1000)
        pieces += DecodeCp1250(std::string_view(bytes).substr(i, 1000));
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
        EXPECT_EQ(EncodeCp1250(ch), std::string(1, static_cast<char>(code))) << code;
        EXPECT_EQ(DecodeCp1250(std::string(1, static_cast<char>(code))), ch) << code;
    }
    EXPECT_THROW(CharFromCode(256), Failure);
    EXPECT_THROW(CharFromCode(-1), Failure);
}

}  // namespace
}  // namespace quillmoor
