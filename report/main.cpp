// quillmoor-report: one self-contained HTML page about a Quillmoor replay.
//
//   quillmoor-report FILE [-o OUT.html] [--at N]   the page, to OUT.html or standard output
//   quillmoor-report --help | --version
//
// Exit status: 0 written; 1 a file that cannot be read, --at outside the list, a failed
// write, no memory; 2 a wrong call (OUT.html naming FILE itself included).
#include "report.h"

// own
#include "cli/command_line.h"
#include "cli/output_file.h"
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "model/version.h"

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
    using quillmoor::cli::WrongCall;
    quillmoor::cli::CommandLine line(
        "quillmoor-report",
        "Writes one self-contained HTML page about a Quillmoor replay: result, players, charts, map, timeline.", kFooter);
    quillmoor::report::Options options;
    std::string output;
    std::vector<std::string> files;
    line.addValue("-o,--output", output, "Write the page to OUT.html instead of standard output", "OUT.html",
                  "-o needs the name of the page to write: -o OUT.html");
    line.addAt("The page at event N: the map and the figures after event N");
    line.addVersion();
    line.app().add_option("FILE", files, "The replay file (- for standard input)");

    const std::string wrong = line.read(argc, argv, [&] {
        if (files.empty())
            throw WrongCall("no FILE: give the replay to write the page about");
        if (files.size() != 1)
            throw WrongCall("more than one FILE: the page is about one replay");
        if (line.app().count("--output") > 0 && output.empty())
            throw WrongCall("-o takes the name of the page to write");
        // Checked before anything is read: the page would replace the replay it is about.
        if (!output.empty() && quillmoor::cli::SameRegularFile(files.front(), output))
            throw WrongCall("-o " + quillmoor::cli::TerminalText(output) + " is the replay FILE itself: give another name");
    });
    if (!wrong.empty())
        return line.wrong(wrong);
    if (line.help()) {
        std::cout << line.helpText();
        return quillmoor::cli::FinishOutput("quillmoor-report", 0);
    }
    if (line.version()) {
        std::cout << "quillmoor-report " << quillmoor::kVersion << '\n';
        return quillmoor::cli::FinishOutput("quillmoor-report", 0);
    }
    options.at = line.at();
    if (line.at())
        options.atText = line.atText();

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
