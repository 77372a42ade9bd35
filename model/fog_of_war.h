// Fog of war: which fields a team sees. A team sees every field it holds and the eight
// fields around each of them, clipped at the map's edges (the map does not wrap from one
// row's end to the next row's start). This is the only writer of Cell::Known.
#pragma once

// own
#include "model/world.h"

// std
#include <string_view>

namespace quillmoor {

// Sets Known of every field for the view team: all fields for "", otherwise the team's
// fields and their neighbourhoods. Does nothing while no replay has been loaded.
void MarkKnownCells(World& world, std::string_view viewTeam);

}  // namespace quillmoor
