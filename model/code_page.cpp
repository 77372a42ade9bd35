#include "model/code_page.h"

// own
#include "model/failure.h"

// std
#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <unordered_map>

namespace quillmoor {

namespace {

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The code page as a table of 256 UTF-8 strings, asked of iconv once. Decoding is then a
// table look-up per byte, which keeps loading large replays cheap.
struct Cp1250Table {
    std::array<std::string, 256> utf8;
    std::unordered_map<std::string, int> codeOf;

    Cp1250Table()
    {
        iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
        for (int b = 0; b < 256; ++b) {
            std::string decoded;
            if (b >= 0x80 && cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                char outBuf[8];
                char* inPtr = &in;
                size_t inLeft = 1;
                char* outPtr = outBuf;
                size_t outLeft = sizeof outBuf;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                    decoded.assign(outBuf, outPtr);
            }
            if (decoded.empty())
                AppendUtf8(decoded, static_cast<char32_t>(b));
            utf8[b] = decoded;
            codeOf.emplace(decoded, b);
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const Cp1250Table& Table()
{
    static const Cp1250Table table;
    return table;
}

}  // namespace

std::string DecodeCp1250(std::string_view bytes)
{
    std::string out;
    DecodeCp1250Into(bytes, out);
    return out;
}

bool IsAscii(std::string_view bytes)
{
    // Eight bytes at a time: any byte with its top bit set is not ASCII.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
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
    const auto& t = Table();
    size_t size = bytes.size() * 3;
    if (bytes.size() >= kMeasureFrom) {
        size = 0;
        for (unsigned char b : bytes)
            size += b < 0x80 ? 1 : t.utf8[b].size();
    }
    out.resize(size);
    char* w = out.data();
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
        } else {
            const std::string& u = t.utf8[b];
            for (char ch : u)
                *w++ = ch;
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
}

std::string EncodeCp1250(std::string_view utf8)
{
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t len = Utf8CharLength(utf8, pos);
        out.push_back(static_cast<char>(FirstCharCode(utf8.substr(pos, len))));
        pos += len;
    }
    return out;
}

int FirstCharCode(std::string_view utf8)
{
    if (utf8.empty())
        Raise(desc::kInvalidArgument);
    const unsigned char first = static_cast<unsigned char>(utf8[0]);
    if (first < 0x80)
        return first;
    const auto& t = Table();
    const auto it = t.codeOf.find(std::string(utf8.substr(0, Utf8CharLength(utf8, 0))));
    return it == t.codeOf.end() ? '?' : it->second;
}

std::string CharFromCode(int64_t code)
{
    if (code < 0 || code > 255)
        Raise(desc::kInvalidArgument);
    return Table().utf8[static_cast<size_t>(code)];
}

size_t Utf8CharLength(std::string_view text, size_t pos)
{
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    size_t len = 1;
    if (b >= 0xF0 && b < 0xF8)
        len = 4;
    else if (b >= 0xE0)
        len = b < 0xF0 ? 3 : 1;
    else if (b >= 0xC0)
        len = 2;
    if (pos + len > text.size())
        return 1;
    for (size_t i = 1; i < len; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 1;
    }
    return len;
}

}  // namespace quillmoor
