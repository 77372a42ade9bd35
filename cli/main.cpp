// quillmoor-dump: the viewer's core run headless on replay files.
//
//   quillmoor-dump [--states] [--tiles] [--at N] [--compact | --jsonl] FILE   the replay as JSON
//   quillmoor-dump --check FILE...        the problems of each file; exit 1 if any
//   quillmoor-dump --summary [--csv [--csv-bom]] [--at N] FILE...   the result and statistics of each game
//   quillmoor-dump --help | --version
//
// Exit status: 0 written (or a clean check), 1 a file that cannot be read, --at outside
// the list, problems found by --check, a failed write, no memory; 2 a wrong call.
#include "dump.h"
#include "summary_output.h"

// own
#include "event_number.h"
#include "model/version.h"
#include "terminal_text.h"
#include "tool_exit.h"

// third party
#include <CLI/CLI.hpp>

// std
#include <charconv>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace {

constexpr const char* kFooter = R"(
Outputs:
  FILE               one JSON document, indented; --compact writes it on one line
  --jsonl FILE       JSON Lines: the header values, one line per event, {"final": STATE}
  --check FILE...    FILE:LINE: event N: TEXT  and  FILE:LINE: load: TEXT per message
                     (event N (inserted add_rounds) for an event the loader added, with
                     the line it was added before), then FILE: N events, M problems
  --summary FILE...  JSON Lines: the result and the statistics of each game, one line per
                     file; with --csv one table, a row per player per file (UTF-8,
                     comma-separated; --csv-bom starts it with a byte order mark)
  A FILE of "-" is read from standard input. Every key, its type and meaning:
  docs/dump-format.md (installed in share/doc/quillmoor-replay), man quillmoor-dump.

Exit status:
  0  the document was written; with --check: no file showed a message
  1  the file cannot be opened or read, --at is outside the events, a write to standard
     output failed, or memory ran out; with --check: some file showed a message; with
     --summary: some file was not written
  2  a wrong call: an unknown option, a missing or surplus FILE, an --at that is not a whole
     number, options that exclude each other, --csv without --summary or --csv-bom without it)";

// A wrong call, said in the tool's own words: CLI11's texts name its internals ("At Most 1
// required but received 2").
class WrongCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments CLI11 did not take: options the tool does not have.
std::string UnknownOptions(const std::vector<std::string>& extras)
{
    std::string names;
    for (const std::string& e : extras)
        names += (names.empty() ? "" : ", ") + quillmoor::dump::TerminalText(e);
    return (extras.size() == 1 ? "unknown option " : "unknown options ") + names;
}

int Finish(int status)
{
    return quillmoor::cli::FinishOutput("quillmoor-dump", status);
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
    bool csvBom = false;
    bool compact = false;
    bool jsonl = false;
    bool version = false;
    std::string atText;
    std::vector<std::string> files;
    app.add_flag("--states", options.states, "Include the world after every event");
    app.add_flag("--tiles", options.tiles, "Include the tile pictures of the three view modes in every state");
    // Taken as given however often, so that a repeated --at is told in words of our own.
    app.add_option("--at", atText, "Stop after event N: entries 1..N, and the world after event N as final")
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--compact", compact, "Write the document on one line");
    app.add_flag("--jsonl", jsonl, "Write JSON Lines: one compact record per line");
    app.add_flag("--check", check, "Check the files: one line per problem and a summary per file");
    app.add_flag("--summary", summary, "Summarize the games: result and statistics, one JSON line per file");
    app.add_flag("--csv", csv, "With --summary: one CSV table, a row per player per file");
    app.add_flag("--csv-bom", csvBom, "With --csv: start the table with a UTF-8 byte order mark, for spreadsheets");
    app.add_flag("--version", version, "Print the version and exit");
    app.add_option("FILE", files, "Replay files (one without --check or --summary; - for standard input)")->type_name("");
    // Unknown options are collected, to be named in the tool's own message.
    app.allow_extras();

    std::string wrong;
    try {
        app.parse(argc, argv);
        if (version) {
            std::cout << "quillmoor-dump " << quillmoor::kVersion << '\n';
            return Finish(0);
        }
        if (!app.remaining().empty())
            throw WrongCall(UnknownOptions(app.remaining()));
        if (app.count("--at") > 1)
            throw WrongCall("--at is given more than once");
        if (app.count("--at") > 0) {
            if (const std::string problem = quillmoor::cli::ParseEventNumber(atText, options.at); !problem.empty())
                throw WrongCall("--at " + problem);
            options.atText = atText;
        }
        if (check && (options.states || options.tiles || options.at || compact || jsonl))
            throw WrongCall("--check takes no --states, --tiles, --at, --compact or --jsonl");
        if (compact && jsonl)
            throw WrongCall("--jsonl writes compact lines already: it takes no --compact");
        if (summary && (check || options.states || options.tiles || compact || jsonl))
            throw WrongCall("--summary takes no --check, --states, --tiles, --compact or --jsonl");
        if (csv && !summary)
            throw WrongCall("--csv is a layout of --summary: it takes --summary");
        if (csvBom && !csv)
            throw WrongCall("--csv-bom marks the CSV of --summary --csv: it takes --csv");
        if (files.empty())
            throw WrongCall(check     ? "no FILE: --check takes at least one file"
                            : summary ? "no FILE: --summary takes at least one file"
                                      : "no FILE: give the file to dump");
        if (!check && !summary && files.size() != 1)
            throw WrongCall("more than one FILE: without --check the tool dumps one file");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return Finish(0);
    } catch (const CLI::ArgumentMismatch&) {
        // The one option that takes a value was given none.
        wrong = "--at needs the number of an event: --at N";
    } catch (const CLI::ParseError& e) {
        wrong = e.what();
    } catch (const WrongCall& e) {
        wrong = e.what();
    }
    if (!wrong.empty()) {
        std::cerr << "quillmoor-dump: " << wrong << "\n\n" << app.help();
        return 2;
    }

    if (summary) {
        // A file not written has been said by the summary, a failed write included; the
        // stream stays failed, and one more flush would say it twice.
        const bool written = quillmoor::dump::SummarizeReplays(files, {options.at, options.atText, csv, csvBom}, std::cout, std::cerr);
        return written ? Finish(0) : 1;
    }
    options.layout = jsonl     ? quillmoor::dump::Layout::Lines
                     : compact ? quillmoor::dump::Layout::Compact
                               : quillmoor::dump::Layout::Indented;
    using Status = quillmoor::dump::DumpOutcome::Status;
    const auto outcome = check ? quillmoor::dump::CheckReplays(files, std::cout)
                               : quillmoor::dump::DumpReplay(files.front(), options, std::cout);
    switch (outcome.status) {
    case Status::Written: return Finish(0);
    case Status::ProblemsFound: return Finish(1);
    case Status::Unreadable:
    case Status::AtOutsideEvents:
    case Status::WriteFailed:
    case Status::OutOfMemory: break;
    }
    // What was written before the failure goes out first (a write failure has lost it).
    std::cout.flush();
    std::cerr << outcome.message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return quillmoor::cli::RunTool("quillmoor-dump", Run, argc, argv);
}
