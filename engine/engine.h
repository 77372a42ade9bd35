// The replay engine: applies one event of the list to the world and describes it in
// Czech. To show position k the caller applies events 1..k in order; there is no undo and
// no snapshot, and the engine keeps no state of its own between calls.
#pragma once

// own
#include "engine/commands.h"
#include "model/failure.h"
#include "model/world.h"

// std
#include <cstdint>

namespace quillmoor {

// How an application ended, for tools that tell a problem of the replay from the machine
// running out of memory: the window needs none of it.
enum class Applied { Done, Failed, OutOfMemory };

// Applies Events[index]: sets CurrentTime to its Time, then runs the handler of its
// command word. A failure stops the event at the failing step (earlier steps stay
// applied) and is shown as "Chyba pri provadeni tahu - {description}" through the sink;
// the call always returns normally. Not re-entrant.
Applied ApplyEvent(World& world, int16_t index, const MessageSink& message);

// Watches a pass: told right before and right after each event is applied, with the
// world as it stands then. It only reads; what it gathers is its own. Asked before each
// event whether the pass is to stop there (a tool whose output has failed has nothing
// left to write the rest to).
class EventObserver {
public:
    virtual ~EventObserver() = default;
    virtual void beforeEvent(const World& world, int16_t index) = 0;
    virtual void afterEvent(const World& world, int16_t index) = 0;
    virtual bool stopped() const { return false; }
};

// Applies Events[first..last] in order, each as ApplyEvent does: the one way a position is
// rebuilt. Event 1 ("create_world") lays the map out afresh, so a rebuild from 1 starts
// alike whatever was shown before. Nothing is applied when last < first. An event that
// runs out of memory ends the pass with std::bad_alloc, after its box: the machine's
// failure, not the replay's, which the caller reports as its own (the window's handler,
// a tool's exit) instead of showing one more box for every event left.
void ApplyEvents(World& world, int64_t first, int64_t last, const MessageSink& message);

// The same pass, with an observer around every event; it ends early once the observer
// has stopped.
void ApplyEvents(World& world, int64_t first, int64_t last, const MessageSink& message, EventObserver& observer);

}  // namespace quillmoor
