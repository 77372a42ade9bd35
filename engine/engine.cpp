#include "engine/engine.h"

// own
#include "engine/handlers.h"

// std
#include <new>
#include <string_view>
#include <utility>

namespace quillmoor {

namespace {

constexpr std::string_view kFailurePrefix = "Chyba pri provadeni tahu - ";

// The command was decided when the record's word was set; the words are compared exactly,
// so "Attack" or "" is Command::Unknown.
void Dispatch(World& world, int16_t index, Command command, const MessageSink& message)
{
    switch (command) {
    case Command::CreateWorld:
        return handlers::CreateWorld(world, index);
    case Command::EndHoldFire:
        return handlers::EndHoldFire(world, index);
    case Command::AddRounds:
        return handlers::AddRounds(world, index);
    case Command::Attack:
        return handlers::Attack(world, index, message);
    case Command::Move:
        return handlers::Move(world, index);
    case Command::Retreat:
        return handlers::Retreat(world, index);
    case Command::Start:
        return handlers::Start(world, index);
    case Command::End:
        return handlers::End(world, index);
    case Command::CreateHq:
        return handlers::CreateHq(world, index);
    case Command::ConvertGround:
        return handlers::ConvertGround(world, index);
    case Command::Buy:
        return handlers::Buy(world, index);
    case Command::Trade:
        return handlers::Trade(world, index);
    case Command::Unknown:
        // Only CurrentTime has changed; ActionText keeps the previous text.
        return;
    }
}

}  // namespace

Applied ApplyEvent(World& world, int16_t index, const MessageSink& message)
{
    const auto failure = CatchFailure([&] {
        const ReplayEvent& event = std::as_const(world.Events)[index];
        world.CurrentTime = event.Time;
        Dispatch(world, index, event.Kind(), message);
    });
    if (!failure)
        return Applied::Done;
    message(std::string(kFailurePrefix) + failure->description);
    return failure->outOfMemory ? Applied::OutOfMemory : Applied::Failed;
}

void ApplyEvents(World& world, int64_t first, int64_t last, const MessageSink& message)
{
    // Nobody watches: the same pass with an observer that does nothing.
    struct Unwatched final : EventObserver {
        void beforeEvent(const World&, int16_t) override {}
        void afterEvent(const World&, int16_t) override {}
    } unwatched;
    ApplyEvents(world, first, last, message, unwatched);
}

void ApplyEvents(World& world, int64_t first, int64_t last, const MessageSink& message, EventObserver& observer)
{
    // Counted wide: with 32767 events a 16-bit counter would have to pass 32767 to stop.
    for (int64_t k = first; k <= last && !observer.stopped(); ++k) {
        const auto index = static_cast<int16_t>(k);
        observer.beforeEvent(world, index);
        if (ApplyEvent(world, index, message) == Applied::OutOfMemory)
            throw std::bad_alloc();
        observer.afterEvent(world, index);
    }
}

}  // namespace quillmoor
