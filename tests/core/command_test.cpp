// The command vocabulary: each word names its command, every other text names none, and a
// record decides its command when its word is set.
// own
#include "engine/commands.h"
#include "model/world.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>
#include <utility>
#include <vector>

namespace quillmoor {
namespace {

const std::vector<std::pair<std::string, Command>> kWords = {
    {"create_world", Command::CreateWorld}, {"end_hld_fire", Command::EndHoldFire}, {"add_rounds", Command::AddRounds},
    {"attack", Command::Attack},            {"move", Command::Move},                {"retreat", Command::Retreat},
    {"start", Command::Start},              {"end", Command::End},                  {"create_hq", Command::CreateHq},
    {"convert_gnd", Command::ConvertGround}, {"buy", Command::Buy},                  {"trade", Command::Trade},
};

TEST(CommandVocabulary, EachWordNamesItsCommandAndBack)
{
    for (const auto& [word, command] : kWords) {
        SCOPED_TRACE(word);
        EXPECT_EQ(CommandOf(word), command);
        EXPECT_EQ(WordOf(command), word);
    }
    EXPECT_EQ(WordOf(Command::Unknown), "");
}

// Exact comparison: a word that differs in case, by a space, a letter or its length, or
// that shares a length and first letter with a command word, names nothing.
TEST(CommandVocabulary, AnyOtherTextIsUnknown)
{
    for (const std::string text : {"", "Attack", "attack ", " attack", "ATTACK", "en", "endx", "ent", "bux", "mov",
                                   "moves", "stars", "tradE", "create_worlD", "end_hld_firx", "create_hqq",
                                   "add_round", "convert_gnD", "retreaT"}) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(CommandOf(text), Command::Unknown);
    }
    EXPECT_EQ(CommandOf(std::string("end\0", 4)), Command::Unknown);
}

// Only the world, a new command post and an attack move fields from one owner to another.
TEST(CommandVocabulary, WhichCommandsChangeOwnersAndChargeMoves)
{
    for (const auto& [word, command] : kWords) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ChangesOwners(command), word == "create_world" || word == "create_hq" || word == "attack");
        EXPECT_EQ(ChargesMoves(command), word == "attack" || word == "move" || word == "buy" || word == "convert_gnd");
    }
    EXPECT_FALSE(ChangesOwners(Command::Unknown));
    EXPECT_FALSE(ChargesMoves(Command::Unknown));
}

// The record's command follows its word, however the word is set, and reads as the word.
TEST(CommandVocabulary, TheRecordKeepsTheWordAndItsCommand)
{
    ReplayEvent e;
    EXPECT_EQ(e.Kind(), Command::Unknown);
    EXPECT_EQ(e.Word(), "");
    e.SetCommand("attack");
    EXPECT_EQ(e.Kind(), Command::Attack);
    e.SetCommand(std::string("Attack"));
    EXPECT_EQ(e.Kind(), Command::Unknown);
    EXPECT_EQ(e.Word(), "Attack");
    e.SetCommand(Command::AddRounds);
    EXPECT_EQ(e.Kind(), Command::AddRounds);
    EXPECT_EQ(e.Word(), std::string("add_rounds"));
    EXPECT_EQ(" (inserted " + e.Word() + ")", " (inserted add_rounds)");
    // A known word after an unknown one reads as its own, and the other way round.
    e.SetCommand("utok");
    e.SetCommand(Text("move"));
    EXPECT_EQ(e.Kind(), Command::Move);
    EXPECT_EQ(e.Word(), "move");
    e.SetCommand("");
    EXPECT_EQ(e.Kind(), Command::Unknown);
    EXPECT_EQ(e.Word(), "");
    e.SetCommand("utok");
    EXPECT_EQ(e.Word(), "utok");
}

}  // namespace
}  // namespace quillmoor
