// Army movement and combat: attack, move.
#include "engine/handlers.h"

namespace quillmoor::handlers {

void Attack(World&, int16_t, const MessageSink&) {}
void Move(World&, int16_t) {}

}  // namespace quillmoor::handlers
