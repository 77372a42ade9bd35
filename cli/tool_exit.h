// How the command-line tools end, in the same words for each: a write that did not get
// out, the flush of standard output before the exit status, and the guard around main
// that turns any failure reaching it into a message and status 1.
#pragma once

// std
#include <string>
#include <string_view>

namespace quillmoor::cli {

// The line for standard error when a write failed, with the reason (errno; a stream that
// failed without a system call's reason failed on the way out): "TOOL: cannot write the
// output: REASON", one wording for every output of every tool.
std::string WriteFailure(std::string_view tool, int error);

// The line for standard error when the machine ran out of memory: "TOOL: out of memory", or
// "TOOL: FILE: out of memory" for the file being read then (FILE as TerminalText shows it).
std::string OutOfMemoryText(std::string_view tool);
std::string OutOfMemoryText(std::string_view tool, std::string_view shownFile);

// Flushes standard output and returns status, or 1 after WriteFailure on standard error
// when something written there did not get out (a full disk): the output is lost then.
int FinishOutput(std::string_view tool, int status);

// main's body: run(argc, argv), with nothing ending the tool by an abort. Running out of
// memory, or any other failure that reaches this far, is reported as "TOOL: out of
// memory" or "TOOL: WHAT" and ends the tool with status 1.
int RunTool(std::string_view tool, int (*run)(int, char**), int argc, char** argv);

}  // namespace quillmoor::cli
