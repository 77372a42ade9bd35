// Output files the tools write by name (quillmoor-report -o OUT). The folder may be shared
// with other users, and anyone may have planted a link or a FIFO in it; OUT itself is the
// user's choice. So:
// - a regular OUT, or none, is replaced whole: the text goes to a temporary file of a
//   unique name in OUT's folder, created by mkstemp (O_CREAT | O_EXCL, which follows no
//   link and opens no FIFO), and is renamed over OUT once it is whole. Readers see the
//   old file or the new one, never a part; of two runs to one OUT the last rename wins. A
//   replaced OUT keeps its permission bits, a new one gets 0666 less the umask. A link at
//   OUT is replaced by the file: nothing is ever written through it.
// - an OUT that exists and is not a regular file (a terminal, /dev/null, a FIFO, a
//   socket's peer through /dev/stdout) is written straight into, as a shell's ">" does:
//   it is never replaced by a regular file. So is the file standard output already
//   writes to, named as /dev/stdout or otherwise.
// - SIGINT, SIGTERM and SIGHUP while the temporary file exists remove it before the tool
//   ends by that signal (a signal the caller ignores stays ignored).
#pragma once

// std
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace quillmoor::cli {

// Writes OUT through write(stream). write returns false when it has nothing to keep (its
// own failure, already told by it): then the temporary file goes and OUT stays as it was.
// Returns "" when the text was written or write returned false; otherwise the line for
// standard error: "TOOL: OUT: REASON" with OUT escaped as TerminalText does.
std::string WriteOutputFile(std::string_view tool, const std::string& path,
                            const std::function<bool(std::ostream&)>& write);

// True when output names the same file as input (also through another path or a link:
// the same device and inode) and that file is a regular one. An input of "-" is standard
// input. A name that does not exist is no file.
bool SameRegularFile(const std::string& input, const std::string& output);

}  // namespace quillmoor::cli
