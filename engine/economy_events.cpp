// Economy: buy, retreat, trade, convert_gnd.
//
// Prices are wide integers (unit price times count, never limited to 16 bits); nectar is
// stored back as a 32-bit value, counts, moves and incomes as 16-bit ones. S is the field
// named by Arg1 and A the player holding it; a free field charges the placeholder player.
//
// Invariants: every step looks S and A up afresh unless the step says otherwise, stops
// at the first failure and leaves the earlier steps applied. The one exception is the
// sale of units, whose crediting and removal are passed over silently when they fail.
// own
#include "engine/handlers.h"
#include "engine/game_tables.h"

// std
#include <string>

namespace quillmoor::handlers {

namespace {

int64_t Price(std::string_view armyType, int64_t count)
{
    return UnitPrice(armyType) * count;
}

// Half the price, truncated toward zero (a negative count gives negative proceeds).
int64_t Proceeds(std::string_view armyType, int64_t count)
{
    return Price(armyType, count) / 2;
}

}  // namespace

void Buy(World& world, int16_t index)
{
    EventLookups at(world, index);
    const Text& type = at.event().ArmyType();

    // A field outside the map fails here, before any text is set.
    const int64_t price = Price(type, at.event().Count);
    // A purchase changes no owner: the buyer is the same player at both of its steps.
    Player& buyer = at.actor();
    SubtractFrom(buyer.Nectar, price);

    SetText(world, {"Nakup ", DecimalDigits(at.event().Count), " jednotek typu ", type, " na ",
                    at.event().Arg1(), ". Cena ", DecimalDigits(price), "ml nektaru."});
    AddTo(at.source().ArmyCount, at.event().Count);
    // The bought type replaces whatever stood on the field.
    at.source().ArmyType = type;
    SubtractFrom(buyer.Moves, 1);

    AppendText(world, {"\r\nAkce stala 1 tah."});
}

void Retreat(World& world, int16_t index)
{
    EventLookups at(world, index);

    SetText(world, {"Prodej ", DecimalDigits(at.event().Count), " jednotek z ", at.event().Arg1(), ". Ziskals za ne ",
                    DecimalDigits(Proceeds(at.source().ArmyType, at.event().Count)), "ml nektaru."});

    // The sale's later steps: a failure there is not shown and the next step runs.
    PassingOverFailure([&] {
        const int64_t proceeds = Proceeds(at.source().ArmyType, at.event().Count);
        AddTo(at.actor().Nectar, proceeds);
    });
    // The type stays even when no units are left; no moves are charged.
    PassingOverFailure([&] { SubtractFrom(at.source().ArmyCount, at.event().Count); });
}

void Trade(World& world, int16_t index)
{
    EventLookups at(world, index);

    SetText(world, {"Poslani surovin:", at.event().Arg1(), " -> ", at.event().Arg2()});

    // A name that is no player's sends or receives through the placeholder.
    SubtractFrom(at.player(at.event().Arg1()).Nectar, at.event().Count);
    AddTo(at.player(at.event().Arg2()).Nectar, at.event().Count);
}

void ConvertGround(World& world, int16_t index)
{
    EventLookups at(world, index);
    const Text& terrain = at.event().Arg2();

    SetText(world, {"Pretvoreni zeme na ", at.event().Arg1(), " na ", terrain});

    // The holder is found once; the four changes below go to that record. A field outside
    // the map fails here, after the text.
    const int16_t a = at.actorIndex();
    SubtractFrom(world.Players[a].NectarIncome, TerrainYield(at.source().Terrain));
    AddTo(world.Players[a].NectarIncome, TerrainYield(terrain));
    SubtractFrom(world.Players[a].Moves, 1);
    SubtractFrom(world.Players[a].Nectar, Mul16(TerrainYield(terrain), 3));

    at.source().Terrain = terrain;

    AppendText(world, {"\r\nAkce stala 1 tah a ", DecimalDigits(Mul16(TerrainYield(terrain), 3)), "ml nektaru."});
}

}  // namespace quillmoor::handlers
