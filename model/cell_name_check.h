// Whether a text typed into the field inspector names a field of the map.
#pragma once

// own
#include "model/world.h"

// std
#include <string_view>

namespace quillmoor {

// True when the first character is a column of the map and the rest reads as a row of
// the map. The row is read leniently first, as the game does; a row that is not a plain
// whole number (a lone letter, "C1x", "A1.5") is not valid either, since the field lookup
// could not read it. Never fails: every failure on the way makes the text not valid.
bool IsValidCellName(const World& world, std::string_view text);

}  // namespace quillmoor
