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

// Loads path into world as the command-line tools do, the loader's messages into
// loadMessages: "-" reads standard input, as it comes (a line costs its own length, and
// more than a replay may hold stops the reading as it does for a file). Running out of
// memory is the tool's failure and not a problem of the replay: it raises std::bad_alloc.
LoadOutcome LoadForDump(World& world, const std::string& path, std::vector<std::string>& loadMessages);

// Why the events 1..at (all of them without --at) of a loaded replay cannot be shown, as
// the text that follows "TOOL: FILE: " on standard error: the loader's first message (or
// "cannot be read") for a file that cannot be read, "--at N is outside the list: ..." for
// an event outside the list. "" when they can.
std::string NotShown(const LoadOutcome& loaded, const std::vector<std::string>& loadMessages, int64_t eventCount,
                     const std::optional<int64_t>& at, const std::string& atText);

}  // namespace quillmoor::dump
