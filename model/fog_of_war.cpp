/*
 * Rebuilds Known from scratch: one pass resets every field, a second lights the block around each
 * field the view team holds.
 */
#include "model/fog_of_war.h"

// own
#include "model/cell_address.h"

// std
#include <algorithm>

namespace quillmoor {

void MarkKnownCells(World& world, std::string_view viewTeam)
{
    if (!world.Loaded)
        return;
    const int64_t last = world.Cells.Last();
    // Finished before any lighting, as a block reaches back to lower indices.
    for (int64_t i = 1; i <= last; ++i)
        world.Cells[i].Known = viewTeam.empty();
    if (viewTeam.empty())
        return;
    const int64_t cols = world.MapCols;
    const int64_t rows = world.MapRows;
    for (int64_t i = 1; i <= last; ++i) {
        const int16_t p = FindPlayer(world, world.Cells[i].Owner);
        // The placeholder's team "" cannot match here, as an empty view team has already returned.
        if (world.Players[p].Team != viewTeam)
            continue;
        // The field itself and its neighbours inside the map, diagonals included.
        const CellPlace place = CellPlaceOf(world, i);
        // For row 0, column 0 the loops cover rows 0-1 and columns 0-1.
        for (int64_t r = std::max<int64_t>(place.row - 1, 0); r <= std::min(place.row + 1, rows - 1); ++r) {
            for (int64_t c = std::max<int64_t>(place.column - 1, 0); c <= std::min(place.column + 1, cols - 1); ++c)
                world.Cells[CellIndexAt(world, c, r)].Known = true;
        }
    }
}

}  // namespace quillmoor
