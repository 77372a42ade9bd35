// A text as the field inspector's cell name, and as arguments of the field lookup and the
// move-cost distance. The first two bytes choose the map's size.
// own
#include "engine/game_tables.h"
#include "model/cell_address.h"
#include "model/cell_name_check.h"
#include "model/values.h"

// std
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quillmoor;
    if (size < 3)
        return 0;
    World world;
    world.MapCols = data[0];
    world.MapRows = static_cast<uint8_t>(world.MapCols ? std::min<int>(data[1], 255 / world.MapCols) : data[1]);
    world.Cells.ResetBlank(int64_t{world.MapCols} * world.MapRows);
    world.Players.ResetBlank(0);
    world.Loaded = true;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    // A valid name must name a field of the map, so the lookup after it cannot fail.
    if (IsValidCellName(world, text)) {
        const int16_t index = CellIndex(world, text);
        if (index < 1 || index > world.Cells.Last())
            std::abort();
    }
    try {
        CellIndex(world, text);
    } catch (const Failure&) {
    }
    const size_t cut = text.size() / 2;
    CellDistance(text.substr(0, cut), text.substr(cut), static_cast<int16_t>(data[1] - 128));
    try {
        ReadWholeNumber(text);
    } catch (const Failure&) {
    }
    try {
        RoundTo16(ReadLeadingNumber(text));
    } catch (const Failure&) {
    }
    return 0;
}
