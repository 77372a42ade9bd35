// File names as the tool prints them on a terminal: in the lines of --check and in the
// messages on standard error. A name is bytes and may hold anything but "/" and NUL, so
// it is escaped to be one line that nothing in it can drive: control characters (C0,
// DEL, C1) and bytes that are no valid UTF-8 become escapes, a backslash is doubled, and
// everything else, Czech letters included, is printed as it is. The JSON's "file" is not
// this: it keeps the name as given, in JSON's own escapes.
#pragma once

// std
#include <string>
#include <string_view>

namespace quillmoor::cli {

// "\n", "\r", "\t" for those three, "\xHH" (two lower-case hex digits) for every other
// control byte and for every byte of an invalid or control sequence, "\\" for a backslash.
std::string TerminalText(std::string_view bytes);

}  // namespace quillmoor::cli
