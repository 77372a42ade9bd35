// The replay loader: reads a replay file into the world's event list and sets the world
// values from its header, adding the events the file leaves implicit.
#pragma once

// own
#include "model/failure.h"
#include "model/world.h"

// std
#include <string>

namespace quillmoor {

// Loads the file at path into world. A failure ends the reading, is shown as
// "Chyba pri nacitani replaye - {description}" through the sink, and the call returns
// normally. The file is closed on every way out.
void LoadReplay(World& world, const std::string& path, const MessageSink& message);

}  // namespace quillmoor
