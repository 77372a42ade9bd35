// The game's player that the report writes into its page: the viewer of the web build
// (web/, build-web/quillmoor-replay-player.html), which opens the replay the page carries.
// Empty in a build without emscripten: the page then has no player.
#pragma once

// std
#include <string_view>

namespace quillmoor::report {

extern const std::string_view kPlayer;

// The SHA-256 of the text of each inline <style> and each <script> element of kPlayer, in
// order, in hex (64 digits each), made with it: the page's policy names them.
extern const std::string_view kPlayerStyleHashes;
extern const std::string_view kPlayerScriptHashes;

}  // namespace quillmoor::report
