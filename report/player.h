// The game's player that the report writes into its page: the viewer of the web build
// (web/, build-web/quillmoor-replay-player.html), which opens the replay the page carries.
// Empty in a build without emscripten: the page then has no player.
#pragma once

// std
#include <string_view>

namespace quillmoor::report {

extern const std::string_view kPlayer;

}  // namespace quillmoor::report
