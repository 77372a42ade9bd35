// Which of the 16 tile pictures each field of the map shows, for the three view modes.
// The viewer's drawing and the dump tool both call DrawTiles, so they agree.
#pragma once

// own
#include "model/world.h"

// std
#include <string_view>
#include <vector>

namespace quillmoor {

// The view-mode option buttons o(0), o(1), o(2), in that order.
enum class ViewMode { AsLouka = 0, AsLes = 1, All = 2 };

// The tile pictures, numbered as the image list holds them (and as the dump tool's
// "tiles" lists them). Each team's land comes in the order N, N + army, B, B + army,
// S, S + army.
namespace tile {
inline constexpr int kFog = 1;
inline constexpr int kFreeLand = 2;
inline constexpr int kLesNormal = 3;
inline constexpr int kLesNormalArmy = 4;
inline constexpr int kLesSwamp = 5;
inline constexpr int kLesSwampArmy = 6;
inline constexpr int kLesRock = 7;
inline constexpr int kLesRockArmy = 8;
inline constexpr int kLoukaNormal = 9;
inline constexpr int kLoukaNormalArmy = 10;
inline constexpr int kLoukaSwamp = 11;
inline constexpr int kLoukaSwampArmy = 12;
inline constexpr int kLoukaRock = 13;
inline constexpr int kLoukaRockArmy = 14;
inline constexpr int kCommandPost = 15;
inline constexpr int kImpassable = 16;
inline constexpr int kCount = 16;
}  // namespace tile

// The team whose view a mode shows: "louka", "les", or "" for everything.
std::string_view ViewTeam(ViewMode mode);

// Who sees the army (and the command post) on a field of the given team. The map and the
// field inspector answer differently, and both are kept: the map draws an army or a post
// only where the viewing side knows it, on a team's own fields (or in "Videt vse"), so a
// field of an owner who is no player (team "") shows none; the inspector hides the army
// only on the other team's fields, so the same field names its army there.
bool MapShowsDetails(std::string_view team, ViewMode mode);
bool InspectorShowsArmy(std::string_view team, ViewMode mode);

// The picture of field k as the last fog marking left it. Drawing an owned, visible
// field with an empty terrain sets its terrain to "N" in the world.
int TileImage(World& world, int64_t k, ViewMode mode);

// Marks the fog for the mode, then decides the pictures of fields 1..tileCount in
// ascending order. Element i of the result is the picture of field i + 1.
std::vector<int> DrawTiles(World& world, ViewMode mode, int64_t tileCount);

}  // namespace quillmoor
