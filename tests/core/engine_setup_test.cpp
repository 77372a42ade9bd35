// The set-up events: laying out the map, founding command posts, the start budget, the
// hourly grants, the end of the protection period and the winner of the game. Each case
// checks the text, the fields and players changed, and where a failure stops the event.
// own
#include "engine_test_support.h"
#include "model/replay_loader.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>
#include <vector>

namespace quillmoor {
namespace {

using test::Event;
using test::Hq;
using test::kFailure;

// Works on a 4 x 3 map, so real fields run from 1 to 12 row by row: A0 is 1, D0 is 4, A1 is 5, B1
// is 1 * 4 + 2 = 6 and D2 is 12. Index 0 of both the cells and the players is a placeholder, which
// many cases check separately.
class SetupEvents : public test::EngineTest {
public:
    SetupEvents() : EngineTest(4, 3) {}
};

TEST_F(SetupEvents, CreateWorldDescribesTheHeaderValues)
{
    struct Row {
        std::string name;
        int cols, rows, speed, limit;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"Mlyn", 4, 3, 2, 6, "Svet Mlyn vytvoren\r\nRozmery: 4x3\r\nRychlost: 2\r\nPocet hracu (limit): 6"},
        {"", 0, 0, 0, 0, "Svet  vytvoren\r\nRozmery: 0x0\r\nRychlost: 0\r\nPocet hracu (limit): 0"},
        {"Velký les", 15, 17, 255, 255,
         "Svet Velký les vytvoren\r\nRozmery: 15x17\r\nRychlost: 255\r\nPocet hracu (limit): 255"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The fixture's map has a fixed size, so each row builds its own world. The event is the
        // only one in that list, hence index 1.
        World w = test::MakeWorld(r.cols, r.rows);
        w.WorldName = r.name;
        w.Speed = static_cast<uint8_t>(r.speed);
        w.PlayerLimit = static_cast<uint8_t>(r.limit);
        w.Events.Append(Event("create_world"));
        ApplyEvent(w, 1, messages.sink());
        EXPECT_EQ(w.ActionText, r.text);
    }
    // The rows share the fixture's sink, so one check after the loop covers them together.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SetupEvents, CreateWorldResetsTheFieldsOfItsTerrainStringAndEmptiesThePlayers)
{
    // Starts at 0 so that the placeholder is dirtied too. Otherwise the check that the event
    // leaves it alone would prove nothing.
    for (int64_t k = 0; k <= world.Cells.Last(); ++k)
        world.Cells[k] = Cell{"?", "Old", "Komár", 9, true};
    // Adds a player, so that the emptied list at the end differs from the list before the event.
    Apply(Hq("Brouk", "les", "A0"));

    Apply(Event("create_world", "NBSXNNNNBBSS"));

    EXPECT_TRUE(messages.texts.empty());
    const std::string terrain = "NBSXNNNNBBSS";
    // Fields count from 1 and characters from 0, so field k takes character k - 1; field 4, for
    // example, gets the X.
    for (int64_t k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        // Known belongs to the view and stays.
        EXPECT_EQ(world.Cells[k], (Cell{terrain.substr(k - 1, 1), "", "", 0, true}));
    }
    EXPECT_EQ(world.Cells[0], (Cell{"?", "Old", "Komár", 9, true}));
    EXPECT_EQ(world.Players.Last(), 0);
    EXPECT_EQ(world.Players[0], Player{});
}

// The terrain string sets how many fields are reset, not the map size. With two characters, fields
// 1 and 2 are rewritten and field 3 keeps its terrain, owner and army.
TEST_F(SetupEvents, CreateWorldLeavesFieldsBeyondAShortTerrainString)
{
    for (int64_t k = 1; k <= world.Cells.Last(); ++k)
        world.Cells[k] = Cell{"B", "Old", "Komár", 9, false};

    Apply(Event("create_world", "SS"));
    EXPECT_EQ(world.Cells[2], (Cell{"S", "", "", 0, false}));
    EXPECT_EQ(world.Cells[3], (Cell{"B", "Old", "Komár", 9, false}));

    // No characters means no field is touched: field 1 still holds the S of the event before, and
    // no failure is raised for the missing terrain.
    Apply(Event("create_world", ""));
    EXPECT_EQ(world.Cells[1], (Cell{"S", "", "", 0, false}));
    EXPECT_EQ(world.Players.Last(), 0);
}

// Pins the order of the steps: text, then fields, then players. The first twelve characters are
// written before the thirteenth finds no field, and the failure comes before the player list is
// emptied. Nothing is rolled back.
TEST_F(SetupEvents, CreateWorldTooLongForTheMapFailsAfterTheMapAndKeepsThePlayers)
{
    Apply(Hq("Brouk", "les", "A0"));
    // An owner on the last field shows that the loop really reached it before failing, because the
    // reset clears this name.
    world.Cells[12].Owner = "Brouk";

    Apply(Event("create_world", "SSSSSSSSSSSSB"));  // 13 characters, 12 fields

    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Subscript out of range"});
    EXPECT_EQ(world.ActionText, "Svet  vytvoren\r\nRozmery: 4x3\r\nRychlost: 0\r\nPocet hracu (limit): 0");
    EXPECT_EQ(world.Cells[12], (Cell{"S", "", "", 0, false}));
    EXPECT_EQ(world.Players.Last(), 1);
}

TEST_F(SetupEvents, CreateWorldTakesOneFieldPerCharacterNotPerByte)
{
    // In UTF-8 the second letter takes two bytes. Counting bytes would split it over fields 2 and
    // 3 and push the S to field 4, which here must keep the N it had from the start.
    Apply(Event("create_world", "NČS"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.Cells[1].Terrain, "N");
    EXPECT_EQ(world.Cells[2].Terrain, "Č");
    EXPECT_EQ(world.Cells[3].Terrain, "S");
    EXPECT_EQ(world.Cells[4].Terrain, "N");
}

TEST_F(SetupEvents, CreateHqAppendsThePlayerAndTakesTheField)
{
    // B1 gets marsh and a foreign army beforehand, so that the check below can tell a changed
    // owner from a field reset as a whole.
    world.Cells[6] = Cell{"B", "", "Šváb", 4, false};
    Apply(Hq("Brouk", "les", "B1"));
    Apply(Hq("Cvrček", "louka", "D2"));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText, "vytvoreni veleni hrace Cvrček(louka)");
    ASSERT_EQ(world.Players.Last(), 2);
    // The four zeros are moves, nectar, income and territory. Founding a post grants none of them;
    // that is left to the start event.
    EXPECT_EQ(world.Players[1], (Player{"Brouk", "les", "B1", 0, 0, 0, 0, true}));
    EXPECT_EQ(world.Players[2], (Player{"Cvrček", "louka", "D2", 0, 0, 0, 0, true}));
    EXPECT_EQ(world.Players[0], Player{});
    // The command post's army and terrain stay as they were.
    EXPECT_EQ(world.Cells[6], (Cell{"B", "Brouk", "Šváb", 4, false}));
    EXPECT_EQ(world.Cells[12].Owner, "Cvrček");
}

// A7 would be field 7 * 4 + 1 = 29 of 12. The text and the new player are already in place when
// the field lookup fails, and both stay, so a player can exist whose post is on no field.
TEST_F(SetupEvents, CreateHqWithAPostOutsideTheMapFailsAfterItsText)
{
    Apply(Hq("Brouk", "les", "A7"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Subscript out of range"});
    EXPECT_EQ(world.ActionText, "vytvoreni veleni hrace Brouk(les)");
    ASSERT_EQ(world.Players.Last(), 1);
    EXPECT_EQ(world.Players[1].HQ, "A7");
}

// An empty address is not an error: it resolves to index 0, so the placeholder gets the owner and
// no real field does.
TEST_F(SetupEvents, CreateHqWithoutAPostLandsOnFieldZero)
{
    Apply(Hq("Brouk", "les", ""));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.Cells[0].Owner, "Brouk");
    for (int64_t k = 1; k <= world.Cells.Last(); ++k)
        EXPECT_EQ(world.Cells[k].Owner, "");
}

TEST_F(SetupEvents, CreateHqNeverGrowsThePlayersPastTheSixteenBitRange)
{
    // Leaves room for exactly one more player: the next append takes index 32767, the largest a
    // signed 16-bit number holds.
    world.Players.ResetBlank(32766);
    world.ActionText = "before";
    Apply(Hq("Brouk", "les", "A0"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.Players.Last(), 32767);

    world.ActionText = "before";
    world.Cells[2].Owner = "";
    // Index 32768 does not fit. Unlike a bad post, this failure comes before the text is written,
    // so text, list and field B0 all stay as they were.
    Apply(Hq("Cvrcek", "louka", "B0"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Overflow"});
    EXPECT_EQ(world.Players.Last(), 32767);
    EXPECT_EQ(world.ActionText, "before");
    EXPECT_EQ(world.Cells[2].Owner, "");
}

TEST_F(SetupEvents, StartGivesTheBudgetAndTheIncomeOfThePost)
{
    world.Cells[1].Terrain = "N";
    world.Cells[2].Terrain = "B";
    world.Cells[3].Terrain = "S";
    world.Cells[4].Terrain = "X";
    world.Cells[5].Terrain = "n";
    // Each post with the income expected from its terrain. The lowercase n on A1 earns 0 where N
    // earns 12, so the terrain code is compared with regard to case.
    const std::vector<std::pair<std::string, int16_t>> posts = {
        {"A0", 12}, {"B0", 7}, {"C0", 5}, {"D0", 0}, {"A1", 0}};
    for (size_t i = 0; i < posts.size(); ++i)
        Apply(Hq("P" + std::to_string(i), "les", posts[i].first));
    world.Players[2].Active = false;  // a captured player starts like the others
    // A value other than zero shows that the start sets the moves rather than adding to them: the
    // result is 15, not 11.
    world.Players[2].Moves = -4;

    Apply(Event("start"));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText, "Zacatek sveta");
    for (size_t i = 0; i < posts.size(); ++i) {
        SCOPED_TRACE(posts[i].first);
        // Players are numbered from 1 behind the placeholder, so post i belongs to player i + 1.
        const Player& p = world.Players[static_cast<int64_t>(i) + 1];
        EXPECT_EQ(p.Nectar, 500);
        EXPECT_EQ(p.Moves, 15);
        EXPECT_EQ(p.Territory, 1);
        EXPECT_EQ(p.NectarIncome, posts[i].second);
    }
    EXPECT_EQ(world.Players[0], Player{});
}

TEST_F(SetupEvents, StartStopsAtAPostOutsideTheMap)
{
    Apply(Hq("Brouk", "les", "A0"));
    Apply(Hq("Cvrcek", "louka", "A9"));  // fails at its field, the player stays
    Apply(Hq("Mravenec", "les", "B0"));
    // Drops the message left by the second create_hq, so that the list below holds only what the
    // start event reports.
    messages.texts.clear();

    Apply(Event("start"));

    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Subscript out of range"});
    EXPECT_EQ(world.ActionText, "Zacatek sveta");
    EXPECT_EQ(world.Players[1], (Player{"Brouk", "les", "A0", 15, 500, 12, 1, true}));
    // The failing player is left half done: moves, nectar and territory are set before the post's
    // field is looked up, so only the income is still 0. The third player is not reached.
    EXPECT_EQ(world.Players[2], (Player{"Cvrcek", "louka", "A9", 15, 500, 0, 1, true}));
    EXPECT_EQ(world.Players[3], (Player{"Mravenec", "les", "B0", 0, 0, 0, 0, true}));
}

TEST_F(SetupEvents, EndHoldFireOnlyWritesItsText)
{
    Apply(Hq("Brouk", "les", "A0"));
    const World before = world;
    // The event carries two addresses and a count on purpose: they must have no effect on fields
    // or players.
    Apply(Event("end_hld_fire", "A0", "B0", 5));
    EXPECT_EQ(world.ActionText, "Zruseni ochranne lhuty neutoceni");
    EXPECT_EQ(world.Cells, before.Cells);
    EXPECT_EQ(world.Players, before.Players);
}

TEST_F(SetupEvents, AddRoundsGrantsMovesAndNectarToEveryPlayer)
{
    world.Speed = 2;
    Apply(Hq("Brouk", "les", "A0"));
    Apply(Hq("Cvrcek", "louka", "B0"));
    const auto set = [](Player& p, int16_t moves, int32_t nectar, int16_t income, bool active) {
        p.Moves = moves;
        p.Nectar = nectar;
        p.NectarIncome = income;
        p.Territory = 1;
        p.Active = active;
    };
    set(world.Players[1], 15, 500, 12, true);
    set(world.Players[2], -3, 40, -5, false);  // no longer plays

    // Moves grow by speed times hours, 2 * 3 = 6, but nectar by income times hours alone: 500 + 12
    // * 3 = 536. The inactive player is served as well, and a negative income takes nectar away:
    // 40 - 5 * 3 = 25.
    Apply(Event("add_rounds", "", "", 3));

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText, "Pridani 6 (za 3 hodin) tahu.");
    EXPECT_EQ(world.Players[1].Moves, 21);
    EXPECT_EQ(world.Players[1].Nectar, 536);
    EXPECT_EQ(world.Players[2].Moves, 3);
    EXPECT_EQ(world.Players[2].Nectar, 25);
    EXPECT_EQ(world.Players[0], Player{});
}

TEST_F(SetupEvents, AddRoundsFailsWhereItsArithmeticOverflows)
{
    struct Row {
        const char* name;
        bool fails;
        int speed;
        int16_t count;
        int16_t moves2;
        int16_t income2;
        const char* text;       // ActionText after the event
        int16_t movesAfter1;    // player 1 starts with 0 moves, 0 nectar, income 1
        int16_t movesAfter2;
        int32_t nectarAfter2;
    };
    // The limit is 32767 for each 16-bit step: 255 * 200 = 51000, 32000 + 1000 = 33000 and 20000 *
    // 2 = 40000 all exceed it. Players are handled one after another, moves before nectar, so each
    // row stops at a different depth.
    const std::vector<Row> rows = {
        // 255 x 200 leaves 16 bits: nothing changes, not even the text.
        {"grant", true, 255, 200, 0, 0, "before", 0, 0, 0},
        // The second player's moves overflow: the first player is done, the second untouched.
        {"moves", true, 100, 10, 32000, 0, "Pridani 1000 (za 10 hodin) tahu.", 1000, 32000, 0},
        // The second player's income times the hours leaves 16 bits after the moves were added.
        {"income", true, 1, 2, 0, 20000, "Pridani 2 (za 2 hodin) tahu.", 2, 2, 0},
        // A negative count takes moves and nectar away.
        {"negative", false, 3, -2, 0, 5, "Pridani -6 (za -2 hodin) tahu.", -6, -6, -10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w = test::MakeWorld(4, 3);
        test::Messages m;
        w.Speed = static_cast<uint8_t>(r.speed);
        // Players are appended directly instead of through create_hq, which keeps add_rounds the
        // first event of the list and lets each row choose moves and income.
        w.Players.Append(Player{"Brouk", "les", "A0", 0, 0, 1, 1, true});
        w.Players.Append(Player{"Cvrcek", "louka", "B0", r.moves2, 0, r.income2, 1, true});
        w.ActionText = "before";
        w.Events.Append(Event("add_rounds", "", "", r.count));
        ApplyEvent(w, 1, m.sink());
        EXPECT_EQ(m.texts, r.fails ? std::vector<std::string>{kFailure + "Overflow"} : std::vector<std::string>{});
        EXPECT_EQ(w.ActionText, r.text);
        EXPECT_EQ(w.Players[1].Moves, r.movesAfter1);
        EXPECT_EQ(w.Players[2].Moves, r.movesAfter2);
        EXPECT_EQ(w.Players[2].Nectar, r.nectarAfter2);
    }
}

TEST_F(SetupEvents, AddRoundsNectarIsThirtyTwoBit)
{
    // Each event adds 300 * 2 = 600. The first ends at 2147483600, only 47 below the 32-bit
    // maximum, so the second overflows and must leave the nectar unchanged.
    world.Players.Append(Player{"Brouk", "les", "A0", 0, 2147483000, 300, 1, true});
    Apply(Event("add_rounds", "", "", 2));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.Players[1].Nectar, 2147483600);
    Apply(Event("add_rounds", "", "", 2));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Overflow"});
    EXPECT_EQ(world.Players[1].Nectar, 2147483600);
}

// "end" names the team holding the field the event before the last one came from.
TEST_F(SetupEvents, EndWritesTheWinnerIntoTheLastEvent)
{
    struct Row {
        const char* name;
        ReplayEvent before;      // the event just before "end"
        std::string fileWinner;  // what the file put into the end event
        std::string team;
    };
    // B0 is held by Cvrcek and A0 by Brouk, which gives their teams. D2 has no owner, and the last
    // two events carry no address, so they lead to the placeholder field; in these cases the team
    // is empty and still replaces the name from the file.
    const std::vector<Row> rows = {
        {"attack from louka", Event("attack", "B0", "C0", 3), "les", "louka"},
        {"attack from les", Event("attack", "A0", "C0", 3), "", "les"},
        {"attack from a free field", Event("attack", "D2", "C0", 3), "les", ""},
        {"synthesised add_rounds", Event("add_rounds", "", "", 1), "x", ""},
        {"start", Event("start"), "x", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World w = test::MakeWorld(4, 3);
        test::Messages m;
        w.Events.Append(Hq("Brouk", "les", "A0"));
        w.Events.Append(Hq("Cvrcek", "louka", "B0"));
        // Becomes event 3, which is never applied. Only its first argument is read, so the attack
        // does not change who holds a field.
        w.Events.Append(r.before);
        ReplayEvent end = Event("end");
        end.SetPlayerName(r.fileWinner);
        w.Events.Append(end);
        ApplyEvent(w, 1, m.sink());
        ApplyEvent(w, 2, m.sink());
        // Rebuilding writes the same winner again.
        for (int pass = 0; pass < 2; ++pass) {
            ApplyEvent(w, 4, m.sink());
            EXPECT_TRUE(m.texts.empty());
            EXPECT_EQ(w.Events[4].PlayerName(), r.team);
            EXPECT_EQ(w.ActionText, "konec sveta - vitezem se stal typ " + r.team);
        }
    }
}

// The winner goes into a record of the loaded list, whose texts are numbers in the table
// of the world's file: every rebuild writes the same winner without adding to that table
// again, and the rest of the list still reads its texts.
TEST(EndOfALoadedGame, RebuildsWriteTheWinnerWithoutGrowingTheFilesTexts)
{
    World world;
    test::Messages m;
    LoadReplayFromBytes(world,
                        ";Mlyn;2;6;5;3\n"
                        "2003-10-03-09-00-00;create_world;NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\n"
                        "2003-10-03-09-05-12;create_hq;Brouk;les;B1\n"
                        "2003-10-03-09-40-30;create_hq;Cvrcek;louka;E3\n"
                        "2003-10-03-09-50-00;move;B1;B2;1\n"
                        "2003-10-03-09-55-00;end;louka\n",
                        m.sink());
    ASSERT_TRUE(m.texts.empty()) << m.texts.front();
    // The file names louka, but the move before the end starts on B1, the post of Brouk from les.
    // The two differ, so the replacement can be seen.
    const int64_t last = world.Events.Last();
    ASSERT_EQ(world.Events[last].Kind(), Command::End);
    ASSERT_EQ(world.Events[last].PlayerName(), "louka");
    uint32_t texts = 0;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ApplyEvents(world, 1, last, m.sink());
        EXPECT_TRUE(m.texts.empty());
        EXPECT_EQ(world.Events[last].PlayerName(), "les");
        EXPECT_EQ(world.ActionText, "konec sveta - vitezem se stal typ les");
        // The size is taken after the first pass, since that pass may still add the winner's text.
        // Later passes must find it there and leave the count as it is.
        if (pass == 0)
            texts = world.FileTexts.Texts().size();
        EXPECT_EQ(world.FileTexts.Texts().size(), texts);
    }
    EXPECT_EQ(world.Events[2].PlayerName(), "Brouk");
    EXPECT_EQ(world.Events[3].Arg2(), "louka");
    EXPECT_EQ(world.Events[last - 1].Arg2(), "B2");
}

// The event before index 1 is the placeholder at index 0. Its empty address leads to field 0,
// which nobody owns, so the text ends without a team and no failure is raised.
TEST_F(SetupEvents, EndAsTheOnlyEventReadsThePlaceholderEvent)
{
    Apply(Event("end"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText, "konec sveta - vitezem se stal typ ");
}

// A trade keeps a player's name where other events keep an address. Reading it as a field fails
// before the text or the winner is written, so the old text and the name in the end event both
// survive.
TEST_F(SetupEvents, EndAfterATradeCannotReadThePlayerNameAsAField)
{
    world.ActionText = "before";
    world.Events.Append(Event("trade", "Brouk", "Cvrcek", 10));
    ReplayEvent end = Event("end");
    end.SetPlayerName("les");
    Apply(end);
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailure + "Type mismatch"});
    EXPECT_EQ(world.ActionText, "before");
    EXPECT_EQ(world.Events[2].PlayerName(), "les");
}

// The winner is worked out from the end of the list, not from the applied event. With four events,
// event 3 starts on A0, held by les, and les goes into event 4. The text uses the name in event 2
// itself, which stays louka; the two agree only when the end event is the last one.
TEST_F(SetupEvents, EndBeforeTheLastEventWritesTheLastAndShowsItsOwn)
{
    world.Events.Append(Hq("Brouk", "les", "A0"));
    ApplyEvent(world, 1, messages.sink());
    ReplayEvent end = Event("end");
    end.SetPlayerName("louka");
    world.Events.Append(end);                         // 2: applied
    world.Events.Append(Event("move", "A0", "B0", 1));  // 3: its Arg1 decides
    world.Events.Append(Event("end"));                 // 4: receives the team

    ApplyEvent(world, 2, messages.sink());

    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(world.ActionText, "konec sveta - vitezem se stal typ louka");
    EXPECT_EQ(world.Events[2].PlayerName(), "louka");
    EXPECT_EQ(world.Events[4].PlayerName(), "les");
}

}  // namespace
}  // namespace quillmoor
