// Economy: buy, retreat, trade, convert_gnd.
//
// Prices are wide integers (unit price times count, never limited to 16 bits); nectar is
// stored back as a 32-bit value, counts, moves and incomes as 16-bit ones. S is the field
// named by Arg1 and A the player holding it; a free field charges the placeholder player.
//
// Invariants: every step looks S and A up afresh unless the step says otherwise, stops
// at the first failure and leaves the earlier steps applied. The one exception is the
// sale of units, whose crediting and removal are passed over silently when they fail.
#include "engine/handlers.h"

// own
#include "engine/game_tables.h"
#include "model/cell_address.h"
#include "model/values.h"

// std
#include <string>

namespace quillmoor::handlers {

namespace {

const ReplayEvent& EventAt(const World& world, int16_t index)
{
    return world.Events[index];
}

Cell& Source(World& world, int16_t index)
{
    return world.Cells[CellIndex(world, EventAt(world, index).Arg1)];
}

int16_t ActorIndex(World& world, int16_t index)
{
    return FindPlayer(world, Source(world, index).Owner);
}

Player& Actor(World& world, int16_t index)
{
    return world.Players[ActorIndex(world, index)];
}

int64_t Price(std::string_view armyType, int64_t count)
{
    return UnitPrice(armyType) * count;
}

// Half the price, truncated toward zero (a negative count gives negative proceeds).
int64_t Proceeds(std::string_view armyType, int64_t count)
{
    return Price(armyType, count) / 2;
}

// The sale's later steps: a failure there is not shown and the next step runs.
template <typename Step>
void IgnoringFailure(Step step)
{
    try {
        step();
    } catch (const Failure&) {
    }
}

}  // namespace

void Buy(World& world, int16_t index)
{
    // A field outside the map fails here, before any text is set.
    const int64_t price = Price(EventAt(world, index).ArmyType, EventAt(world, index).Count);
    {
        Player& a = Actor(world, index);
        a.Nectar = Sub32(a.Nectar, price);
    }

    SetText(world, {"Nakup ", Decimal(EventAt(world, index).Count), " jednotek typu ", EventAt(world, index).ArmyType,
                    " na ", EventAt(world, index).Arg1, ". Cena ", Decimal(price), "ml nektaru."});
    {
        Cell& s = Source(world, index);
        s.ArmyCount = Add16(s.ArmyCount, EventAt(world, index).Count);
    }
    // The bought type replaces whatever stood on the field.
    Source(world, index).ArmyType = EventAt(world, index).ArmyType;
    {
        Player& a = Actor(world, index);
        a.Moves = Sub16(a.Moves, 1);
    }

    AppendText(world, {"\r\nAkce stala 1 tah."});
}

void Retreat(World& world, int16_t index)
{
    SetText(world, {"Prodej ", Decimal(EventAt(world, index).Count), " jednotek z ", EventAt(world, index).Arg1,
                    ". Ziskals za ne ", Decimal(Proceeds(Source(world, index).ArmyType, EventAt(world, index).Count)),
                    "ml nektaru."});

    IgnoringFailure([&] {
        const int64_t proceeds = Proceeds(Source(world, index).ArmyType, EventAt(world, index).Count);
        Player& a = Actor(world, index);
        a.Nectar = Add32(a.Nectar, proceeds);
    });
    // The type stays even when no units are left; no moves are charged.
    IgnoringFailure([&] {
        Cell& s = Source(world, index);
        s.ArmyCount = Sub16(s.ArmyCount, EventAt(world, index).Count);
    });
}

void Trade(World& world, int16_t index)
{
    SetText(world, {"Poslani surovin:", EventAt(world, index).Arg1, " -> ", EventAt(world, index).Arg2});

    // A name that is no player's sends or receives through the placeholder.
    {
        Player& sender = world.Players[FindPlayer(world, EventAt(world, index).Arg1)];
        sender.Nectar = Sub32(sender.Nectar, EventAt(world, index).Count);
    }
    {
        Player& receiver = world.Players[FindPlayer(world, EventAt(world, index).Arg2)];
        receiver.Nectar = Add32(receiver.Nectar, EventAt(world, index).Count);
    }
}

void ConvertGround(World& world, int16_t index)
{
    SetText(world, {"Pretvoreni zeme na ", EventAt(world, index).Arg1, " na ", EventAt(world, index).Arg2});

    // The holder is found once; the four changes below go to that record. A field outside
    // the map fails here, after the text.
    const int16_t a = ActorIndex(world, index);
    world.Players[a].NectarIncome =
        Sub16(world.Players[a].NectarIncome, TerrainYield(Source(world, index).Terrain));
    world.Players[a].NectarIncome = Add16(world.Players[a].NectarIncome, TerrainYield(EventAt(world, index).Arg2));
    world.Players[a].Moves = Sub16(world.Players[a].Moves, 1);
    world.Players[a].Nectar =
        Sub32(world.Players[a].Nectar, Mul16(TerrainYield(EventAt(world, index).Arg2), 3));

    Source(world, index).Terrain = EventAt(world, index).Arg2;

    AppendText(world, {"\r\nAkce stala 1 tah a ", Decimal(Mul16(TerrainYield(EventAt(world, index).Arg2), 3)), "ml nektaru."});
}

}  // namespace quillmoor::handlers
