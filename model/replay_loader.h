// The replay loader: reads a replay file into the world's event list and sets the world
// values from its header, adding the events the file leaves implicit.
#pragma once

// own
#include "model/failure.h"
#include "model/world.h"

// std
#include <string>

namespace quillmoor {

// How a load ended, for tools that report on files: the window needs none of it.
struct LoadOutcome {
    bool failed = false;      // a failure ended the reading (its message went to the sink)
    bool unreadable = false;  // the file could not be opened or read at all
    bool outOfMemory = false; // the machine ran out of memory: no problem of the file
    int64_t line = 0;         // the file line being read when the load ended (1 for the header)
    // The lines read are valid UTF-8 with a character of several bytes in them: the file
    // was most likely saved as UTF-8, which the loader still reads as Windows-1250.
    bool utf8Suspected = false;
};

// Loads the file at path into world. A failure ends the reading, is shown as
// "Chyba pri nacitani replaye - {description}" through the sink, and the call returns
// normally. The file is closed on every way out.
LoadOutcome LoadReplay(World& world, const std::string& path, const MessageSink& message);

// The same for a replay already in memory.
LoadOutcome LoadReplayFromBytes(World& world, std::string bytes, const MessageSink& message);

// The same for the replay on standard input (the dump tool's "-"), read as it comes and
// left open; more than a file may hold is the too-large failure of an unreadable file.
LoadOutcome LoadReplayFromStandardInput(World& world, const MessageSink& message);

}  // namespace quillmoor
