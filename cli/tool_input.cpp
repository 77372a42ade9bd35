/*
 * Loads a replay, then tells whether it can be shown: NotShown judges by the outcome and messages
 * that LoadForTool produced.
 */
#include "cli/tool_input.h"

// own
#include "cli/terminal_text.h"

// std
#include <new>

namespace quillmoor::cli {

LoadOutcome LoadForTool(World& world, const std::string& path, std::vector<std::string>& loadMessages)
{
    const MessageSink collect = [&](const std::string& t) { loadMessages.push_back(t); };
    const LoadOutcome loaded =
        path == "-" ? LoadReplayFromStandardInput(world, collect) : LoadReplay(world, path, collect);
    // The loader's flag becomes an exception here, so callers handle it like any failed
    // allocation.
    if (loaded.outOfMemory)
        throw std::bad_alloc();
    return loaded;
}

std::string NotShown(const LoadOutcome& loaded, const std::vector<std::string>& loadMessages, int64_t eventCount,
                     const std::optional<int64_t>& at, const std::string& atText)
{
    if (loaded.unreadable)
        return loadMessages.empty() ? std::string("cannot be read") : loadMessages.front();
    // Reached only for a readable file. With 5 events, 1 and 5 pass, 0 and 6 are refused; with
    // none, every --at is.
    if (at && (*at < 1 || *at > eventCount)) {
        return "--at " + TerminalText(atText) + " is outside the list: "
               + (eventCount == 0 ? "the replay has no events" : "the events are 1.." + std::to_string(eventCount));
    }
    return {};
}

}  // namespace quillmoor::cli
