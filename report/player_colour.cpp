#include "player_colour.h"

// std
#include <algorithm>
#include <cmath>

namespace quillmoor::report {

using namespace std::string_view_literals;

std::string PlayerColour(std::string_view team, size_t i, size_t n)
{
    const bool les = team == "les"sv;
    const bool louka = team == "louka"sv;
    const double hue = les ? 196.0 : louka ? 50.0 : 0.0;
    const double saturation = les || louka ? 0.9 : 0.0;
    const double lightness = n <= 1 ? 0.45 : 0.28 + 0.32 * static_cast<double>(i) / static_cast<double>(n - 1);
    const double c = (1.0 - std::abs(2.0 * lightness - 1.0)) * saturation;
    const double h = hue / 60.0;
    const double xc = c * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = xc;
    else if (h < 2)
        r = xc, g = c;
    else if (h < 3)
        g = c, b = xc;
    else if (h < 4)
        g = xc, b = c;
    else if (h < 5)
        r = xc, b = c;
    else
        r = c, b = xc;
    const double m = lightness - c / 2.0;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "#";
    for (const double v : {r, g, b}) {
        const int byte = std::clamp(static_cast<int>(std::lround((v + m) * 255.0)), 0, 255);
        out += kHex[byte / 16];
        out += kHex[byte % 16];
    }
    return out;
}

}  // namespace quillmoor::report
