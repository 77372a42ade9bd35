// Windows-1250, the code page of replay files, and the character codes the game computes
// with. Strings inside the core are UTF-8; a character's code is its Windows-1250 byte, so
// column letters go on past "Z" with "[" (code 91) and so on, as the game names fields.
#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmoor {

// Column letters are the characters from the code of "A" on, one code per column.
inline constexpr int64_t kCodeOfA = 65;

// True when every byte is ASCII, which reads the same in both encodings. Inline: the
// loader asks it of every line.
inline bool IsAscii(std::string_view bytes)
{
    // Eight bytes at a time: any byte with its top bit set is not ASCII.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}
// Whether bytes read as UTF-8 rather than as the replays' code page: they are valid UTF-8
// and hold at least one character of two to four bytes. A Czech text in Windows-1250
// almost never is: its letters with diacritics are single bytes from 0x80 on, which UTF-8
// never holds alone. Plain ASCII reads the same either way and is not suspected. Fed piece
// by piece (a file's lines: no line end falls inside a UTF-8 character), the answer is the
// whole's.
class Utf8Suspicion {
public:
    void Feed(std::string_view bytes);
    bool Suspected() const { return m_valid && m_multiByte; }

private:
    bool m_valid = true;
    bool m_multiByte = false;
};
bool ReadsAsUtf8(std::string_view bytes);

// Decodes Windows-1250 bytes to UTF-8 into a buffer the caller reuses from line to line.
// Bytes the code page leaves undefined decode to the control character of the same
// number, as Windows does.
void DecodeCp1250Into(std::string_view bytes, std::string& out);

// The Windows-1250 code of the first character of a UTF-8 text; "?" (63) for a character
// the code page lacks. The text must not be empty.
int FirstCharCode(std::string_view utf8);

// The character with a Windows-1250 code, as UTF-8. A code outside 0..255 raises
// "Invalid procedure call or argument".
std::string CharFromCode(int64_t code);

// The one UTF-8 rule of the program: the length in bytes of the well-formed character
// that starts at text[pos], or 1 when the byte there begins none (a stray continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short); such
// a byte then counts as a character of its own. A character from byte 0x80 on is always
// two to four bytes long, so a length of 1 there says the byte is no character.
// Inline: the dump's strings go through it character by character.
inline size_t Utf8CharLength(std::string_view text, size_t pos)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong below U+0800
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong below U+10000
        if (lead == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return 1;
    }
    if (pos + length > text.size() || byte(pos + 1) < low || byte(pos + 1) > high)
        return 1;
    for (size_t k = 2; k < length; ++k) {
        if (byte(pos + k) < 0x80 || byte(pos + k) > 0xBF)
            return 1;
    }
    return length;
}

}  // namespace quillmoor
