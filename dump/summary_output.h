// quillmoor-dump --summary: the game summary of each file (summary/game_summary.h), as
// JSON Lines (one object per file) or, with --csv, as one table of one row per player per
// file. The figures come from the core; this file only prints them, in the key order the
// format documents (docs/dump-format.md), which other tools rely on.
#pragma once

// std
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmoor::dump {

struct SummaryOptions {
    std::optional<int64_t> at;  // summarize events 1..at; none for every event
    std::string atText;         // --at as it was typed, for the messages
    bool csv = false;
    bool csvBom = false;        // the CSV starts with a UTF-8 byte order mark
};

// Summarizes the files in order, writing each as soon as its pass ends. A file that cannot
// be read, or whose events do not reach --at, gets one line on err and nothing on out;
// the others are still written. True when every file was written; false also after a
// failed write to out, with its line on err.
bool SummarizeReplays(const std::vector<std::string>& paths, const SummaryOptions& options, std::ostream& out,
                      std::ostream& err);

}  // namespace quillmoor::dump
