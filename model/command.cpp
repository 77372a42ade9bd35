#include "model/command.h"

// std
#include <array>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;

// Indexed by the enumerator.
constexpr std::array<std::string_view, 13> kWords{
    ""sv,     "create_world"sv, "end_hld_fire"sv, "add_rounds"sv, "attack"sv,      "move"sv, "retreat"sv,
    "start"sv, "end"sv,          "create_hq"sv,    "convert_gnd"sv, "buy"sv, "trade"sv,
};

}  // namespace

Command CommandOf(std::string_view word)
{
    // One comparison at the most: the length and the first letter tell the words apart.
    auto is = [word](Command c) { return word == kWords[static_cast<size_t>(c)] ? c : Command::Unknown; };
    switch (word.size()) {
    case 3:
        return word[0] == 'e' ? is(Command::End) : is(Command::Buy);
    case 4:
        return is(Command::Move);
    case 5:
        return word[0] == 's' ? is(Command::Start) : is(Command::Trade);
    case 6:
        return is(Command::Attack);
    case 7:
        return is(Command::Retreat);
    case 9:
        return is(Command::CreateHq);
    case 10:
        return is(Command::AddRounds);
    case 11:
        return is(Command::ConvertGround);
    case 12:
        return word[0] == 'c' ? is(Command::CreateWorld) : is(Command::EndHoldFire);
    default:
        return Command::Unknown;
    }
}

std::string_view WordOf(Command command)
{
    return kWords[static_cast<size_t>(command)];
}

// The twelve words as texts made once for the program, indexed by the enumerator.
const Text& WordText(Command command)
{
    static const std::array<Text, kWords.size()> texts = [] {
        static std::array<PermanentText, kWords.size()> stored;
        std::array<Text, kWords.size()> made;
        for (size_t k = 0; k < kWords.size(); ++k) {
            stored[k].Set(kWords[k]);
            made[k] = stored[k].Get();
        }
        return made;
    }();
    return texts[static_cast<size_t>(command)];
}

}  // namespace quillmoor
