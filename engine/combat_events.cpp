// Army movement and combat: attack, move.
//
// The outcome of a fight is never computed here: the event records whether the attack
// succeeded and how many units survived, and the handler applies it. S is the field the
// units come from (Arg1), T the field they go to (Arg2), A the player holding S.
//
// Invariants: every step looks S, T and A up afresh (S and T may be the same field, and
// the capture of a command post can change who holds S), stops at the first failure and
// leaves the earlier steps applied. Only the forgery warning lets an attack go on.
#include "engine/handlers.h"

// own
#include "engine/game_tables.h"
#include "model/cell_address.h"
#include "model/values.h"

// std
#include <string>

namespace quillmoor::handlers {

namespace {

constexpr const char* kForgeryWarning =
    "Chyba - zaznam je padelek - hrac nema dostatecny pocet tahu na provedeni tahu";

// Move-cost scale factors of the distance.
constexpr int16_t kMoveFactor = 2;
constexpr int16_t kAttackFactor = 5;
constexpr int16_t kAttackRockFactor = 4;

// The fields and the acting player of one event, each looked up at the moment of use.
class Sides {
public:
    Sides(World& world, int16_t index) : m_world(world), m_index(index) {}

    const ReplayEvent& event() const { return m_world.Events[m_index]; }
    Cell& source() const { return m_world.Cells[CellIndex(m_world, event().Arg1)]; }
    Cell& target() const { return m_world.Cells[CellIndex(m_world, event().Arg2)]; }
    Player& actor() const { return m_world.Players[FindPlayer(m_world, source().Owner)]; }

private:
    World& m_world;
    int16_t m_index;
};

void AppendCostLine(World& world, int16_t cost)
{
    AppendText(world, {"\r\nAkce stala ", Decimal(cost), " tah(u)."});
}

// Every player whose command post is the attacked field drops out, and all the fields
// they hold become free with no units; army types and terrain stay.
void CaptureCommandPosts(World& world, int16_t index)
{
    const int64_t lastPlayer = world.Players.Last();
    for (int64_t k = 1; k <= lastPlayer; ++k) {
        if (world.Players[k].HQ != world.Events[index].Arg2)
            continue;
        AppendText(world, {"\r\nDobyto veleni hrace ", world.Players[k].Name});
        world.Players[k].Active = false;
        const int64_t lastCell = world.Cells.Last();
        for (int64_t j = 1; j <= lastCell; ++j) {
            if (world.Cells[j].Owner == world.Players[k].Name) {
                world.Cells[j].Owner.clear();
                world.Cells[j].ArmyCount = 0;
            }
        }
    }
}

}  // namespace

void Attack(World& world, int16_t index, const MessageSink& message)
{
    const Sides sides(world, index);

    // A source field outside the map fails before any text is set.
    SetText(world, {"Utok z ", sides.event().Arg1, " (", sides.source().Owner, ") na ", sides.event().Arg2});
    if (sides.target().Owner.empty())
        AppendText(world, {" (volne uzemi)"});
    else
        AppendText(world, {" (", sides.target().Owner, ")"});
    AppendText(world, {" s ", Decimal(sides.event().Count), " jednotkami.\r\n"});
    AppendText(world, {"Utok se ", sides.event().Won ? "zdaril" : "nezdaril"});
    AppendText(world, {" prezilo ", Decimal(sides.event().Survivors), " jednotek"});

    if (!sides.event().Won) {
        {
            Cell& s = sides.source();
            s.ArmyCount = Sub16(s.ArmyCount, sides.event().Count);
        }
        sides.target().ArmyCount = sides.event().Survivors;
        if (sides.target().ArmyCount == 0)
            sides.target().ArmyType.clear();
        // S keeps its army type even with no units left.
    } else {
        {
            Player& a = sides.actor();
            a.Territory = CheckedByte(int64_t{a.Territory} + 1);
        }
        {
            Player& a = sides.actor();
            a.NectarIncome = Add16(a.NectarIncome, TerrainYield(sides.target().Terrain));
        }
        if (!sides.target().Owner.empty()) {
            // A defender with no territory left fails here, after the attacker has grown.
            {
                Player& d = world.Players[FindPlayer(world, sides.target().Owner)];
                d.Territory = CheckedByte(int64_t{d.Territory} - 1);
            }
            {
                Player& d = world.Players[FindPlayer(world, sides.target().Owner)];
                d.NectarIncome = Sub16(d.NectarIncome, TerrainYield(sides.target().Terrain));
            }
        }
        sides.target().Owner = sides.source().Owner;
        sides.target().ArmyType = sides.source().ArmyType;
        sides.target().ArmyCount = sides.event().Survivors;
        {
            Cell& s = sides.source();
            s.ArmyCount = Sub16(s.ArmyCount, sides.event().Count);
        }
        if (sides.source().ArmyCount == 0)
            sides.source().ArmyType.clear();
        CaptureCommandPosts(world, index);
    }

    // Rock is cheaper to attack and is charged without the test for enough moves; any
    // other field with too few moves is a forged record: warn, charge nothing, go on.
    int16_t cost = 0;
    if (sides.target().Terrain == std::string_view("S")) {
        cost = CellDistance(sides.event().Arg1, sides.event().Arg2, kAttackRockFactor);
        Player& a = sides.actor();
        a.Moves = Sub16(a.Moves, cost);
    } else {
        cost = CellDistance(sides.event().Arg1, sides.event().Arg2, kAttackFactor);
        Player& a = sides.actor();
        if (a.Moves < cost)
            message(kForgeryWarning);
        else
            a.Moves = Sub16(a.Moves, cost);
    }

    AppendCostLine(world, cost);
}

void Move(World& world, int16_t index)
{
    const Sides sides(world, index);

    SetText(world, {"Pohyb ", Decimal(sides.event().Count), " jednotek z ", sides.event().Arg1, " na ", sides.event().Arg2});
    {
        Cell& s = sides.source();
        s.ArmyCount = Sub16(s.ArmyCount, sides.event().Count);
    }
    {
        Cell& t = sides.target();
        t.ArmyCount = Add16(t.ArmyCount, sides.event().Count);
    }
    // The units arriving bring their type, whatever the field held; its owner stays.
    sides.target().ArmyType = sides.source().ArmyType;
    if (sides.source().ArmyCount == 0)
        sides.source().ArmyType.clear();

    const int16_t cost = CellDistance(sides.event().Arg1, sides.event().Arg2, kMoveFactor);
    {
        Player& a = sides.actor();
        a.Moves = Sub16(a.Moves, cost);
    }

    AppendCostLine(world, cost);
}

}  // namespace quillmoor::handlers
