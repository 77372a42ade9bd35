// Buying and selling units, sending nectar and converting terrain: the prices from the
// army and terrain tables in wide integers, the texts, who pays, and which steps stay
// applied when a later one fails (the sale passes over its own failures silently).
// own
#include "engine_test_support.h"

// third party
#include <gtest/gtest.h>

// std
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillmoor {
namespace {

using test::Event;
using test::kFailure;

// Event has no argument for an army type here, so the type is set afterwards. The empty text fills
// the second argument, which a purchase does not use in these tests.
ReplayEvent BuyEvent(std::string cell, std::string type, int16_t count)
{
    ReplayEvent e = Event("buy", std::move(cell), "", count);
    e.SetArmyType(std::move(type));
    return e;
}

// The two-player game, with a text left by an event before.
class Economy : public test::TwoPlayerGame {
public:
    // The marker lets a test tell an event that failed before writing its text, which leaves
    // "before" standing, from one that failed later.
    Economy() { world.ActionText = "before"; }
};

// Each row buys onto a prepared B1 and checks the whole cell. The count is added to whatever
// stands there while the type is replaced, so 4 Komár bought onto 6 Šváb give 10 Komár at 2 ml
// each.
TEST_F(Economy, BuyPaysTheWidePriceAndOneMove)
{
    struct Row {
        std::string type;
        int16_t count;
        Cell before;
        int64_t price;
        Cell after;
    };
    // The price is the unit price times the count, sign included: -2 Chrobák at 10 ml cost -20,
    // which raises the nectar to 520 and takes the field from 1 unit to -1. The purchase still
    // costs a move.
    const std::vector<Row> rows = {
        {"Beruška", 10, {"N", "Brouk", "", 0, false}, 80, {"N", "Brouk", "Beruška", 10, false}},
        // A type missing from the table is free and still arrives under its name.
        {"Beruska", 5, {"N", "Brouk", "", 0, false}, 0, {"N", "Brouk", "Beruska", 5, false}},
        {"Komár", 4, {"N", "Brouk", "Šváb", 6, false}, 8, {"N", "Brouk", "Komár", 10, false}},
        {"Šváb", 3, {"B", "Brouk", "Šváb", 1, false}, 51, {"B", "Brouk", "Šváb", 4, false}},
        {"Chrobák", -2, {"N", "Brouk", "Vosička", 1, false}, -20, {"N", "Brouk", "Chrobák", -1, false}},
        // The price leaves 16 bits; only the nectar holds it.
        {"Hovado", 32767, {"N", "Brouk", "", 0, false}, 327670, {"N", "Brouk", "Hovado", 32767, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type + " " + std::to_string(r.count));
        // The rows share one fixture, so the world is copied here and put back at the end of the
        // loop. Without that, nectar and moves would add up from row to row and the fixed 500 and
        // 14 would fail.
        World saved = world;
        At("B1") = r.before;
        Apply(BuyEvent("B1", r.type, r.count));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Nakup " + std::to_string(r.count) + " jednotek typu " + r.type +
                                        " na B1. Cena " + std::to_string(r.price) +
                                        "ml nektaru.\r\nAkce stala 1 tah.");
        EXPECT_EQ(At("B1"), r.after);
        // There is no check that the buyer can afford the units: 32767 Hovado at 10 ml leave 500 -
        // 327670 = -327170.
        EXPECT_EQ(brouk().Nectar, 500 - r.price);
        EXPECT_EQ(brouk().Moves, 14);
        EXPECT_EQ(brouk().Territory, 1);
        world = saved;
    }
}

TEST_F(Economy, BuyOnAFreeFieldChargesThePlaceholder)
{
    Apply(BuyEvent("D2", "Vosička", 2));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(At("D2"), (Cell{"N", "", "Vosička", 2, false}));
    // Two Vosička at 12 ml each. The field has no owner, so the payment and the move fall on the
    // placeholder, which goes below zero, and the field stays without an owner.
    EXPECT_EQ(placeholder().Nectar, -24);
    EXPECT_EQ(placeholder().Moves, -1);
    EXPECT_EQ(brouk().Nectar, 500);
}

// The rows fix the order of the steps: find the field, pay the nectar, write the text, add the
// units, set the type, charge the move. The first step that fails ends the event with one message,
// and nothing done before it is taken back.
TEST_F(Economy, BuyFailuresKeepTheStepsBefore)
{
    // The sentence about the move is missing because it is added only once the move has been
    // charged, and none of these rows gets that far.
    const std::string text = "Nakup 10 jednotek typu Beruška na B1. Cena 80ml nektaru.";
    struct Row {
        const char* name;
        std::function<void(Economy&)> setup;
        std::string cell;
        std::string description;
        std::string text;
        int32_t nectar;
        Cell field;
        int16_t moves;
    };
    // Each limit is missed narrowly. INT32_MIN + 79 - 80 is one below the 32-bit range, and 32760
    // + 10 = 32770 is above 32767. In the "units" row 80 ml are already gone, 500 to 420, and the
    // type is still Šváb, so the count is written before the type.
    const std::vector<Row> rows = {
        {"field outside the map", [](Economy&) {}, "A9", "Subscript out of range", "before", 500,
         {"N", "Brouk", "Šváb", 2, false}, 15},
        {"nectar", [](Economy& e) { e.brouk().Nectar = INT32_MIN + 79; }, "B1", "Overflow", "before",
         INT32_MIN + 79, {"N", "Brouk", "Šváb", 2, false}, 15},
        {"units", [](Economy& e) { e.At("B1").ArmyCount = 32760; }, "B1", "Overflow", text, 420,
         {"N", "Brouk", "Šváb", 32760, false}, 15},
        {"moves", [](Economy& e) { e.brouk().Moves = -32768; }, "B1", "Overflow", text, 420,
         {"N", "Brouk", "Beruška", 12, false}, -32768},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        At("B1").ArmyType = "Šváb";
        At("B1").ArmyCount = 2;
        // The setup runs after the default 2 Šváb are placed, so a row can override the count, as
        // "units" does.
        r.setup(*this);
        Apply(BuyEvent(r.cell, "Beruška", 10));
        EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + r.description});
        EXPECT_EQ(world.ActionText, r.text);
        EXPECT_EQ(brouk().Nectar, r.nectar);
        EXPECT_EQ(At("B1"), r.field);
        EXPECT_EQ(brouk().Moves, r.moves);
        world = saved;
        messages.texts.clear();
    }
}

TEST_F(Economy, RetreatSellsForHalfThePrice)
{
    struct Row {
        std::string type;
        int16_t held, sold;
        int64_t proceeds;
    };
    // The whole price is halved, not the unit price, and the fraction is dropped towards zero: one
    // Šváb at 17 ml brings 8, and -3 bring -51 / 2 = -25, where halving per unit would give -24.
    // Selling more than the field holds is allowed: 7 of 5 Beruška pay 28 and leave -2.
    const std::vector<Row> rows = {
        {"Komár", 5, 5, 5},  {"Šváb", 1, 1, 8},     {"Beruška", 3, 3, 12}, {"Beruska", 4, 4, 0},
        {"", 4, 4, 0},       {"Beruška", 5, 7, 28}, {"Šváb", 2, -3, -25},  {"Hovado", 32767, 32767, 163835},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type + " " + std::to_string(r.sold));
        World saved = world;
        At("B1") = Cell{"N", "Brouk", r.type, r.held, false};
        Apply(Event("retreat", "B1", "", r.sold));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Prodej " + std::to_string(r.sold) + " jednotek z B1. Ziskals za ne " +
                                        std::to_string(r.proceeds) + "ml nektaru.");
        EXPECT_EQ(brouk().Nectar, 500 + r.proceeds);
        // The type stays even with no units left; no moves are charged.
        EXPECT_EQ(At("B1"), (Cell{"N", "Brouk", r.type, static_cast<int16_t>(r.held - r.sold), false}));
        EXPECT_EQ(brouk().Moves, 15);
        world = saved;
    }
}

// Payment and removal of the units fail independently, so one overflow does not stop the other
// step, and the text reports the proceeds even when they were not credited.
TEST_F(Economy, RetreatPassesOverItsLaterFailuresSilently)
{
    struct Row {
        const char* name;
        int32_t nectar;
        int16_t held;
        int32_t nectarAfter;
        int16_t heldAfter;
    };
    // One Šváb sells for 8 ml. INT32_MAX - 7 + 8 is one too many, so the nectar stays but the
    // units still go from 3 to 2. In the second row -32768 - 1 does not fit 16 bits, yet the 8 ml
    // are paid.
    const std::vector<Row> rows = {
        {"nectar overflows", INT32_MAX - 7, 3, INT32_MAX - 7, 2},
        {"units overflow", 0, -32768, 8, -32768},
        {"both overflow", INT32_MAX, -32768, INT32_MAX, -32768},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        brouk().Nectar = r.nectar;
        At("B1") = Cell{"N", "Brouk", "Šváb", r.held, false};
        Apply(Event("retreat", "B1", "", 1));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Prodej 1 jednotek z B1. Ziskals za ne 8ml nektaru.");
        EXPECT_EQ(brouk().Nectar, r.nectarAfter);
        EXPECT_EQ(At("B1").ArmyCount, r.heldAfter);
        world = saved;
    }
}

// Looking up the field is the one step of a sale whose failure is reported here, and it comes
// before the text is written.
TEST_F(Economy, RetreatOutsideTheMapIsAGeneralFailure)
{
    Apply(Event("retreat", "A9", "", 1));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Subscript out of range"});
    EXPECT_EQ(world.ActionText, "before");
}

TEST_F(Economy, TradeSendsNectarBetweenNamedPlayers)
{
    struct Row {
        std::string from, to;
        int16_t amount;
        int32_t brouk, cvrcek, placeholder;
    };
    // Names must match exactly: "brouk" and "Brouk " are nobody. With both ends unknown the
    // placeholder pays and receives the same 10 and ends at 0. A negative amount runs backwards,
    // so -20 takes 20 from Cvrcek.
    const std::vector<Row> rows = {
        {"Brouk", "Cvrcek", 100, 400, 600, 0},
        // A name that is no player's sends or receives through the placeholder.
        {"Brouk", "Nikdo", 100, 400, 500, 100},
        {"Nikdo", "Cvrcek", 30, 500, 530, -30},
        {"brouk", "Cvrcek", 10, 500, 510, -10},
        {"Brouk ", "", 10, 500, 500, 0},
        {"Brouk", "Brouk", 50, 500, 500, 0},
        {"Brouk", "Cvrcek", -20, 520, 480, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from + " -> " + r.to);
        World saved = world;
        Apply(Event("trade", r.from, r.to, r.amount));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Poslani surovin:" + r.from + " -> " + r.to);
        EXPECT_EQ(brouk().Nectar, r.brouk);
        EXPECT_EQ(cvrcek().Nectar, r.cvrcek);
        EXPECT_EQ(placeholder().Nectar, r.placeholder);
        EXPECT_EQ(brouk().Moves, 15);
        world = saved;
    }
}

// The text comes first, then the sender's payment, then the receiver's credit. A receiver already
// at the maximum therefore costs the sender 1 ml that nobody gets.
TEST_F(Economy, TradeFailuresKeepTheSendersPayment)
{
    cvrcek().Nectar = INT32_MAX;
    Apply(Event("trade", "Brouk", "Cvrcek", 1));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Overflow"});
    EXPECT_EQ(world.ActionText, "Poslani surovin:Brouk -> Cvrcek");
    EXPECT_EQ(brouk().Nectar, 499);
    EXPECT_EQ(cvrcek().Nectar, INT32_MAX);

    messages.texts.clear();
    // Now the sender's own subtraction overflows, so the credit is never reached and the receiver
    // stays at 0.
    brouk().Nectar = INT32_MIN;
    cvrcek().Nectar = 0;
    Apply(Event("trade", "Brouk", "Cvrcek", 1));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Overflow"});
    EXPECT_EQ(brouk().Nectar, INT32_MIN);
    EXPECT_EQ(cvrcek().Nectar, 0);
}

TEST_F(Economy, ConvertGroundRepricesTheIncomeAndChargesTheOwner)
{
    struct Row {
        std::string from, to;
        int16_t income;  // the owner starts at 12
        int32_t cost;
    };
    // The rows imply incomes of 12 for N, 7 for B, 5 for S and 0 for other texts. The old
    // terrain's income is taken off and the new one's added: B to N gives 12 - 7 + 12 = 17. The
    // cost is three times the new income, here 36, and converting N to N charges it in full
    // although nothing changes.
    const std::vector<Row> rows = {
        {"N", "S", 5, 15}, {"N", "X", 0, 0}, {"B", "N", 17, 36}, {"S", "B", 14, 21},
        {"N", "N", 12, 36}, {"N", "n", 0, 0}, {"N", "qq", 0, 0}, {"X", "", 12, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from + " -> " + r.to);
        World saved = world;
        At("B1").Terrain = r.from;
        At("B1").ArmyType = "Komár";
        At("B1").ArmyCount = 3;
        Apply(Event("convert_gnd", "B1", r.to));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(world.ActionText, "Pretvoreni zeme na B1 na " + r.to + "\r\nAkce stala 1 tah a " +
                                        std::to_string(r.cost) + "ml nektaru.");
        // The new terrain is stored as given, whatever text it is.
        EXPECT_EQ(At("B1"), (Cell{r.to, "Brouk", "Komár", 3, false}));
        EXPECT_EQ(brouk(), (Player{"Brouk", "les", "B1", 14, 500 - r.cost, r.income, 1, true}));
        world = saved;
    }
}

TEST_F(Economy, ConvertGroundOfAFreeFieldChargesThePlaceholder)
{
    Apply(Event("convert_gnd", "D2", "B"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(At("D2").Terrain, "B");
    // N gives way to B, so 0 - 12 + 7 = -5, and the cost is 3 * 7 = 21.
    EXPECT_EQ(placeholder().NectarIncome, -5);
    EXPECT_EQ(placeholder().Moves, -1);
    EXPECT_EQ(placeholder().Nectar, -21);
}

// The steps run in the order text, field lookup, income, move, nectar, terrain. The terrain is
// written last, so every failing row keeps its old one, even where the income has already been
// changed.
TEST_F(Economy, ConvertGroundFailuresKeepTheStepsBefore)
{
    struct Row {
        const char* name;
        std::function<void(Economy&)> setup;
        std::string cell;
        std::string description;
        Player owner;
        std::string terrain;
    };
    // The income is checked after each half of the change: -32760 - 12 overflows although adding 7
    // would bring it back into range. In the last two rows the income is already 12 - 12 + 7 = 7
    // when the move or the nectar fails, and the "nectar" row has also paid its move.
    const std::vector<Row> rows = {
        {"field outside the map", [](Economy&) {}, "A9", "Subscript out of range",
         {"Brouk", "les", "B1", 15, 500, 12, 1, true}, "N"},
        {"income falls", [](Economy& e) { e.brouk().NectarIncome = -32760; }, "B1", "Overflow",
         {"Brouk", "les", "B1", 15, 500, -32760, 1, true}, "N"},
        {"income grows", [](Economy& e) { e.At("B1").Terrain = "X"; e.brouk().NectarIncome = 32761; }, "B1",
         "Overflow", {"Brouk", "les", "B1", 15, 500, 32761, 1, true}, "X"},
        {"moves", [](Economy& e) { e.brouk().Moves = -32768; }, "B1", "Overflow",
         {"Brouk", "les", "B1", -32768, 500, 7, 1, true}, "N"},
        {"nectar", [](Economy& e) { e.brouk().Nectar = INT32_MIN + 20; }, "B1", "Overflow",
         {"Brouk", "les", "B1", 14, INT32_MIN + 20, 7, 1, true}, "N"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World saved = world;
        r.setup(*this);
        Apply(Event("convert_gnd", r.cell, "B"));
        EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + r.description});
        // The text of the first step is always there; the cost line never is.
        EXPECT_EQ(world.ActionText, "Pretvoreni zeme na " + r.cell + " na B");
        EXPECT_EQ(brouk(), r.owner);
        EXPECT_EQ(At("B1").Terrain, r.terrain);
        world = saved;
        messages.texts.clear();
    }
}

}  // namespace
}  // namespace quillmoor
