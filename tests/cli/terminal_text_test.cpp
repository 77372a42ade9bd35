// File names as the tool prints them: one line, nothing in them that drives a terminal,
// plain names (Czech letters included) as they are.
// own
#include "cli/terminal_text.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>

namespace quillmoor::cli {
namespace {

// A control character is escaped even when its UTF-8 is well formed: U+009B, bytes c2 9b, must
// show as \xc2\x9b, while U+00A0, just past the last C1 control U+009F, stays as it is. Doubling
// the backslash keeps a name holding a backslash and an n distinct from one holding a line break.
TEST(TerminalText, EscapesWhatCouldBreakTheLineOrDriveTheTerminal)
{
    // A hex escape takes in every hex digit after it, so a letter b behind one is written as \x62
    // or starts a new literal. The name with a zero byte needs its length, 6, or it would end
    // after the a.
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain", "examples/complete-game.txt", "examples/complete-game.txt"},
        {"Czech letters in UTF-8", "hr\xc3\xa1\xc4\x8d/\xc5\xa1v\xc3\xa1\x62.txt",
         "hr\xc3\xa1\xc4\x8d/\xc5\xa1v\xc3\xa1\x62.txt"},
        {"a forged line", "evil\nother.txt:1: load: forged", "evil\\nother.txt:1: load: forged"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"escape sequence", "\x1b[2Jname", "\\x1b[2Jname"},
        {"other C0 bytes and DEL", std::string("a\0b\x01\x1f\x7f", 6), "a\\x00b\\x01\\x1f\\x7f"},
        {"C1 controls", "a\xc2\x80\xc2\x9b" "b\xc2\xa0", "a\\xc2\\x80\\xc2\\x9bb\xc2\xa0"},
        {"the last C1 control", "a\xc2\x9f" "b", "a\\xc2\\x9fb"},
        {"a Windows-1250 byte", "hr\xe1\xe8.txt", "hr\\xe1\\xe8.txt"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"a sequence cut short", "a\xe2\x82", "a\\xe2\\x82"},
        {"overlong forms", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80\xf5", "\\xf4\\x90\\x80\\x80\\xf5"},
        {"four-byte letters stay", "\xf0\x9f\x90\x9d", "\xf0\x9f\x90\x9d"},
        {"a backslash", "a\\nb", "a\\\\nb"},
        {"nothing", "", ""},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(TerminalText(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace quillmoor::cli
