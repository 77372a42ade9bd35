/*
 * Takes one step per UTF-8 character and writes one byte for each, so the result's length is a
 * character count.
 */
#include "cp1250_text.h"

// own
#include "model/code_page.h"

namespace quillmoor::support {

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

}  // namespace quillmoor::support
