#include "engine/engine.h"

// own
#include "engine/handlers.h"

// std
#include <new>
#include <string_view>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kFailurePrefix = "Chyba pri provadeni tahu - ";

// The command words in the order the dispatch compares them.
void Dispatch(World& world, int16_t index, std::string_view command, const MessageSink& message)
{
    if (command == "create_world"sv)
        handlers::CreateWorld(world, index);
    else if (command == "end_hld_fire"sv)
        handlers::EndHoldFire(world, index);
    else if (command == "add_rounds"sv)
        handlers::AddRounds(world, index);
    else if (command == "attack"sv)
        handlers::Attack(world, index, message);
    else if (command == "move"sv)
        handlers::Move(world, index);
    else if (command == "retreat"sv)
        handlers::Retreat(world, index);
    else if (command == "start"sv)
        handlers::Start(world, index);
    else if (command == "end"sv)
        handlers::End(world, index);
    else if (command == "create_hq"sv)
        handlers::CreateHq(world, index);
    else if (command == "convert_gnd"sv)
        handlers::ConvertGround(world, index);
    else if (command == "buy"sv)
        handlers::Buy(world, index);
    else if (command == "trade"sv)
        handlers::Trade(world, index);
    // Any other word: only CurrentTime has changed; ActionText keeps the previous text.
}

}  // namespace

Applied ApplyEvent(World& world, int16_t index, const MessageSink& message)
{
    const auto failure = CatchFailure([&] {
        const ReplayEvent& event = world.Events[index];
        world.CurrentTime = event.Time;
        // A copy: "end" may rewrite the list's last record while its handler runs.
        const std::string command = event.Command;
        Dispatch(world, index, command, message);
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
