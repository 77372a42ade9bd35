// Bytes as a replay: load them, apply every event once as a user stepping forward
// would, draw the three view modes, then rebuild to the middle as a step back does.
// Every input must end in a world the caller can go on with: no crash, no hang, no
// undefined behaviour.
// own
#include "engine/engine.h"
#include "model/cell_address.h"
#include "model/map_tiles.h"
#include "model/replay_loader.h"
#include "summary/game_summary.h"

// std
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quillmoor;
    World world;
    size_t messages = 0;
    const MessageSink sink = [&](const std::string&) { ++messages; };
    // Loaded from memory: the same line reader as a file, and no file to leave behind.
    LoadReplayFromBytes(world, std::string(reinterpret_cast<const char*>(data), size), sink);
    if (world.EventCount != world.Events.Last())
        std::abort();  // the count must always describe the list

    // The game summary watches the pass: it has to stand every input too.
    GameSummaryRecorder recorder(world);
    ApplyEvents(world, 1, world.EventCount, recorder.sink(sink), recorder);
    recorder.finish(world);
    for (ViewMode mode : {ViewMode::All, ViewMode::AsLes, ViewMode::AsLouka}) {
        try {
            DrawTiles(world, mode, world.Cells.Last());
        } catch (const Failure&) {
            // An unreadable command-post name fails the drawing; the window reports it.
        }
    }
    for (int64_t k = 1; k <= world.Cells.Last() && world.MapCols > 0; ++k) {
        try {
            CellIndex(world, CellName(world, k));
        } catch (const Failure&) {
            // Column letters end with the code page.
        }
    }
    ApplyEvents(world, 1, world.EventCount / 2, sink);
    // Applying past the list is a reported failure, never a read past it.
    ApplyEvent(world, static_cast<int16_t>(world.EventCount + (world.EventCount < INT16_MAX ? 1 : 0)), sink);
    return 0;
}
