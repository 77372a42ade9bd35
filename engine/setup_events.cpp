// World and player set-up: create_world, create_hq, start, end, end_hld_fire, add_rounds.
#include "engine/handlers.h"

namespace quillmoor::handlers {

void CreateWorld(World&, int16_t) {}
void CreateHq(World&, int16_t) {}
void Start(World&, int16_t) {}
void End(World&, int16_t) {}
void EndHoldFire(World&, int16_t) {}
void AddRounds(World&, int16_t) {}

}  // namespace quillmoor::handlers
