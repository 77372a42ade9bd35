// The --at option of the command-line tools: the number of an event, as the user writes it.
#pragma once

// own
#include "cli/terminal_text.h"

// std
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quillmoor::cli {

// --at takes a whole number in decimal digits; one too large for any replay is kept as
// the largest value, so that it is reported as outside the events, not as a usage error.
// Returns the problem for the usage message, after "--at ", or "" when at is set; it
// repeats the text as typed.
inline std::string ParseEventNumber(const std::string& text, std::optional<int64_t>& at)
{
    int64_t value = 0;
    const char* first = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, end, value);
    if (text.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return "takes the number of an event, not \"" + cli::TerminalText(text) + "\"";
    if (ec == std::errc::result_out_of_range)
        value = text.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    at = value;
    return {};
}

}  // namespace quillmoor::cli
