// Economy: buy, retreat, trade, convert_gnd.
#include "engine/handlers.h"

namespace quillmoor::handlers {

void Buy(World&, int16_t) {}
void Retreat(World&, int16_t) {}
void Trade(World&, int16_t) {}
void ConvertGround(World&, int16_t) {}

}  // namespace quillmoor::handlers
