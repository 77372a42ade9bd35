#include "terminal_text.h"

namespace quillmoor::dump {

namespace {

// The well-formed UTF-8 sequences, by their lead byte: the length, and the range of the
// second byte (which rules out overlong forms, surrogates and what lies past U+10FFFF);
// any further byte is 80..BF.
struct Utf8Form {
    unsigned char leadFirst, leadLast;
    size_t length;
    unsigned char secondFirst, secondLast;
};
constexpr Utf8Form kUtf8Forms[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is none.
size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(0) < 0x80)
        return 1;
    for (const Utf8Form& form : kUtf8Forms) {
        if (byte(0) < form.leadFirst || byte(0) > form.leadLast)
            continue;
        if (text.size() < form.length || byte(1) < form.secondFirst || byte(1) > form.secondLast)
            return 0;
        for (size_t k = 2; k < form.length; ++k) {
            if (byte(k) < 0x80 || byte(k) > 0xBF)
                return 0;
        }
        return form.length;
    }
    return 0;
}

void AppendHex(std::string& out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

std::string TerminalText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t k = 0;
    while (k < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[k]);
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            AppendHex(out, b);
        } else {
            const size_t length = Utf8SequenceLength(bytes.substr(k));
            // C1 controls (U+0080 to U+009F) are C2 80 to C2 9F: escaped byte by byte, as an
            // invalid byte is.
            const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[k + 1]) <= 0x9F;
            if (length == 0 || c1) {
                AppendHex(out, b);
                if (c1) {
                    AppendHex(out, static_cast<unsigned char>(bytes[k + 1]));
                    ++k;
                }
            } else {
                out.append(bytes.substr(k, length));
                k += length - 1;
            }
        }
        ++k;
    }
    return out;
}

}  // namespace quillmoor::dump
