// Which of the 16 tile pictures each field of the map shows, for the three view modes.
// The viewer's drawing and the dump tool both call DrawTiles, so they agree.
//
// Pictures: 1 fog, 2 free territory, 3-8 "les" land (N, N+army, B, B+army, S, S+army),
// 9-14 the same for "louka", 15 a command post, 16 an impassable field.
#pragma once

// own
#include "model/world.h"

// std
#include <string_view>
#include <vector>

namespace quillmoor {

// The view-mode option buttons o(0), o(1), o(2), in that order.
enum class ViewMode { AsLouka = 0, AsLes = 1, All = 2 };

// The team whose view a mode shows: "louka", "les", or "" for everything.
std::string_view ViewTeam(ViewMode mode);

// The picture of field k as the last fog marking left it. Drawing an owned, visible
// field with an empty terrain sets its terrain to "N" in the world.
int TileImage(World& world, int64_t k, ViewMode mode);

// Marks the fog for the mode, then decides the pictures of fields 1..tileCount in
// ascending order. Element i of the result is the picture of field i + 1.
std::vector<int> DrawTiles(World& world, ViewMode mode, int64_t tileCount);

}  // namespace quillmoor
