#include "cli/terminal_text.h"

// own
#include "model/code_page.h"

namespace quillmoor::cli {

namespace {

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
            // From 0x80 on, a length of 1 is a byte that begins no character.
            const size_t length = Utf8CharLength(bytes, k);
            const bool invalid = length == 1 && b >= 0x80;
            // C1 controls (U+0080 to U+009F) are C2 80 to C2 9F: escaped byte by byte, as an
            // invalid byte is.
            const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[k + 1]) <= 0x9F;
            if (invalid || c1) {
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

}  // namespace quillmoor::cli
