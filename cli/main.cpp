// quillmoor-dump: the viewer's core run headless on replay files.
//
//   quillmoor-dump [--states] [--tiles] [--at N] [--compact | --jsonl] FILE   the replay as JSON
//   quillmoor-dump --check FILE...        the problems of each file; exit 1 if any
//   quillmoor-dump --summary [--csv] [--at N] FILE...   the result and statistics of each game
//   quillmoor-dump --help | --version
//
// Exit status: 0 written (or a clean check), 1 a file that cannot be read, --at outside
// the list, problems found by --check, a failed write, no memory; 2 a wrong call.
#include "dump.h"
#include "summary_output.h"

// own
#include "event_number.h"
#include "model/version.h"

// third party
#include <CLI/CLI.hpp>

// std
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>

namespace {

constexpr const char* kFooter = R"(
Outputs:
  FILE               one JSON document, indented; --compact writes it on one line
  --jsonl FILE       JSON Lines: the header values, one line per event, {"final": STATE}
  --check FILE...    FILE:LINE: event N: TEXT  and  FILE:LINE: load: TEXT per message,
                     then FILE: N events, M problems
  --summary FILE...  JSON Lines: the result and the statistics of each game, one line per
                     file; with --csv one table, a row per player per file
  A FILE of "-" is read from standard input. Every key, its type and meaning:
  docs/dump-format.md (installed in share/doc/quillmoor-replay), man quillmoor-dump.

Exit status:
  0  the document was written; with --check: no file showed a message
  1  the file cannot be opened or read, --at is outside the events, a write to standard
     output failed, or memory ran out; with --check: some file showed a message; with
     --summary: some file was not written
  2  a wrong call: an unknown option, a missing or surplus FILE, an --at that is not a
     whole number, options that exclude each other, --csv without --summary)";

// Flushes standard output and ends with status, or with 1 and a message on standard error
// when something written there did not get out (a full disk): the output is lost then.
int Finish(int status, const std::string& failedWrite = {})
{
    errno = 0;
    std::cout.flush();
    std::string failure = failedWrite;
    if (failure.empty() && !std::cout)
        failure = std::string("quillmoor-dump: cannot write the output: ") + (errno != 0 ? std::strerror(errno) : "write error");
    if (failure.empty())
        return status;
    std::cerr << failure << '\n';
    return 1;
}

int Run(int argc, char** argv)
{
    CLI::App app{"Runs Quillmoor replays headless: prints a replay as JSON, or checks replays for problems."};
    app.name("quillmoor-dump");
    app.footer(kFooter);
    quillmoor::dump::Options options;
    bool check = false;
    bool summary = false;
    bool csv = false;
    bool compact = false;
    bool jsonl = false;
    bool version = false;
    std::string atText;
    std::vector<std::string> files;
    app.add_flag("--states", options.states, "Include the world after every event");
    app.add_flag("--tiles", options.tiles, "Include the tile pictures of the three view modes in every state");
    app.add_option("--at", atText, "Stop after event N: entries 1..N, and the world after event N as final")
        ->type_name("N");
    app.add_flag("--compact", compact, "Write the document on one line");
    app.add_flag("--jsonl", jsonl, "Write JSON Lines: one compact record per line");
    app.add_flag("--check", check, "Check the files: one line per problem and a summary per file");
    app.add_flag("--summary", summary, "Summarize the games: result and statistics, one JSON line per file");
    app.add_flag("--csv", csv, "With --summary: one CSV table, a row per player per file");
    app.add_flag("--version", version, "Print the version and exit");
    app.add_option("FILE", files, "Replay files (one without --check or --summary; - for standard input)");

    try {
        app.parse(argc, argv);
        if (version) {
            std::cout << "quillmoor-dump " << quillmoor::kVersion << '\n';
            return Finish(0);
        }
        if (app.count("--at") > 0) {
            if (const std::string problem = quillmoor::cli::ParseEventNumber(atText, options.at); !problem.empty())
                throw CLI::ValidationError("--at", problem);
        }
        if (check && (options.states || options.tiles || options.at || compact || jsonl))
            throw CLI::ValidationError("--check", "takes no --states, --tiles, --at, --compact or --jsonl");
        if (summary && (check || options.states || options.tiles || compact || jsonl))
            throw CLI::ValidationError("--summary", "takes no --check, --states, --tiles, --compact or --jsonl");
        if (csv && !summary)
            throw CLI::ValidationError("--csv", "is a layout of --summary");
        if (compact && jsonl)
            throw CLI::ValidationError("--jsonl", "writes compact lines already; it takes no --compact");
        if (files.empty())
            throw CLI::ValidationError("FILE", check || summary ? "at least one file" : "one file to dump");
        if (!check && !summary && files.size() != 1)
            throw CLI::ValidationError("FILE", "exactly one file without --check");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return Finish(0);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quillmoor-dump: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    if (check)
        return Finish(quillmoor::dump::CheckReplays(files, std::cout) ? 0 : 1);
    if (summary)
        return Finish(quillmoor::dump::SummarizeReplays(files, {options.at, csv}, std::cout, std::cerr) ? 0 : 1);

    options.layout = jsonl     ? quillmoor::dump::Layout::Lines
                     : compact ? quillmoor::dump::Layout::Compact
                               : quillmoor::dump::Layout::Indented;
    using Status = quillmoor::dump::DumpOutcome::Status;
    const auto outcome = quillmoor::dump::DumpReplay(files.front(), options, std::cout);
    switch (outcome.status) {
    case Status::Written: return Finish(0);
    case Status::WriteFailed: return Finish(1, outcome.message);
    case Status::Unreadable:
    case Status::AtOutsideEvents: break;
    }
    std::cerr << outcome.message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Nothing may end the tool with an abort: running out of memory, or any other failure
    // that reaches this far, is reported and ends it with status 1.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "quillmoor-dump: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "quillmoor-dump: " << e.what() << '\n';
    }
    return 1;
}
