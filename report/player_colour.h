// The colours and dash patterns of the charts' lines: a fixed palette per team, each
// colour at least 3:1 against the charts' white, so that a line reads as well as the
// map's team borders without their light shades.
#pragma once

// std
#include <cstddef>
#include <string_view>

namespace quillmoor::report {

// The lines of the teams' share: les's blue and louka's dark gold.
inline constexpr const char* kLesLine = "#1479b8";
inline constexpr const char* kLoukaLine = "#8a6100";

// Colours a palette holds, and dash patterns.
inline constexpr size_t kPaletteColours = 6;
inline constexpr size_t kDashes = 4;

// The colour of the i-th charted player of its team (from 0): les blues, louka golds and
// browns, others greys and violets. Neighbours in a team differ in colour and in dash
// (PlayerDash), and the first kPaletteColours * kDashes players of a team all differ.
const char* PlayerColour(std::string_view team, size_t i);

// The stroke-dasharray of the i-th player of its team; "" for a solid line.
const char* PlayerDash(size_t i);

}  // namespace quillmoor::report
