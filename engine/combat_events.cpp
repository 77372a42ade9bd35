// Army movement and combat: attack, move.
//
// The outcome of a fight is never computed here: the event records whether the attack
// succeeded and how many units survived, and the handler applies it. S is the field the
// units come from (Arg1), T the field they go to (Arg2), A the player holding S.
//
// Invariants: every step looks S, T and A up afresh (S and T may be the same field, and
// the capture of a command post can change who holds S), stops at the first failure and
// leaves the earlier steps applied. Only the forgery warning lets an attack go on.
// own
#include "engine/handlers.h"
#include "engine/game_tables.h"

// std
#include <algorithm>
#include <bitset>
#include <string>
#include <string_view>
#include <utility>

namespace quillmoor::handlers {

namespace {

constexpr const char* kForgeryWarning =
    "Chyba - zaznam je padelek - hrac nema dostatecny pocet tahu na provedeni tahu";

// Move-cost scale factors of the distance.
constexpr int16_t kMoveFactor = 2;
constexpr int16_t kAttackFactor = 5;
constexpr int16_t kAttackRockFactor = 4;

void AppendCostLine(World& world, int16_t cost)
{
    AppendText(world, {"\r\nAkce stala ", DecimalDigits(cost), " tah(u)."});
}

// A quick, inexact mark of a name: two names with different marks differ.
constexpr size_t kSignatures = 4096;
size_t Signature(std::string_view name)
{
    const size_t edges =
        name.empty() ? 0 : static_cast<unsigned char>(name.front()) * 257u + static_cast<unsigned char>(name.back());
    return (name.size() * 65599u + edges) % kSignatures;
}

// Every player whose command post is the attacked field drops out, and all the fields
// they hold become free with no units; army types and terrain stay. Players are taken in
// list order, each with its text line, its flag and its fields. The list's index by post
// gives exactly those players, ascending; the capture changes no name, post or list, so
// the index stays as it was while the loop runs.
//
// Many players may share one post, and most of them hold no field: the marks of the
// owners' names, taken once at the first captured player, tell those apart at a glance,
// so the map is walked only for a player who may hold something. Freeing fields only
// ever removes owners, so a mark taken before never misses a name that still holds one.
// Every attack on such a post writes all its lines again, thousands of them: the text
// grows in doubling steps, each line is copied into its place, and the text is cut to
// its length at the end. Measured on 16,000 players sharing one post, the plainer ways
// cost more: a set of the captured names and one walk of the map ten times the whole
// pass, a set of the owners in place of the marks half as much again, and the string's
// own appends an eighth more.
void CaptureCommandPosts(World& world, int16_t index)
{
    static constexpr std::string_view kCaptured = "\r\nDobyto veleni hrace ";
    const Text& post = std::as_const(world.Events)[index].Arg2();
    // Nearly every attack takes a field that is nobody's post: nothing to mark or free.
    const int64_t first = world.Players.FirstOnPost(post);
    if (first == 0)
        return;
    std::string& text = world.ActionText;
    size_t at = text.size();
    const auto put = [&text, &at](std::string_view piece) {
        if (at + piece.size() > text.size())
            text.resize(std::max(2 * text.size(), at + piece.size()));
        std::char_traits<char>::copy(text.data() + at, piece.data(), piece.size());
        at += piece.size();
    };

    std::bitset<kSignatures> owners;
    bool marked = false;
    for (int64_t k = first; k != 0; k = world.Players.NextOnPost(k)) {
        Player& player = world.Players[k];
        put(kCaptured);
        put(player.Name);
        player.Active = false;
        const int64_t lastCell = world.Cells.Last();
        if (!marked) {
            for (int64_t j = 1; j <= lastCell; ++j)
                owners.set(Signature(world.Cells[j].Owner));
            marked = true;
        }
        if (!owners.test(Signature(player.Name)))
            continue;
        for (int64_t j = 1; j <= lastCell; ++j) {
            Cell& cell = world.Cells[j];
            if (cell.Owner == player.Name) {
                cell.Owner.clear();
                cell.ArmyCount = 0;
            }
        }
    }
    text.resize(at);
}

}  // namespace

void Attack(World& world, int16_t index, const MessageSink& message)
{
    EventLookups at(world, index);
    const Text& from = at.event().Arg1();
    const Text& to = at.event().Arg2();

    // A source field outside the map fails before any text is set.
    SetText(world, {"Utok z ", from, " (", at.source().Owner, ") na ", to});
    if (at.target().Owner.empty())
        AppendText(world, {" (volne uzemi)"});
    else
        AppendText(world, {" (", at.target().Owner, ")"});
    AppendText(world, {" s ", DecimalDigits(at.event().Count), " jednotkami.\r\n"});
    AppendText(world, {"Utok se ", at.event().Won ? "zdaril" : "nezdaril"});
    AppendText(world, {" prezilo ", DecimalDigits(at.event().Survivors), " jednotek"});

    if (!at.event().Won) {
        SubtractFrom(at.source().ArmyCount, at.event().Count);
        at.target().ArmyCount = at.event().Survivors;
        if (at.target().ArmyCount == 0)
            at.target().ArmyType.clear();
        // S keeps its army type even with no units left.
    } else {
        // No owner changes until the target is taken: the attacker and the defender are
        // the same players at both of their steps.
        Player& attacker = at.actor();
        AddTo(attacker.Territory, 1);
        AddTo(attacker.NectarIncome, TerrainYield(at.target().Terrain));
        if (!at.target().Owner.empty()) {
            // A defender with no territory left fails here, after the attacker has grown.
            Player& defender = at.player(at.target().Owner);
            SubtractFrom(defender.Territory, 1);
            SubtractFrom(defender.NectarIncome, TerrainYield(at.target().Terrain));
        }
        at.target().Owner = at.source().Owner;
        at.target().ArmyType = at.source().ArmyType;
        at.target().ArmyCount = at.event().Survivors;
        SubtractFrom(at.source().ArmyCount, at.event().Count);
        if (at.source().ArmyCount == 0)
            at.source().ArmyType.clear();
        CaptureCommandPosts(world, index);
    }

    // Rock is cheaper to attack and is charged without the test for enough moves; any
    // other field with too few moves is a forged record: warn, charge nothing, go on.
    int16_t cost = 0;
    if (at.target().Terrain == std::string_view("S")) {
        cost = CellDistance(from, to, kAttackRockFactor);
        SubtractFrom(at.actor().Moves, cost);
    } else {
        cost = CellDistance(from, to, kAttackFactor);
        Player& a = at.actor();
        if (a.Moves < cost)
            message(kForgeryWarning);
        else
            SubtractFrom(a.Moves, cost);
    }

    AppendCostLine(world, cost);
}

void Move(World& world, int16_t index)
{
    EventLookups at(world, index);
    const Text& from = at.event().Arg1();
    const Text& to = at.event().Arg2();

    SetText(world, {"Pohyb ", DecimalDigits(at.event().Count), " jednotek z ", from, " na ", to});
    SubtractFrom(at.source().ArmyCount, at.event().Count);
    AddTo(at.target().ArmyCount, at.event().Count);
    // The units arriving bring their type, whatever the field held; its owner stays.
    at.target().ArmyType = at.source().ArmyType;
    if (at.source().ArmyCount == 0)
        at.source().ArmyType.clear();

    const int16_t cost = CellDistance(from, to, kMoveFactor);
    SubtractFrom(at.actor().Moves, cost);

    AppendCostLine(world, cost);
}

}  // namespace quillmoor::handlers
