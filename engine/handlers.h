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

namespace quillmoor::handlers {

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
