// World and player set-up: create_world, create_hq, start, end, end_hld_fire, add_rounds.
//
// Invariants: every step runs in the game's order and stops at the first failure, leaving
// the earlier steps applied. The event is read through its index at each use, because
// "end" rewrites the last record of the list (which may be the record applied).
// Fields and players are looked up afresh at each step.
// own
#include "engine/handlers.h"
#include "engine/game_tables.h"
#include "model/code_page.h"

// std
#include <string>
#include <utility>

namespace quillmoor::handlers {

namespace {

// Player indices are 16-bit: the list never grows past this one.
constexpr int64_t kLastPlayerIndex = 32767;

// Starting budget of every player once the game begins.
constexpr int32_t kStartNectar = 500;
constexpr int16_t kStartMoves = 15;
constexpr uint8_t kStartTerritory = 1;

}  // namespace

void CreateWorld(World& world, int16_t index)
{
    EventLookups at(world, index);
    SetText(world, {"Svet ", world.WorldName, " vytvoren\r\nRozmery: ", DecimalDigits(world.MapCols), "x",
                    DecimalDigits(world.MapRows), "\r\nRychlost: ", DecimalDigits(world.Speed), "\r\nPocet hracu (limit): ",
                    DecimalDigits(world.PlayerLimit)});

    // One terrain character per field, in index order. A string longer than the map fails
    // at the first field past the end; the fields before it stay set and the player list
    // is then not emptied.
    const Text terrain = at.event().Arg1();
    int64_t k = 1;
    for (size_t pos = 0; pos < terrain.size(); ++k) {
        const size_t length = Utf8CharLength(terrain, pos);
        Cell& cell = world.Cells[k];
        cell.Terrain = Text::Letter(terrain.substr(pos, length));
        cell.ArmyCount = 0;
        cell.Owner.clear();
        cell.ArmyType.clear();
        pos += length;
    }

    world.Players.ResetBlank(0);
}

void CreateHq(World& world, int16_t index)
{
    EventLookups at(world, index);
    // The new player's index must stay a 16-bit value.
    if (world.Players.Last() >= kLastPlayerIndex)
        Raise(desc::kOverflow);
    world.Players.Append(
        Player{.Name = at.event().PlayerName(), .Team = at.event().Arg2(), .HQ = at.event().Arg1(), .Active = true});
    const int64_t created = world.Players.Last();

    SetText(world, {"vytvoreni veleni hrace ", at.event().PlayerName(), "(", world.Players[created].Team, ")"});

    at.field(world.Players[created].HQ).Owner = at.event().PlayerName();
}

void Start(World& world, int16_t index)
{
    EventLookups at(world, index);
    SetText(world, {"Zacatek sveta"});

    // Captured players included; a command post outside the map fails after that
    // player's first three values are set.
    const int64_t last = world.Players.Last();
    for (int64_t k = 1; k <= last; ++k) {
        world.Players[k].Nectar = kStartNectar;
        world.Players[k].Moves = kStartMoves;
        world.Players[k].Territory = kStartTerritory;
        world.Players[k].NectarIncome = TerrainYield(at.field(world.Players[k].HQ).Terrain);
    }
}

void End(World& world, int16_t index)
{
    // The winner is the team of whoever holds the field the event before the last one
    // came from: normally the decisive attack's own field. The result goes into the last
    // record, so every rebuild writes the same value again.
    EventLookups at(world, index);
    const int64_t last = world.Events.Last();
    const Text owner = at.field(std::as_const(world.Events)[last - 1].Arg1()).Owner;
    const Text team = at.player(owner).Team;
    world.Events[last].SetPlayerName(team);

    SetText(world, {"konec sveta - vitezem se stal typ ", at.event().PlayerName()});
}

void EndHoldFire(World& world, int16_t)
{
    SetText(world, {"Zruseni ochranne lhuty neutoceni"});
}

void AddRounds(World& world, int16_t index)
{
    EventLookups at(world, index);
    // The grant overflows here, before any player changes.
    const int16_t granted = Mul16(world.Speed, at.event().Count);
    SetText(world, {"Pridani ", DecimalDigits(granted), " (za ", DecimalDigits(at.event().Count), " hodin) tahu."});

    // Every player, captured ones included, gets the moves and the nectar of the hours.
    const int64_t last = world.Players.Last();
    for (int64_t k = 1; k <= last; ++k) {
        Player& player = world.Players[k];
        AddTo(player.Moves, Mul16(world.Speed, at.event().Count));
        AddTo(player.Nectar, Mul16(player.NectarIncome, at.event().Count));
    }
}

}  // namespace quillmoor::handlers
