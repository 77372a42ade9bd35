// Attacks and moves: the texts, the outcome recorded in the event applied to both fields,
// territory and income, the capture of command posts, the move costs, the forgery warning
// and the steps that stay applied when a later one fails.
// own
#include "engine_test_support.h"

// third party
#include <gtest/gtest.h>

// std
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quillmoor {
namespace {

using test::Event;
using test::Hq;
using test::kFailure;
using test::kForgery;

// Builds an attack together with its recorded outcome: the engine applies won and survivors as
// given. The survivors belong to whichever side holds the target afterwards, so they are the
// attacker's units when won is true and the defender's when it is false.
ReplayEvent AttackEvent(std::string from, std::string to, int16_t count, bool won, int16_t survivors)
{
    ReplayEvent e = Event("attack", std::move(from), std::move(to), count);
    e.Won = won;
    e.Survivors = survivors;
    return e;
}

// Adds to the two-player game a shortcut for putting an army on a field. Brouk has his post on B1
// and Cvrcek on E3, each starting with 15 moves, income 12 and territory 1.
class Combat : public test::TwoPlayerGame {
public:
    // Writes the field directly, without an event. Terrain stays as it was, and so do the owner's
    // Territory and NectarIncome. A test that takes a field from a player must therefore raise
    // that player's totals itself, or the loss is subtracted from totals that never counted the
    // field.
    void Place(const std::string& name, const std::string& owner, const std::string& type, int16_t count)
    {
        At(name).Owner = owner;
        At(name).ArmyType = type;
        At(name).ArmyCount = count;
    }
};

TEST_F(Combat, SuccessfulAttackOnAFreeField)
{
    Place("B1", "Brouk", "Beruška", 8);
    Apply(AttackEvent("B1", "C1", 5, true, 3));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText,
              "Utok z B1 (Brouk) na C1 (volne uzemi) s 5 jednotkami.\r\n"
              "Utok se zdaril prezilo 3 jednotek\r\n"
              "Akce stala 5 tah(u).");
    // The two counts of 3 come from different places: C1 gets the recorded survivors, while B1
    // keeps what was not sent, 8 - 5.
    EXPECT_EQ(At("C1"), (Cell{"N", "Brouk", "Beruška", 3, false}));
    EXPECT_EQ(At("B1"), (Cell{"N", "Brouk", "Beruška", 3, false}));
    // Brouk pays 5 of his 15 moves and gains one field. An N field brings 12 income, hence 24.
    EXPECT_EQ(brouk(), (Player{"Brouk", "les", "B1", 10, 500, 24, 2, true}));
    EXPECT_EQ(cvrcek(), (Player{"Cvrcek", "louka", "E3", 15, 500, 12, 1, true}));
}

TEST_F(Combat, SuccessfulAttackTakesTheFieldFromItsDefender)
{
    Place("B1", "Brouk", "Beruška", 8);
    Place("C1", "Cvrcek", "Šváb", 2);
    At("C1").Terrain = "B";
    // Counts C1 among Cvrcek's fields: his post on N terrain gives 12 and a B field gives 7,
    // together 19. The attack must move exactly that one field and those 7 from him to Brouk.
    cvrcek().Territory = 2;
    cvrcek().NectarIncome = 19;

    Apply(AttackEvent("B1", "C1", 8, true, 6));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText,
              "Utok z B1 (Brouk) na C1 (Cvrcek) s 8 jednotkami.\r\n"
              "Utok se zdaril prezilo 6 jednotek\r\n"
              "Akce stala 5 tah(u).");
    // The attacker's army type replaces the defender's; the emptied source loses its type.
    EXPECT_EQ(At("C1"), (Cell{"B", "Brouk", "Beruška", 6, false}));
    EXPECT_EQ(At("B1"), (Cell{"N", "Brouk", "", 0, false}));
    EXPECT_EQ(brouk().Territory, 2);
    EXPECT_EQ(brouk().NectarIncome, 19);
    EXPECT_EQ(cvrcek().Territory, 1);
    EXPECT_EQ(cvrcek().NectarIncome, 12);
    EXPECT_TRUE(cvrcek().Active);
}

TEST_F(Combat, FailedAttackSetsTheDefendersSurvivors)
{
    struct Row {
        const char* name;
        int16_t count;
        int16_t survivors;
        Cell source;
        Cell target;
    };
    // Each row starts with 8 units on B1 and 6 on C1. The source loses everything it sent, even
    // below zero (8 - 10 = -2), and the target is set to the recorded survivors, not reduced by
    // some loss. The defender's army type goes only when no units survive.
    const std::vector<Row> rows = {
        {"defenders wiped out", 3, 0, {"N", "Brouk", "Beruška", 5, false}, {"N", "Cvrcek", "", 0, false}},
        {"defenders left", 3, 4, {"N", "Brouk", "Beruška", 5, false}, {"N", "Cvrcek", "Šváb", 4, false}},
        // The source keeps its type even with no units left.
        {"all units spent", 8, 1, {"N", "Brouk", "Beruška", 0, false}, {"N", "Cvrcek", "Šváb", 1, false}},
        {"more units than held", 10, 2, {"N", "Brouk", "Beruška", -2, false}, {"N", "Cvrcek", "Šváb", 2, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Place("B1", "Brouk", "Beruška", 8);
        Place("C1", "Cvrcek", "Šváb", 6);
        // The world is not restored between rows here. Place resets both armies, and a failed
        // attack leaves territory and income alone, so the moves are the one value that would
        // carry over.
        brouk().Moves = 15;
        Apply(AttackEvent("B1", "C1", r.count, false, r.survivors));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Utok z B1 (Brouk) na C1 (Cvrcek) s " + std::to_string(r.count) +
                                        " jednotkami.\r\nUtok se nezdaril prezilo " +
                                        std::to_string(r.survivors) + " jednotek\r\nAkce stala 5 tah(u).");
        EXPECT_EQ(At("B1"), r.source);
        EXPECT_EQ(At("C1"), r.target);
        // A failed attack moves no territory or income, but it is charged.
        EXPECT_EQ(brouk(), (Player{"Brouk", "les", "B1", 10, 500, 12, 1, true}));
        EXPECT_EQ(cvrcek(), (Player{"Cvrcek", "louka", "E3", 15, 500, 12, 1, true}));
    }
}

TEST_F(Combat, AttackAndMoveCostsGrowWithDistance)
{
    struct Row {
        std::string command, to, terrain;
        int16_t cost;
    };
    // The costs fit a price per straight-line distance with the fraction dropped: 5 for an attack,
    // 4 for an attack onto S, and 2 for a move on either terrain. From B1 to C2 the distance is
    // 1.414, so an attack costs 7 (7.07), onto S 5 (5.66, which rounding would make 6), and a move
    // 2 (2.83). Moving onto the same field is free.
    const std::vector<Row> rows = {
        {"attack", "C1", "N", 5},  {"attack", "C2", "N", 7},  {"attack", "D1", "B", 10},
        {"attack", "D2", "X", 11}, {"attack", "E1", "N", 15}, {"attack", "C1", "S", 4},
        {"attack", "C2", "S", 5},  {"attack", "E3", "S", 14}, {"move", "C1", "N", 2},
        {"move", "C2", "N", 2},    {"move", "D1", "S", 4},    {"move", "E3", "N", 7},
        {"move", "B1", "N", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command + " B1 " + r.to + " " + r.terrain);
        // Every row changes terrain, armies and moves, so the whole world is copied here and put
        // back at the end of the row. Without that, the check against 15 moves would hold for the
        // first row only.
        World saved = world;
        At(r.to).Terrain = r.terrain;
        Place("B1", "Brouk", "Komár", 20);
        // A lost attack without survivors keeps the outcome out of the way: even the row that
        // attacks the post on E3 captures nothing, and the cost stays the last line of the text.
        ReplayEvent e = AttackEvent("B1", r.to, 1, false, 0);
        e.SetCommand(r.command);
        Apply(e);
        EXPECT_TRUE(messages.texts.empty());
        const std::string costLine = "\r\nAkce stala " + std::to_string(r.cost) + " tah(u).";
        ASSERT_GE(world.ActionText.size(), costLine.size());
        EXPECT_EQ(world.ActionText.substr(world.ActionText.size() - costLine.size()), costLine);
        EXPECT_EQ(brouk().Moves, 15 - r.cost);
        world = saved;
    }
}

TEST_F(Combat, CaptureOfACommandPostFreesEveryFieldOfItsPlayer)
{
    Place("D3", "Brouk", "Beruška", 8);
    Place("E3", "Cvrcek", "Komár", 2);
    Place("F3", "Cvrcek", "Komár", 4);
    Place("A4", "Cvrcek", "Šváb", 2);
    At("A4").Terrain = "B";
    // Cvrcek's totals match his three fields: E3 and F3 on N give 12 each and A4 on B gives 7, so
    // 31. Losing E3 alone takes off 12 and one field, which leaves the 19 and 2 expected below,
    // although F3 and A4 are freed as well.
    cvrcek().Territory = 3;
    cvrcek().NectarIncome = 31;

    Apply(AttackEvent("D3", "E3", 6, true, 5));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText,
              "Utok z D3 (Brouk) na E3 (Cvrcek) s 6 jednotkami.\r\n"
              "Utok se zdaril prezilo 5 jednotek\r\n"
              "Dobyto veleni hrace Cvrcek\r\n"
              "Akce stala 5 tah(u).");
    // The post survives the freeing because the attack has already made it Brouk's by the time
    // Cvrcek's fields are looked for.
    EXPECT_EQ(At("E3"), (Cell{"N", "Brouk", "Beruška", 5, false}));
    // Freed with no units; army types and terrain stay.
    EXPECT_EQ(At("F3"), (Cell{"N", "", "Komár", 0, false}));
    EXPECT_EQ(At("A4"), (Cell{"B", "", "Šváb", 0, false}));
    // Only the attacked field came off the loser's territory and income.
    EXPECT_EQ(cvrcek(), (Player{"Cvrcek", "louka", "E3", 15, 500, 19, 2, false}));
    EXPECT_EQ(brouk(), (Player{"Brouk", "les", "B1", 10, 500, 24, 2, true}));
    EXPECT_EQ(At("B1").Owner, "Brouk");
}

// The capture against the plain rule, on seeded random maps: for each player on the post
// in list order, walk the whole map and free every field of that name. Names repeat, some
// are empty, some fields are free with units on them. The attack is A0 on itself with no
// units lost, so that the capture is all that changes the map.
TEST(Capture, FreesWhatAWalkPerPlayerFrees)
{
    // "Vosa" and "Vosa " differ by a blank and must count as two players, just as "A0 " is not the
    // post A0. The empty name is the owner text of free fields, so capturing a player with that
    // name wipes the units standing on them.
    const std::vector<std::string> names = {"", "Brouk", "Vosa", "Vosa ", "Mrak"};
    const std::vector<std::string> posts = {"A0", "B0", "A0 "};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        World w = test::MakeWorld(6, 5);
        // A free A0 makes the placeholder, player 0, the attacker. A territory of 100, given to
        // the listed players too, leaves room to gain and lose a field without running into the
        // limits of 0 and 255, which would end the event early.
        w.Players[0].Territory = 100;
        const size_t players = pick(12);
        for (size_t k = 0; k < players; ++k) {
            const std::string& name = names[pick(names.size())];
            w.Players.Append(Player{.Name = name, .HQ = posts[pick(posts.size())], .Moves = 100, .Territory = 100,
                                    .Active = true});
        }
        for (int64_t j = 1; j <= w.Cells.Last(); ++j) {
            w.Cells[j].Owner = names[pick(names.size())];
            w.Cells[j].ArmyCount = static_cast<int16_t>(pick(4));
            w.Cells[j].ArmyType = "Komár";
        }

        World expected = w;
        std::string lines;
        // This is the reference result. Names are compared against the map as the earlier players
        // on the post left it, so the second of two players called "Vosa" finds nothing more to
        // free. That player still gets a line and still drops out.
        for (int64_t k = 1; k <= expected.Players.Last(); ++k) {
            if (expected.Players[k].HQ != "A0")
                continue;
            lines += "\r\nDobyto veleni hrace " + expected.Players[k].Name;
            expected.Players[k].Active = false;
            for (int64_t j = 1; j <= expected.Cells.Last(); ++j) {
                if (expected.Cells[j].Owner == expected.Players[k].Name) {
                    expected.Cells[j].Owner.clear();
                    expected.Cells[j].ArmyCount = 0;
                }
            }
        }

        // Field 1 is A0. Sending 0 units and recording its present count as the survivors writes
        // the same number back, so its count can change only through the capture.
        w.Events.Append(AttackEvent("A0", "A0", 0, true, w.Cells[1].ArmyCount));
        test::Messages m;
        ApplyEvent(w, 1, m.sink());
        ASSERT_TRUE(m.texts.empty()) << m.texts.front();
        // One line per player on the post, in list order, between the outcome and the cost.
        EXPECT_NE(w.ActionText.find(" jednotek" + lines + "\r\nAkce stala "), std::string::npos) << w.ActionText;
        // A0's own army type goes with its last unit in the attack itself.
        EXPECT_EQ(w.Cells[1].Owner, expected.Cells[1].Owner);
        EXPECT_EQ(w.Cells[1].ArmyCount, expected.Cells[1].ArmyCount);
        for (int64_t j = 2; j <= w.Cells.Last(); ++j) {
            EXPECT_EQ(w.Cells[j].Owner, expected.Cells[j].Owner) << "field " << j;
            EXPECT_EQ(w.Cells[j].ArmyCount, expected.Cells[j].ArmyCount) << "field " << j;
            EXPECT_EQ(w.Cells[j].ArmyType, expected.Cells[j].ArmyType) << "field " << j;
        }
        for (int64_t k = 1; k <= w.Players.Last(); ++k)
            EXPECT_EQ(w.Players[k].Active, expected.Players[k].Active) << "player " << k;
    }
}

TEST_F(Combat, EveryPlayerOnTheCapturedPostDropsOut)
{
    Apply(Hq("Kobylka", "louka", "E3 "));  // a different text: not the same post
    Apply(Hq("Mravenec", "louka", "E3"));  // now holds E3
    Apply(Event("start"));
    Place("D3", "Brouk", "Beruška", 8);
    Place("F3", "Cvrcek", "Komár", 4);
    Place("A4", "Mravenec", "Šváb", 2);
    Place("B4", "Kobylka", "Hovado", 3);
    // Drops anything the setup events reported, so that the check below sees the attack's messages
    // alone.
    messages.texts.clear();

    Apply(AttackEvent("D3", "E3", 6, true, 5));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText,
              "Utok z D3 (Brouk) na E3 (Mravenec) s 6 jednotkami.\r\n"
              "Utok se zdaril prezilo 5 jednotek\r\n"
              "Dobyto veleni hrace Cvrcek\r\n"
              "Dobyto veleni hrace Mravenec\r\n"
              "Akce stala 5 tah(u).");
    EXPECT_FALSE(world.Players[2].Active);
    EXPECT_TRUE(world.Players[3].Active);
    EXPECT_FALSE(world.Players[4].Active);
    EXPECT_EQ(At("F3"), (Cell{"N", "", "Komár", 0, false}));
    EXPECT_EQ(At("A4"), (Cell{"N", "", "Šváb", 0, false}));
    EXPECT_EQ(At("B4"), (Cell{"N", "Kobylka", "Hovado", 3, false}));
    // The territory is taken from the owner of the attacked field, Mravenec. Cvrcek, who drops out
    // with him, keeps his 1 although he has no field left.
    EXPECT_EQ(world.Players[4].Territory, 0);  // the defender of E3
    EXPECT_EQ(world.Players[2].Territory, 1);
}

TEST_F(Combat, ForgeryWarningLeavesTheMovesAndGoesOn)
{
    struct Row {
        std::string terrain;
        int16_t moves;
        bool warned;
        int16_t movesAfter;
    };
    // The warning comes when the moves are less than the cost: 4 against 5 warns, 5 against 5 pays
    // down to 0. On S there is no such test, so 3 moves less a cost of 4 give -1 silently.
    const std::vector<Row> rows = {
        {"N", 3, true, 3},  {"X", 4, true, 4},   {"B", 5, false, 0},
        {"S", 3, false, -1}, {"N", -40, true, -40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.terrain + " " + std::to_string(r.moves));
        messages.texts.clear();
        // The row before left C1 in Brouk's hands. Clearing the whole field makes the text name
        // free territory again.
        At("C1") = Cell{r.terrain, "", "", 0, false};
        Place("B1", "Brouk", "Beruška", 8);
        brouk().Moves = r.moves;
        Apply(AttackEvent("B1", "C1", 5, true, 3));
        EXPECT_EQ(messages.texts, r.warned ? std::vector<std::string>{kForgery} : std::vector<std::string>{});
        EXPECT_EQ(brouk().Moves, r.movesAfter);
        const std::string cost = r.terrain == "S" ? "4" : "5";
        EXPECT_EQ(world.ActionText,
                  "Utok z B1 (Brouk) na C1 (volne uzemi) s 5 jednotkami.\r\n"
                  "Utok se zdaril prezilo 3 jednotek\r\nAkce stala " + cost + " tah(u).");
        EXPECT_EQ(At("C1").Owner, "Brouk");
    }
}

// Which steps of an attack stay applied when a later one fails.
TEST_F(Combat, AttackFailuresKeepTheStepsBefore)
{
    // The cost line is missing because these rows fail before the charge is done. Together the
    // rows pin the order: attacker's territory, attacker's income, defender's totals, target
    // field, source count, moves. For example, income 32760 + 12 passes 32767 when the territory
    // is already 2, and a source count of -32766 - 5 falls below -32768 when C1 is already taken.
    const std::string lines12 = "Utok z B1 (Brouk) na C1 (Cvrcek) s 5 jednotkami.\r\nUtok se zdaril prezilo 3 jednotek";
    struct Row {
        const char* name;
        std::function<void(Combat&)> setup;
        ReplayEvent event;
        std::string description;
        std::string text;
        Cell source, target;
        Player attacker;
    };
    const std::vector<Row> rows = {
        {"source outside the map", [](Combat&) {}, AttackEvent("A9", "C1", 5, true, 3), "Subscript out of range",
         "before", {"N", "Brouk", "Beruška", 8, false}, {"N", "Cvrcek", "Šváb", 2, false},
         {"Brouk", "les", "B1", 15, 500, 12, 1, true}},
        {"target outside the map", [](Combat&) {}, AttackEvent("B1", "C9", 5, true, 3), "Subscript out of range",
         "Utok z B1 (Brouk) na C9", {"N", "Brouk", "Beruška", 8, false}, {"N", "Cvrcek", "Šváb", 2, false},
         {"Brouk", "les", "B1", 15, 500, 12, 1, true}},
        {"target name unreadable", [](Combat&) {}, AttackEvent("B1", "Cx", 5, true, 3), "Type mismatch",
         "Utok z B1 (Brouk) na Cx", {"N", "Brouk", "Beruška", 8, false}, {"N", "Cvrcek", "Šváb", 2, false},
         {"Brouk", "les", "B1", 15, 500, 12, 1, true}},
        // The defender has no territory to lose: the attacker has already grown.
        {"defender without territory", [](Combat& c) { c.cvrcek().Territory = 0; },
         AttackEvent("B1", "C1", 5, true, 3), "Overflow", lines12, {"N", "Brouk", "Beruška", 8, false},
         {"N", "Cvrcek", "Šváb", 2, false}, {"Brouk", "les", "B1", 15, 500, 24, 2, true}},
        {"attacker territory full", [](Combat& c) { c.brouk().Territory = 255; },
         AttackEvent("B1", "C1", 5, true, 3), "Overflow", lines12, {"N", "Brouk", "Beruška", 8, false},
         {"N", "Cvrcek", "Šváb", 2, false}, {"Brouk", "les", "B1", 15, 500, 12, 255, true}},
        {"attacker income full", [](Combat& c) { c.brouk().NectarIncome = 32760; },
         AttackEvent("B1", "C1", 5, true, 3), "Overflow", lines12, {"N", "Brouk", "Beruška", 8, false},
         {"N", "Cvrcek", "Šváb", 2, false}, {"Brouk", "les", "B1", 15, 500, 32760, 2, true}},
        // The target is taken before the source's count overflows.
        {"source count after a success", [](Combat& c) { c.At("B1").ArmyCount = -32766; },
         AttackEvent("B1", "C1", 5, true, 3), "Overflow", lines12, {"N", "Brouk", "Beruška", -32766, false},
         {"N", "Brouk", "Beruška", 3, false}, {"Brouk", "les", "B1", 15, 500, 24, 2, true}},
        {"source count after a failure", [](Combat& c) { c.At("B1").ArmyCount = -32766; },
         AttackEvent("B1", "C1", 5, false, 3), "Overflow",
         "Utok z B1 (Brouk) na C1 (Cvrcek) s 5 jednotkami.\r\nUtok se nezdaril prezilo 3 jednotek",
         {"N", "Brouk", "Beruška", -32766, false}, {"N", "Cvrcek", "Šváb", 2, false},
         {"Brouk", "les", "B1", 15, 500, 12, 1, true}},
        // Rock is charged without the forgery test, so the moves can overflow.
        {"moves on rock", [](Combat& c) { c.brouk().Moves = -32766; c.At("C1").Terrain = "S"; },
         AttackEvent("B1", "C1", 5, true, 3), "Overflow", lines12, {"N", "Brouk", "Beruška", 3, false},
         {"S", "Brouk", "Beruška", 3, false}, {"Brouk", "les", "B1", -32766, 500, 17, 2, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        Place("B1", "Brouk", "Beruška", 8);
        Place("C1", "Cvrcek", "Šváb", 2);
        cvrcek().Territory = 2;
        // The row's change must follow the common setup, which would otherwise overwrite the
        // counts and the territory it sets.
        r.setup(*this);
        messages.texts.clear();
        // A marker that shows whether the attack reached its text at all: with an unusable source
        // it is still there, while a bad target leaves the text cut off after the target's name.
        world.ActionText = "before";
        Apply(r.event);
        EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + r.description});
        EXPECT_EQ(world.ActionText, r.text);
        EXPECT_EQ(At("B1"), r.source);
        EXPECT_EQ(At("C1"), r.target);
        EXPECT_EQ(brouk(), r.attacker);
        world = saved;
    }
}

TEST_F(Combat, AttackFromAFreeFieldActsForThePlaceholder)
{
    Place("D2", "", "Komár", 4);
    Apply(AttackEvent("D2", "C1", 2, true, 2));
    EXPECT_EQ(world.ActionText,
              "Utok z D2 () na C1 (volne uzemi) s 2 jednotkami.\r\nUtok se zdaril prezilo 2 jednotek\r\n"
              "Akce stala 7 tah(u).");
    // The placeholder has no moves: the forgery warning.
    EXPECT_EQ(messages.texts, std::vector<std::string>{kForgery});
    // The field stays without an owner, because the attacker's name is empty, yet the placeholder
    // is credited with its territory and income.
    EXPECT_EQ(At("C1"), (Cell{"N", "", "Komár", 2, false}));
    EXPECT_EQ(world.Players[0].Territory, 1);
    EXPECT_EQ(world.Players[0].NectarIncome, 12);
}

TEST_F(Combat, MoveShiftsUnitsAndNeverChangesAnOwner)
{
    struct Row {
        const char* name;
        Cell target;  // before the move
        int16_t count;
        Cell sourceAfter, targetAfter;
    };
    // The target adds the units to its own, whoever owns them, and takes over the moved army type:
    // 2 + 3 = 5 on Cvrcek's field. The source loses its type at exactly zero, not at -2. A
    // negative count runs the move backwards: 8 + 2 = 10 and 0 - 2 = -2.
    const std::vector<Row> rows = {
        {"onto a free field", {"N", "", "", 0, false}, 3, {"N", "Brouk", "Beruška", 5, false},
         {"N", "", "Beruška", 3, false}},
        {"onto a foreign field", {"B", "Cvrcek", "Šváb", 2, false}, 3, {"N", "Brouk", "Beruška", 5, false},
         {"B", "Cvrcek", "Beruška", 5, false}},
        {"all units", {"N", "Brouk", "Komár", 1, false}, 8, {"N", "Brouk", "", 0, false},
         {"N", "Brouk", "Beruška", 9, false}},
        {"more than held", {"N", "", "", 0, false}, 10, {"N", "Brouk", "Beruška", -2, false},
         {"N", "", "Beruška", 10, false}},
        {"a negative count", {"N", "", "", 0, false}, -2, {"N", "Brouk", "Beruška", 10, false},
         {"N", "", "Beruška", -2, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        Place("B1", "Brouk", "Beruška", 8);
        At("C1") = r.target;
        Apply(Event("move", "B1", "C1", r.count));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText,
                  "Pohyb " + std::to_string(r.count) + " jednotek z B1 na C1\r\nAkce stala 2 tah(u).");
        EXPECT_EQ(At("B1"), r.sourceAfter);
        EXPECT_EQ(At("C1"), r.targetAfter);
        EXPECT_EQ(brouk().Moves, 13);
        EXPECT_EQ(brouk().Territory, 1);
        world = saved;
    }
}

TEST_F(Combat, MoveFailuresKeepTheStepsBefore)
{
    struct Row {
        const char* name;
        std::function<void(Combat&)> setup;
        std::string to;
        std::string description;
        int16_t sourceCount, targetCount;
        int16_t moves;
        std::string text;
    };
    const std::string text1 = "Pohyb 3 jednotek z B1 na C1";
    // A move takes the units from the source first, then adds them to the target, then charges.
    // Hence B1 already shows 5 when the target overflows (32766 + 3) or lies outside the map, and
    // both fields have changed when the moves overflow (-32767 - 2). An attack, in contrast,
    // leaves its source untouched when the target is outside the map.
    const std::vector<Row> rows = {
        {"target full", [](Combat& c) { c.At("C1").ArmyCount = 32766; }, "C1", "Overflow", 5, 32766, 15, text1},
        {"source empty", [](Combat& c) { c.At("B1").ArmyCount = -32767; }, "C1", "Overflow", -32767, 0, 15,
         text1},
        {"moves", [](Combat& c) { c.brouk().Moves = -32767; }, "C1", "Overflow", 5, 3, -32767, text1},
        {"target outside the map", [](Combat&) {}, "A9", "Subscript out of range", 5, 0, 15,
         "Pohyb 3 jednotek z B1 na A9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        Place("B1", "Brouk", "Beruška", 8);
        r.setup(*this);
        messages.texts.clear();
        Apply(Event("move", "B1", r.to, 3));
        EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + r.description});
        EXPECT_EQ(world.ActionText, r.text);
        EXPECT_EQ(At("B1").ArmyCount, r.sourceCount);
        EXPECT_EQ(At("C1").ArmyCount, r.targetCount);
        EXPECT_EQ(brouk().Moves, r.moves);
        world = saved;
    }
}

TEST_F(Combat, MoveFromAFreeFieldChargesThePlaceholder)
{
    Place("D2", "", "Komár", 4);
    Apply(Event("move", "D2", "D3", 4));
    EXPECT_TRUE(messages.texts.empty());
    // A move has no forgery test: the placeholder goes from 0 to -2 without a message, where an
    // attack would have warned and left the moves alone.
    EXPECT_EQ(world.Players[0].Moves, -2);
    EXPECT_EQ(At("D3"), (Cell{"N", "", "Komár", 4, false}));
    EXPECT_EQ(At("D2"), (Cell{"N", "", "", 0, false}));
}

}  // namespace
}  // namespace quillmoor
