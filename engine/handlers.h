// The event handlers behind ApplyEvent, one per command word. Each runs its steps in the
// game's order and looks every field and owner up afresh at each step; a failure raised
// inside passes to ApplyEvent's failure handler. Handlers read their event through the
// index because "end" rewrites a record of the list while it runs.
#pragma once

// own
#include "model/failure.h"
#include "model/world.h"

// std
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quillmoor::handlers {

// ActionText is rewritten by nearly every event: it is set and extended in place, so its
// buffer is reused from event to event. All parts are evaluated before the text changes,
// so a lookup that fails inside them leaves the previous event's text.
inline void AppendText(World& world, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts)
        world.ActionText.append(part);
}
inline void SetText(World& world, std::initializer_list<std::string_view> parts)
{
    world.ActionText.clear();
    AppendText(world, parts);
}

// World and player set-up (setup_events.cpp).
void CreateWorld(World& world, int16_t index);
void CreateHq(World& world, int16_t index);
void Start(World& world, int16_t index);
void End(World& world, int16_t index);
void EndHoldFire(World& world, int16_t index);
void AddRounds(World& world, int16_t index);

// Army movement and combat (combat_events.cpp). The attack may show the forgery warning.
void Attack(World& world, int16_t index, const MessageSink& message);
void Move(World& world, int16_t index);

// Economy (economy_events.cpp).
void Buy(World& world, int16_t index);
void Retreat(World& world, int16_t index);
void Trade(World& world, int16_t index);
void ConvertGround(World& world, int16_t index);

}  // namespace quillmoor::handlers
