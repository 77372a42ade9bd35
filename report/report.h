// quillmoor-report's page: one self-contained HTML5 file about one replay, in Czech,
// made in one pass through the events as the dump tool makes its document: the result,
// the players' figures by team, charts of the players' fields and nectar and of the
// teams' share of the held fields, the map after the last event in the three view modes,
// and a timeline of the key events. The page fetches nothing and needs no script: the
// pictures are inside it as data URIs, the charts and the map are inline SVG.
#pragma once

// std
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmoor {
struct World;
}

namespace quillmoor::report {

struct Options {
    std::optional<int64_t> at;  // the page at event N; none for the last event
    std::string atText;         // --at as it was typed, for the messages
};

// How a report ended. Unless written, nothing reached the output but what a failed write
// may have cut short, and message says why, for standard error.
struct ReportOutcome {
    enum class Status { Written, Unreadable, AtOutsideEvents, WriteFailed };
    Status status = Status::Written;
    std::string message;
};

// Reads path ("-": standard input) and writes the page to out.
ReportOutcome WriteReport(const std::string& path, const Options& options, std::ostream& out);

// What a page needs beside the loaded world.
struct PageInput {
    std::string name;                       // the replay's file name, as the page shows it
    std::vector<std::string> loadMessages;  // the loader's message boxes
    int64_t loadLine = 0;                   // where the load ended (LoadOutcome::line)
    int64_t last = 0;                       // the page after events 1..last (clamped to the list)
    bool utf8Suspected = false;             // the file reads as UTF-8 (LoadOutcome::utf8Suspected)
};

// The page of a world just loaded, none of its events applied yet: applies events
// 1..input.last to it (which changes the world) and writes the page to out. Status is
// Written or WriteFailed; running out of memory throws std::bad_alloc.
ReportOutcome WritePage(World& world, const PageInput& input, std::ostream& out);

}  // namespace quillmoor::report
