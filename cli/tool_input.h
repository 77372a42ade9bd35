// The replay both command-line tools read: loaded from a file or from standard input, and
// whether the events asked for (--at) can be shown at all.
#pragma once

// own
#include "model/replay_loader.h"

// std
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmoor::cli {

// Loads path into world as the command-line tools do, the loader's messages into
// loadMessages: "-" reads standard input, as it comes (a line costs its own length, and
// more than a replay may hold stops the reading as it does for a file). Running out of
// memory is the tool's failure and not a problem of the replay: it raises std::bad_alloc.
LoadOutcome LoadForTool(World& world, const std::string& path, std::vector<std::string>& loadMessages);

// Why the events 1..at (all of them without --at) of a loaded replay cannot be shown, as
// the text that follows "TOOL: FILE: " on standard error: the loader's first message (or
// "cannot be read") for a file that cannot be read, "--at N is outside the list: ..." for
// an event outside the list. "" when they can.
std::string NotShown(const LoadOutcome& loaded, const std::vector<std::string>& loadMessages, int64_t eventCount,
                     const std::optional<int64_t>& at, const std::string& atText);

}  // namespace quillmoor::cli
