// The command words of a replay line, as one vocabulary: the loader decides a line's
// command once, the record keeps it, and the engine's dispatch, the summary and the report
// ask the record instead of comparing its word again. A new command is one enumerator
// here, one word in CommandOf, and the compiler then points at every switch that lacks it.
//
// Words are compared exactly: whole text, case-sensitive, no trimming. "Attack" is no
// command; every word outside the vocabulary is Command::Unknown, and its record keeps
// the word itself (ReplayEvent::Word()).
#pragma once

// own
#include "model/text.h"

// std
#include <cstdint>
#include <string_view>

namespace quillmoor {

enum class Command : uint8_t {
    Unknown,  // any other word, the empty one included
    CreateWorld,
    EndHoldFire,
    AddRounds,
    Attack,
    Move,
    Retreat,
    Start,
    End,
    CreateHq,
    ConvertGround,
    Buy,
    Trade,
};

// The command a word names; Unknown for any other text.
Command CommandOf(std::string_view word);

// The word of a command as the replay writes it; "" for Unknown.
std::string_view WordOf(Command command);

// The same word as a text made once for the program: a record of a known command keeps
// no text for its word.
const Text& WordText(Command command);

}  // namespace quillmoor
