// Texts of the report's page: escaping for HTML and SVG, and the Czech forms of times,
// spans of game time and numbers.
#pragma once

// own
#include "model/date_time.h"

// std
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quillmoor::report {

// The text with &, <, >, " and ' escaped: safe in element content and in quoted attributes
// (every attribute of the page is in double quotes; ' is escaped all the same). Control
// characters below 0x20 other than tab, and DEL, become a blank, so a title stays one
// line; bytes that are no UTF-8, the C1 controls, the bidirectional controls (which would
// reverse the text after them) and the noncharacters become U+FFFD: the page is valid
// HTML5 whatever the replay or its file name holds.
std::string Escape(std::string_view text);
// The same appended to to.
void AppendEscaped(std::string& to, std::string_view text);

// Escape's text written to out piece by piece, for a text that may be megabytes long (a
// player's or the world's name shown whole): no escaped copy of it is ever held whole.
// `out << Escaped(name)`.
struct Escaped {
    explicit Escaped(std::string_view t) : text(t) {}
    std::string_view text;
};
std::ostream& operator<<(std::ostream& out, const Escaped& escaped);

// A name as the page shows it outside the players' table: whole up to limit characters,
// otherwise its first limit - 1 characters and "…". Not escaped.
std::string ShortText(std::string_view text, size_t limit = 200);

// "10. 3. 2003 10:40:00": the Czech order of a date, the time to the second.
std::string CzechDateTime(DateTime time);

// A span of game time in days, hours and minutes: "0 h", "6 h", "1 d", "1 d 6 h",
// "2 d 0 h 15 min"; a negative span starts with "-" ("0 h" under a minute). Zero minutes
// are not shown, nor zero hours after whole days.
std::string GameSpan(int64_t seconds);

// Groups of three digits separated by a no-break space, as Czech writes numbers: "12 500".
std::string CzechNumber(int64_t value);
// The same appended to to, for a long table: no string of its own per number.
void AppendCzechNumber(std::string& to, int64_t value);

}  // namespace quillmoor::report
