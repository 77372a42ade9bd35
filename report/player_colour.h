// The colours of the charts' lines: the two teams' border colours on the map's tiles,
// and a colour of its team's hue for each player.
#pragma once

// std
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmoor::report {

// The border colours of the two teams on the map's tiles (ui/tiles/draw_tiles.py).
inline constexpr const char* kLesColour = "#73cded";
inline constexpr const char* kLoukaColour = "#f6d600";

// A colour of a team's hue for player i of n: the hue of the team's border, from light
// to dark, so that every line is told apart from its neighbours and from the other team.
std::string PlayerColour(std::string_view team, size_t i, size_t n);

}  // namespace quillmoor::report
