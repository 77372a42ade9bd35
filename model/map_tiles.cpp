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

int TileImage(World& world, int64_t k, ViewMode mode)
{
    Cell& cell = world.Cells[k];
    if (!cell.Known)
        return 1;
    if (cell.Terrain == "X"sv)
        return 16;
    if (cell.Owner.empty())
        return 2;

    const Player& owner = world.Players[FindPlayer(world, cell.Owner)];
    if (cell.Terrain.empty())
        cell.Terrain.push_back('N');
    // Any other terrain code draws as normal land of its team.
    int image = 3;
    if (cell.Terrain == "B"sv)
        image = 5;
    else if (cell.Terrain == "S"sv)
        image = 7;
    if (owner.Team == "louka"sv)
        image += 6;
    // An army and a command post show only to the owner's own side (or in "Videt vse").
    const bool detailsVisible = (owner.Team == "les"sv && mode != ViewMode::AsLouka)
        || (owner.Team == "louka"sv && mode != ViewMode::AsLes);
    if (detailsVisible) {
        if (cell.ArmyCount > 0)
            image += 1;
        if (CellIndex(world, owner.HQ) == k)
            image = 15;
    }
    return image;
}

std::vector<int> DrawTiles(World& world, ViewMode mode, int64_t tileCount)
{
    MarkKnownCells(world, ViewTeam(mode));
    std::vector<int> images;
    images.reserve(tileCount > 0 ? static_cast<size_t>(tileCount) : 0);
    for (int64_t k = 1; k <= tileCount; ++k)
        images.push_back(TileImage(world, k, mode));
    return images;
}

}  // namespace quillmoor
