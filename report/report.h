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

namespace quillmoor::report {

struct Options {
    std::optional<int64_t> at;  // the page at event N; none for the last event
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

}  // namespace quillmoor::report
