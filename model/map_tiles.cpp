/*
 * Turns the world into one picture number per field. DrawTiles first marks the fog for the mode's
 * team, then TileImage reads those marks field by field, so TileImage alone shows the fog of the
 * last marking. Drawing can also write a default terrain into the world.
 */
#include "model/map_tiles.h"

// own
#include "model/cell_address.h"
#include "model/fog_of_war.h"

namespace quillmoor {

using namespace std::string_view_literals;

std::string_view ViewTeam(ViewMode mode)
{
    switch (mode) {
    case ViewMode::AsLouka:
        return "louka";
    case ViewMode::AsLes:
        return "les";
    case ViewMode::All:
        break;
    }
    return "";
}

bool MapShowsDetails(std::string_view team, ViewMode mode)
{
    return (team == "les"sv && mode != ViewMode::AsLouka) || (team == "louka"sv && mode != ViewMode::AsLes);
}

bool InspectorShowsArmy(std::string_view team, ViewMode mode)
{
    return !((team == "louka"sv && mode == ViewMode::AsLes) || (team == "les"sv && mode == ViewMode::AsLouka));
}

int TileImage(World& world, int64_t k, ViewMode mode)
{
    Cell& cell = world.Cells[k];
    if (!cell.Known)
        return tile::kFog;
    // Tested before the owner, so an owned impassable field still draws as impassable.
    if (cell.Terrain == "X"sv)
        return tile::kImpassable;
    if (cell.Owner.empty())
        return tile::kFreeLand;

    const Player& owner = world.Players[FindPlayer(world, cell.Owner)];
    if (cell.Terrain.empty())
        cell.Terrain = Text::Letter("N");
    // Any other terrain code draws as normal land of its team.
    int image = tile::kLesNormal;
    if (cell.Terrain == "B"sv)
        image = tile::kLesSwamp;
    else if (cell.Terrain == "S"sv)
        image = tile::kLesRock;
    // Both teams' pictures run in the same order, six apart: a louka swamp is 5 + 6 = 11, and 12
    // with an army.
    if (owner.Team == "louka"sv)
        image += tile::kLoukaNormal - tile::kLesNormal;
    if (MapShowsDetails(owner.Team, mode)) {
        if (cell.ArmyCount > 0)
            image += tile::kLesNormalArmy - tile::kLesNormal;
        // Replaces the land picture, army included.
        if (CellIndex(world, owner.HQ) == k)
            image = tile::kCommandPost;
    }
    return image;
}

std::vector<int> DrawTiles(World& world, ViewMode mode, int64_t tileCount)
{
    MarkKnownCells(world, ViewTeam(mode));
    std::vector<int> images;
    // A negative count would become a huge size_t; here it gives an empty list.
    images.reserve(tileCount > 0 ? static_cast<size_t>(tileCount) : 0);
    for (int64_t k = 1; k <= tileCount; ++k)
        images.push_back(TileImage(world, k, mode));
    return images;
}

}  // namespace quillmoor
