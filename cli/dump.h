// The core run headless: load a replay, apply its events 1..EventCount once in order (what
// a user sees who opens it and steps forward to the end), and report it as JSON or as a
// list of problems. Message boxes are not shown; their texts are collected.
#pragma once

// std
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace quillmoor::dump {

struct Options {
    bool states = false;  // the world after every event
    bool tiles = false;   // the tile pictures of the three view modes with every state
};

nlohmann::json DumpReplay(const std::string& path, const Options& options);

// Writes "FILE: load: TEXT" / "FILE: event N: TEXT" per message and "FILE: N events, M
// problems" per file. Returns true when no file showed any message.
bool CheckReplays(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace quillmoor::dump
