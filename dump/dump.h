// The core run headless: load a replay, apply its events 1..EventCount once in order (what
// a user sees who opens it and steps forward to the end), and report it as JSON or as a
// list of problems. Message boxes are not shown; their texts are collected.
//
// The JSON is written while the pass runs, one event entry at a time, so the memory of a
// dump is the loaded replay plus one state however long the replay is. The path "-"
// reads the replay from standard input.
#pragma once

// own
#include "model/replay_loader.h"

// std
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmoor::dump {

enum class Layout {
    Indented,  // one document, two spaces per level: for people
    Compact,   // the same document on one line
    Lines,     // JSON Lines: the header record, one record per event entry, the final state
};

struct Options {
    bool states = false;  // the world after every event
    bool tiles = false;   // the tile pictures of the three view modes with every state
    std::optional<int64_t> at;  // stop after this event; none for the whole replay
    std::string atText;         // --at as it was typed, for the messages
    Layout layout = Layout::Indented;
};

// How a dump or a check ended. Written and ProblemsFound (--check: some file showed a
// message) wrote the whole output. Otherwise the output stopped where it was cut short,
// and message says why, one line for standard error. Running out of memory anywhere (the
// loader, an event, the output) is the tool's failure, "quillmoor-dump: FILE: out of
// memory", never a problem of the replay.
struct DumpOutcome {
    enum class Status { Written, ProblemsFound, Unreadable, AtOutsideEvents, WriteFailed, OutOfMemory };
    Status status = Status::Written;
    std::string message;
};

DumpOutcome DumpReplay(const std::string& path, const Options& options, std::ostream& out);

// Writes "FILE:LINE: load: TEXT" / "FILE:LINE: event N: TEXT" per message ("event N
// (inserted COMMAND)" for an event the loader added, "FILE: load: TEXT" when the file
// cannot be read at all) and "FILE: N events, M problems" per file.
DumpOutcome CheckReplays(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace quillmoor::dump
