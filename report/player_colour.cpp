#include "player_colour.h"

// std
#include <array>

namespace quillmoor::report {

using namespace std::string_view_literals;

const char* PlayerColour(std::string_view team, size_t i)
{
    static constexpr std::array<const char*, kPaletteColours> kLes = {"#0a5a8c", "#1479b8", "#00697a",
                                                                      "#2f5fb3", "#0086a8", "#3a4f8a"};
    static constexpr std::array<const char*, kPaletteColours> kLouka = {"#8a6100", "#a34f00", "#6f5a00",
                                                                        "#b23c00", "#7d5a1e", "#946a00"};
    static constexpr std::array<const char*, kPaletteColours> kOther = {"#555555", "#7a4b9a", "#707070",
                                                                        "#8e3b6e", "#4b4b8f", "#5f6b3a"};
    const auto& palette = team == "les"sv ? kLes : team == "louka"sv ? kLouka : kOther;
    // Player 4q + d has dash d and colour 5q + d (mod 6): 5 is prime to 6, so the pairs of
    // the first 24 players are all different, and neighbours differ in both.
    return palette[(5 * (i / kDashes) + i % kDashes) % kPaletteColours];
}

const char* PlayerDash(size_t i)
{
    static constexpr std::array<const char*, kDashes> kPatterns = {"", "7 3", "2 2", "9 3 2 3"};
    return kPatterns[i % kDashes];
}

}  // namespace quillmoor::report
