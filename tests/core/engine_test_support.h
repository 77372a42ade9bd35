// Shared scaffolding of the engine tests: building events in memory and a fixture that
// appends them to the list and applies each as the list's last event.
#pragma once

// own
#include "engine/engine.h"
#include "model/cell_address.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>

namespace quillmoor::test {

inline const std::string kFailure = "Chyba pri provadeni tahu - ";
inline const std::string kForgery = "Chyba - zaznam je padelek - hrac nema dostatecny pocet tahu na provedeni tahu";

inline ReplayEvent Event(std::string command, std::string arg1 = "", std::string arg2 = "", int16_t count = 0)
{
    ReplayEvent e;
    e.SetCommand(std::move(command));
    e.SetArg1(std::move(arg1));
    e.SetArg2(std::move(arg2));
    e.Count = count;
    return e;
}

inline ReplayEvent Hq(std::string player, std::string team, std::string cell)
{
    ReplayEvent e = Event("create_hq", std::move(cell), std::move(team));
    e.SetPlayerName(std::move(player));
    return e;
}

// A loaded world of normal land; Apply appends an event and applies it.
class EngineTest : public ::testing::Test {
public:
    explicit EngineTest(int cols = 6, int rows = 5) : world(MakeWorld(cols, rows)) {}

    void Apply(const ReplayEvent& e)
    {
        world.Events.Append(e);
        ApplyEvent(world, static_cast<int16_t>(world.Events.Last()), messages.sink());
    }
    Cell& At(const std::string& name) { return world.Cells[CellIndex(world, name)]; }

    World world;
    Messages messages;
};

// A 6 x 5 map with Brouk (les, post B1) and Cvrcek (louka, post E3) after the start:
// 15 moves, 500 nectar, territory 1, income 12 each.
class TwoPlayerGame : public EngineTest {
public:
    TwoPlayerGame()
    {
        Apply(Hq("Brouk", "les", "B1"));
        Apply(Hq("Cvrcek", "louka", "E3"));
        Apply(Event("start"));
        messages.texts.clear();
    }
    Player& brouk() { return world.Players[1]; }
    Player& cvrcek() { return world.Players[2]; }
    Player& placeholder() { return world.Players[0]; }
};

}  // namespace quillmoor::test
