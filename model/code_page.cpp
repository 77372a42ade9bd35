#include "model/code_page.h"

// own
#include "model/failure.h"

// std
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quillmoor {

namespace {

// The characters of the bytes 0x80..0xFF. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) stand for the control character of the same number, as
// Windows decodes them. The lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// A character of the code page as UTF-8: two or three bytes for the upper half.
struct Utf8Char {
    std::array<char, 3> bytes{};
    uint8_t size = 0;
    std::string_view text() const { return {bytes.data(), size}; }
};

constexpr Utf8Char EncodeUtf8(char16_t cp)
{
    Utf8Char c;
    if (cp < 0x80) {
        c.bytes = {static_cast<char>(cp)};
        c.size = 1;
    } else if (cp < 0x800) {
        c.bytes = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        c.size = 2;
    } else {
        c.bytes = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (cp & 0x3F))};
        c.size = 3;
    }
    return c;
}

// Each byte's character as UTF-8, made by the compiler: decoding is a copy per byte.
constexpr std::array<Utf8Char, 256> kUtf8Of = [] {
    std::array<Utf8Char, 256> table{};
    for (size_t b = 0; b < 256; ++b)
        table[b] = EncodeUtf8(b < 0x80 ? static_cast<char16_t>(b) : kUpperHalf[b - 0x80]);
    return table;
}();

// The upper half by character, sorted for a binary search from a character to its code.
struct CodeOf {
    char16_t cp;
    uint8_t code;
};
constexpr std::array<CodeOf, 128> kCodeByChar = [] {
    std::array<CodeOf, 128> table{};
    for (size_t i = 0; i < 128; ++i)
        table[i] = {kUpperHalf[i], static_cast<uint8_t>(0x80 + i)};
    std::sort(table.begin(), table.end(), [](CodeOf a, CodeOf b) { return a.cp < b.cp; });
    return table;
}();

// The code point of the well-formed character of len bytes at the start of text; 0 for a
// length the upper half cannot have (a byte that is no character, four bytes).
char32_t UpperCodePoint(std::string_view text, size_t len)
{
    const auto byte = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[k])); };
    if (len == 2)
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (len == 3)
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return 0;
}

}  // namespace

void Utf8Suspicion::Feed(std::string_view bytes)
{
    if (!m_valid || IsAscii(bytes))
        return;
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8CharLength(bytes, i);
        if (length == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80) {
            m_valid = false;
            return;
        }
        m_multiByte = m_multiByte || length > 1;
        i += length;
    }
}

bool ReadsAsUtf8(std::string_view bytes)
{
    Utf8Suspicion suspicion;
    suspicion.Feed(bytes);
    return suspicion.Suspected();
}

void DecodeCp1250Into(std::string_view bytes, std::string& out)
{
    if (IsAscii(bytes)) {
        out.assign(bytes);
        return;
    }
    // Every byte decodes to at most three UTF-8 bytes. A short text is written into a
    // buffer of that size and cut to what was written; a long one is measured first, so
    // that a long line of Czech letters does not cost three times its length on the way.
    constexpr size_t kMeasureFrom = 64 * 1024;
    size_t size = bytes.size() * 3;
    if (bytes.size() >= kMeasureFrom) {
        size = 0;
        for (unsigned char b : bytes)
            size += kUtf8Of[b].size;
    }
    out.resize(size);
    char* w = out.data();
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
        } else {
            const Utf8Char& u = kUtf8Of[b];
            std::memcpy(w, u.bytes.data(), u.size);
            w += u.size;
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
}

int FirstCharCode(std::string_view utf8)
{
    if (utf8.empty())
        Raise(desc::kInvalidArgument);
    const unsigned char first = static_cast<unsigned char>(utf8[0]);
    if (first < 0x80)
        return first;
    const char32_t cp = UpperCodePoint(utf8, Utf8CharLength(utf8, 0));
    const auto it = std::lower_bound(kCodeByChar.begin(), kCodeByChar.end(), cp,
                                     [](CodeOf entry, char32_t wanted) { return entry.cp < wanted; });
    return it != kCodeByChar.end() && it->cp == cp ? it->code : '?';
}

std::string CharFromCode(int64_t code)
{
    if (code < 0 || code > 255)
        Raise(desc::kInvalidArgument);
    return std::string(kUtf8Of[static_cast<size_t>(code)].text());
}

}  // namespace quillmoor
