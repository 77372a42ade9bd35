#include "pictures.h"

// std
#include <algorithm>
#include <cstdint>

namespace quillmoor::report {

std::string PngDataUri(const PictureBytes& picture)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "data:image/png;base64,";
    for (size_t i = 0; i < picture.size; i += 3) {
        const size_t n = std::min<size_t>(3, picture.size - i);
        uint32_t v = static_cast<uint32_t>(picture.data[i]) << 16;
        if (n > 1)
            v |= static_cast<uint32_t>(picture.data[i + 1]) << 8;
        if (n > 2)
            v |= picture.data[i + 2];
        for (size_t j = 0; j < 4; ++j)
            out += j <= n ? kDigits[(v >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

}  // namespace quillmoor::report
