// quillmoor-report: one self-contained HTML page about a Quillmoor replay.
//
//   quillmoor-report FILE [-o OUT.html] [--at N]   the page, to OUT.html or standard output
//   quillmoor-report --help | --version
//
// Exit status: 0 written; 1 a file that cannot be read, --at outside the list, a failed
// write, no memory; 2 a wrong call (OUT.html naming FILE itself included).
#include "report.h"

// own
#include "cli/event_number.h"
#include "cli/output_file.h"
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "model/version.h"

// third party
#include <CLI/CLI.hpp>

// std
#include <cerrno>
#include <iostream>

namespace {

constexpr const char* kFooter = R"(
The page holds the result, the players' figures by team, charts of the fields and the
nectar of every player and of the teams' share of the held fields, the map after the
last event (or event N) in the three view modes, and a timeline of the key events. It
needs nothing but itself: no network, no script. A FILE of "-" is read from standard
input. man quillmoor-report tells more.

Exit status:
  0  the page was written
  1  the file cannot be opened or read, --at is outside the events, the page could not
     be written, or memory ran out
  2  a wrong call: an unknown option, a missing or surplus FILE, an --at that is not a
     whole number, an OUT.html that is FILE itself)";

int Run(int argc, char** argv)
{
    CLI::App app{"Writes one self-contained HTML page about a Quillmoor replay: result, players, charts, map, timeline."};
    app.name("quillmoor-report");
    app.footer(kFooter);
    quillmoor::report::Options options;
    bool version = false;
    std::string atText;
    std::string output;
    std::vector<std::string> files;
    app.add_option("-o,--output", output, "Write the page to OUT.html instead of standard output")->type_name("OUT.html");
    app.add_option("--at", atText, "The page at event N: the map and the figures after event N")->type_name("N");
    app.add_flag("--version", version, "Print the version and exit");
    app.add_option("FILE", files, "The replay file (- for standard input)");

    try {
        app.parse(argc, argv);
        if (version) {
            std::cout << "quillmoor-report " << quillmoor::kVersion << '\n';
            return quillmoor::cli::FinishOutput("quillmoor-report", 0);
        }
        if (app.count("--at") > 0) {
            if (const std::string problem = quillmoor::cli::ParseEventNumber(atText, options.at); !problem.empty())
                throw CLI::ValidationError("--at", problem);
            options.atText = atText;
        }
        if (files.size() != 1)
            throw CLI::ValidationError("FILE", "exactly one replay file");
        if (app.count("--output") > 0 && output.empty())
            throw CLI::ValidationError("--output", "takes the name of the page to write");
        // Checked before anything is read: the page would replace the replay it is about.
        if (!output.empty() && quillmoor::cli::SameRegularFile(files.front(), output))
            throw CLI::ValidationError("--output", quillmoor::cli::TerminalText(output) +
                                                       " is the replay FILE itself: give another name");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return quillmoor::cli::FinishOutput("quillmoor-report", 0);
    } catch (const CLI::ParseError& e) {
        std::cerr << "quillmoor-report: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    // The page goes to a file only once it is whole (output_file.h): a failed report leaves
    // no file behind and never overwrites one that was there.
    using Status = quillmoor::report::ReportOutcome::Status;
    quillmoor::report::ReportOutcome outcome;
    errno = 0;
    if (output.empty()) {
        outcome = quillmoor::report::WriteReport(files.front(), options, std::cout);
    } else if (const std::string failure = quillmoor::cli::WriteOutputFile(
                   "quillmoor-report", output, [&](std::ostream& out) {
                       outcome = quillmoor::report::WriteReport(files.front(), options, out);
                       return outcome.status == Status::Written;
                   });
               !failure.empty()) {
        outcome = {Status::WriteFailed, failure};
    }
    if (outcome.status == Status::Written)
        return 0;
    std::cerr << outcome.message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return quillmoor::cli::RunTool("quillmoor-report", Run, argc, argv);
}
