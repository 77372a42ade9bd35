// quillmoor-dump: the viewer's core run headless on replay files.
//
//   quillmoor-dump [--states] [--tiles] [--at N] [--compact | --jsonl] FILE   the replay as JSON
//   quillmoor-dump --check FILE...        the problems of each file; exit 1 if any
//   quillmoor-dump --summary [--csv [--csv-bom]] [--at N] FILE...   the result and statistics of each game
//   quillmoor-dump --help | --version
//
// Exit status: 0 written (or a clean check), 1 a file that cannot be read, --at outside
// the list, problems found by --check, a failed write, no memory; 2 a wrong call.
#include "dump/dump.h"
#include "dump/summary_output.h"

// own
#include "cli/command_line.h"
#include "cli/tool_exit.h"
#include "model/version.h"

// third party
#include <CLI/CLI.hpp>

// std
#include <iostream>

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

int Finish(int status)
{
    return quillmoor::cli::FinishOutput("quillmoor-dump", status);
}

// What a call asks for, as read from the command line.
struct Call {
    enum class Task { Help, Version, Dump, Check, Summary };
    Task task = Task::Dump;
    quillmoor::dump::Options options;  // --states, --tiles, --at and the layout
    bool csv = false;
    bool csvBom = false;
    std::vector<std::string> files;
};

// The command line: the options the tool has, and the rules on which go together.
class CommandLine {
public:
    CommandLine();

    // Reads the arguments: "" for a call to run, which call() then holds, or else the
    // wrong call in the tool's own words.
    std::string read(int argc, char** argv);
    const Call& call() const { return m_call; }
    int wrong(const std::string& problem) const { return m_line.wrong(problem); }
    std::string help() const { return m_line.helpText(); }

private:
    // Decides the task from the options parsed; a wrong call raises WrongCall.
    void decide();

    quillmoor::cli::CommandLine m_line{
        "quillmoor-dump", "Runs Quillmoor replays headless: prints a replay as JSON, or checks replays for problems.",
        kFooter};
    Call m_call;
    bool m_check = false;
    bool m_summary = false;
    bool m_compact = false;
    bool m_jsonl = false;
};

CommandLine::CommandLine()
{
    CLI::App& app = m_line.app();
    app.add_flag("--states", m_call.options.states, "Include the world after every event");
    app.add_flag("--tiles", m_call.options.tiles, "Include the tile pictures of the three view modes in every state");
    m_line.addAt("Stop after event N: entries 1..N, and the world after event N as final");
    app.add_flag("--compact", m_compact, "Write the document on one line");
    app.add_flag("--jsonl", m_jsonl, "Write JSON Lines: one compact record per line");
    app.add_flag("--check", m_check, "Check the files: one line per problem and a summary per file");
    app.add_flag("--summary", m_summary, "Summarize the games: result and statistics, one JSON line per file");
    app.add_flag("--csv", m_call.csv, "With --summary: one CSV table, a row per player per file");
    app.add_flag("--csv-bom", m_call.csvBom, "With --csv: start the table with a UTF-8 byte order mark, for spreadsheets");
    m_line.addVersion();
    app.add_option("FILE", m_call.files, "Replay files (one without --check or --summary; - for standard input)")
        ->type_name("");
}

std::string CommandLine::read(int argc, char** argv)
{
    std::string wrong = m_line.read(argc, argv, [this] { decide(); });
    if (m_line.help())
        m_call.task = Call::Task::Help;
    else if (m_line.version())
        m_call.task = Call::Task::Version;
    return wrong;
}

void CommandLine::decide()
{
    using quillmoor::cli::WrongCall;
    quillmoor::dump::Options& options = m_call.options;
    options.at = m_line.at();
    options.atText = m_line.at() ? m_line.atText() : std::string();
    if (m_check && (options.states || options.tiles || options.at || m_compact || m_jsonl))
        throw WrongCall("--check takes no --states, --tiles, --at, --compact or --jsonl");
    if (m_compact && m_jsonl)
        throw WrongCall("--jsonl writes compact lines already: it takes no --compact");
    if (m_summary && (m_check || options.states || options.tiles || m_compact || m_jsonl))
        throw WrongCall("--summary takes no --check, --states, --tiles, --compact or --jsonl");
    if (m_call.csv && !m_summary)
        throw WrongCall("--csv is a layout of --summary: it takes --summary");
    if (m_call.csvBom && !m_call.csv)
        throw WrongCall("--csv-bom marks the CSV of --summary --csv: it takes --csv");
    if (m_call.files.empty())
        throw WrongCall(m_check     ? "no FILE: --check takes at least one file"
                        : m_summary ? "no FILE: --summary takes at least one file"
                                    : "no FILE: give the file to dump");
    if (!m_check && !m_summary && m_call.files.size() != 1)
        throw WrongCall("more than one FILE: without --check the tool dumps one file");
    m_call.task = m_check ? Call::Task::Check : m_summary ? Call::Task::Summary : Call::Task::Dump;
    options.layout = m_jsonl     ? quillmoor::dump::Layout::Lines
                     : m_compact ? quillmoor::dump::Layout::Compact
                                 : quillmoor::dump::Layout::Indented;
}

// Runs a dump or a check; its exit status.
int DumpOrCheck(const Call& call)
{
    using Status = quillmoor::dump::DumpOutcome::Status;
    const auto outcome = call.task == Call::Task::Check
        ? quillmoor::dump::CheckReplays(call.files, std::cout)
        : quillmoor::dump::DumpReplay(call.files.front(), call.options, std::cout);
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

int Run(int argc, char** argv)
{
    CommandLine line;
    if (const std::string wrong = line.read(argc, argv); !wrong.empty())
        return line.wrong(wrong);
    const Call& call = line.call();
    switch (call.task) {
    case Call::Task::Help: std::cout << line.help(); return Finish(0);
    case Call::Task::Version: std::cout << "quillmoor-dump " << quillmoor::kVersion << '\n'; return Finish(0);
    case Call::Task::Summary: {
        // A file not written has been said by the summary, a failed write included; the
        // stream stays failed, and one more flush would say it twice.
        const bool written = quillmoor::dump::SummarizeReplays(
            call.files, {call.options.at, call.options.atText, call.csv, call.csvBom}, std::cout, std::cerr);
        return written ? Finish(0) : 1;
    }
    case Call::Task::Dump:
    case Call::Task::Check: break;
    }
    return DumpOrCheck(call);
}

}  // namespace

int main(int argc, char** argv)
{
    return quillmoor::cli::RunTool("quillmoor-dump", Run, argc, argv);
}
