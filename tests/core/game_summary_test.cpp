// The game summary: the two example games worked out by hand, figure by figure, and
// small games that show what a failed, forged or odd event counts as.
// own
#include "model/cell_address.h"
#include "model/code_page.h"
#include "cp1250_text.h"
#include "model/replay_loader.h"
#include "replay_generator.h"
#include "summary/field_tracking.h"
#include "summary/game_summary.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quillmoor {
namespace {

std::string Text(const std::optional<DateTime>& t) { return t ? t->ToIsoText() : "none"; }

// Every figure of a player on its own line, so a failure names the figure that differs.
std::string Describe(const PlayerSummary& p)
{
    std::ostringstream s;
    s << "index " << p.index << "\nName " << p.Name << "\nTeam " << p.Team << "\nHQ " << p.HQ << "\nplaying "
      << p.playing << "\nout ";
    if (p.out)
        s << p.out->event.index << " line " << p.out->event.line << " at " << p.out->event.time.ToIsoText() << " by "
          << p.out->byIndex;
    else
        s << "none";
    s << "\nMoves " << p.Moves << "\nNectar " << p.Nectar << "\nTerritory " << int{p.Territory} << "\nfields "
      << p.fields << "\nunits " << p.units << "\nattacks " << p.attacks << " won " << p.attacksWon << " lost "
      << p.attacksLost << "\nfields taken " << p.fieldsTaken << " lost " << p.fieldsLost << "\nbought "
      << p.unitsBought << " for " << p.nectarBought << "\nsold " << p.unitsSold << " for " << p.nectarSold
      << "\nnectar sent " << p.nectarSent << " received " << p.nectarReceived << "\nconversions " << p.conversions
      << " for " << p.nectarConverted << "\nmoves spent " << p.movesSpent << "\n";
    return s.str();
}

std::string Describe(const GameSummary& g)
{
    std::ostringstream s;
    s << "WorldName " << g.WorldName << "\nmap " << int{g.MapCols} << "x" << int{g.MapRows} << "\nevents " << g.events
      << " of " << g.EventCount << "\nproblems " << g.problems << "\nstart " << Text(g.start) << "\nend "
      << Text(g.end) << "\nduration " << (g.durationSeconds ? std::to_string(*g.durationSeconds) : "none")
      << "\nfinished " << g.finished << "\nwinner " << g.winner.value_or("none") << "\nend inserted "
      << g.endInserted << "\ndecided " << g.decided << "\nend event ";
    if (g.endEvent)
        s << g.endEvent->index << " line " << g.endEvent->line;
    else
        s << "none";
    s << "\nteams";
    for (const TeamSummary& t : g.teams)
        s << " [" << t.Team << " " << t.players << " players " << t.playing << " playing " << t.fields << " fields "
          << t.Nectar << " ml]";
    s << "\n";
    return s.str();
}

DateTime At(int year, int month, int day, int hour, int minute)
{
    return DateTime::FromCivil(year, month, day, hour, minute, 0);
}

GameSummary SummarizeFile(const std::string& path, int64_t last = -1)
{
    World world;
    std::vector<std::string> loadTexts;
    const LoadOutcome loaded = LoadReplay(world, path, [&](const std::string& t) { loadTexts.push_back(t); });
    return SummarizeGame(world, loadTexts, loaded.line, last < 0 ? world.EventCount : last);
}

std::string Example(const char* name)
{
    return (std::filesystem::path(QM_SOURCE_DIR) / "examples" / name).string();
}

// A game of every event of a clean replay: no problems yet, no times, no end.
GameSummary Header(const char* worldName, uint8_t cols, uint8_t rows, int64_t events)
{
    GameSummary game;
    game.WorldName = worldName;
    game.MapCols = cols;
    game.MapRows = rows;
    game.events = events;
    game.EventCount = events;
    return game;
}

void ExpectGame(const GameSummary& got, const GameSummary& expected, const std::vector<PlayerSummary>& players)
{
    EXPECT_EQ(Describe(got), Describe(expected));
    EXPECT_EQ(got.firstProblem, expected.firstProblem);
    ASSERT_EQ(got.players.size(), players.size());
    for (size_t k = 0; k < players.size(); ++k)
        EXPECT_EQ(Describe(got.players[k]), Describe(players[k]));
}

// The complete example, event by event (Brouk, les, post B1; Cvrček, louka, post E3;
// Speed 3; both start with 500 ml, 15 moves and an income of 12 from their "N" posts).
// Brouk buys 5 Beruška (40 ml, 1 move), wins B2 and C2 (5 moves each), converts C2 to
// rock (15 ml, 1 move), moves a unit B1 -> B2 (2 moves), sends Cvrček 50 ml, loses an
// attack on B0 (5 moves), buys 6 Chrobák on C2 (60 ml, 1 move), wins D3 from Cvrček
// diagonally (7 moves) and then E3, Cvrček's post, at event 27 (5 moves): Cvrček drops
// out and F3, the one field it still held, goes free. Cvrček bought 4 Šváb (68 ml) and 3
// Komár (6 ml), won D3 and F3, sold one Šváb for 8 ml. 75 moves were granted by the hour.
TEST(GameSummary, CompleteExampleWorkedOutByHand)
{
    const GameSummary got = SummarizeFile(Example("complete-game.txt"));
    GameSummary game = Header("Mlynsky rybnik", 6, 5, 28);
    game.start = At(2003, 3, 10, 9, 41);
    game.end = At(2003, 3, 11, 10, 40);
    game.durationSeconds = 86400 + 59 * 60;
    game.finished = true;
    game.winner = "les";
    game.endEvent = EventPlace{28, 22, At(2003, 3, 11, 10, 40)};
    game.decided = true;  // the "end" is the file's, louka has nobody left
    game.teams = {{"les", 1, 1, 5, 1045}, {"louka", 1, 0, 0, 1312}};
    // Brouk's fields: B1 (0 units left), B2 (1), C2 (3), D3 (0), E3 (3).
    const PlayerSummary brouk{.index = 1, .Name = "Brouk", .Team = "les", .HQ = "B1", .out = {}, .Moves = 58,
                              .Territory = 5, .playing = true, .Nectar = 1045, .fields = 5, .units = 7, .attacks = 5,
                              .attacksWon = 4, .attacksLost = 1, .fieldsTaken = 4, .fieldsLost = 0, .conversions = 1,
                              .unitsBought = 11, .nectarBought = 100, .unitsSold = 0, .nectarSold = 0, .nectarSent = 50,
                              .nectarReceived = 0, .nectarConverted = 15, .movesSpent = 32};
    PlayerSummary cvrcek{.index = 2, .Name = "Cvrček", .Team = "louka", .HQ = "E3", .out = {}, .Moves = 78,
                         .Territory = 1, .playing = false, .Nectar = 1312, .fields = 0, .units = 0, .attacks = 2,
                         .attacksWon = 2, .attacksLost = 0, .fieldsTaken = 2, .fieldsLost = 3, .conversions = 0,
                         .unitsBought = 7, .nectarBought = 74, .unitsSold = 1, .nectarSold = 8, .nectarSent = 0,
                         .nectarReceived = 50, .nectarConverted = 0, .movesSpent = 12};
    cvrcek.out = PlayerOut{{27, 21, At(2003, 3, 11, 10, 40)}, 1};
    ExpectGame(got, game, {brouk, cvrcek});
    ASSERT_TRUE(got.players.size() == 2 && got.players[1].out);
    EXPECT_EQ(AttackerName(got, *got.players[1].out), "Brouk");
}

// The rules tour: Včela and Čmelák found their posts on one field (D2 ends up Čmelák's),
// Mravenec wins rock B0 (4 moves), loses on swamp C0, moves to the free A1, whose sale
// then pays the placeholder, buys the unknown type "Brouk" for nothing, sends 100 ml to
// nobody, converts the free C0 (the placeholder pays) and its own A0 to swamp (21 ml),
// then wins rock C1 diagonally (5 moves) and D2 (7 moves), which drops both louka players
// out at event 23 and frees D1.
TEST(GameSummary, RulesTourWorkedOutByHand)
{
    const GameSummary got = SummarizeFile(Example("rules-tour.txt"));
    GameSummary game = Header("Kamenite pole", 4, 3, 24);
    game.start = At(2006, 4, 3, 8, 3);
    game.end = At(2006, 4, 4, 10, 5);
    game.durationSeconds = 86400 + 2 * 3600 + 2 * 60;
    game.finished = true;
    game.winner = "les";
    game.endEvent = EventPlace{24, 20, At(2006, 4, 4, 10, 5)};
    game.teams = {{"les", 1, 1, 4, 645}, {"louka", 2, 0, 0, 812 + 1219}};
    // The file stops after the attack: the loader adds the closing "end", and the game's
    // rule ends the game there; louka has nobody left, so it is decided all the same.
    game.endInserted = true;
    game.decided = true;
    const PlayerOut out{{23, 20, At(2006, 4, 4, 10, 5)}, 1};
    const PlayerSummary mravenec{.index = 1, .Name = "Mravenec", .Team = "les", .HQ = "A0", .out = {}, .Moves = 41,
                                 .Territory = 4, .playing = true, .Nectar = 645, .fields = 4, .units = 1, .attacks = 4,
                                 .attacksWon = 3, .attacksLost = 1, .fieldsTaken = 3, .fieldsLost = 0, .conversions = 1,
                                 .unitsBought = 5, .nectarBought = 51, .unitsSold = 0, .nectarSold = 0,
                                 .nectarSent = 100, .nectarReceived = 0, .nectarConverted = 21, .movesSpent = 26};
    const PlayerSummary vcela{.index = 2, .Name = "Včela", .Team = "louka", .HQ = "D2", .out = out, .Moves = 67,
                              .Territory = 1, .playing = false, .Nectar = 812};
    const PlayerSummary cmelak{.index = 3, .Name = "Čmelák", .Team = "louka", .HQ = "D2", .out = out, .Moves = 57,
                               .Territory = 1, .playing = false, .Nectar = 1219, .fields = 0, .units = 0, .attacks = 2,
                               .attacksWon = 2, .attacksLost = 0, .fieldsTaken = 2, .fieldsLost = 3, .unitsBought = 4,
                               .nectarBought = 40, .unitsSold = 1, .nectarSold = 5, .movesSpent = 10};
    ExpectGame(got, game, {mravenec, vcela, cmelak});
}

// Small games that each show what one odd or failing event counts as. Every game starts
// alike: a 4 x 3 map of normal land, Brouk (les) on A0 and Cvrček (louka) on D2, "start"
// (events 1 to 4, 15 moves each); the lines of a row follow, all within the hour, so the
// loader inserts no grant. A game whose last line is an attack gets the loader's "end".
struct OddGame {
    const char* name;
    std::vector<const char*> lines;
    std::map<std::string, int64_t> brouk;   // figures of player 1 that must hold
    std::map<std::string, int64_t> cvrcek;  // figures of player 2 that must hold
    int64_t problems;
    std::optional<std::string> winner;
};

std::map<std::string, int64_t> Figures(const PlayerSummary& p)
{
    return {{"playing", p.playing},
            {"out", p.out ? p.out->event.index : 0},
            {"out_by", p.out ? p.out->byIndex : -1},
            {"Moves", p.Moves},
            {"fields", p.fields},
            {"units", p.units},
            {"attacks", p.attacks},
            {"attacks_won", p.attacksWon},
            {"attacks_lost", p.attacksLost},
            {"fields_taken", p.fieldsTaken},
            {"fields_lost", p.fieldsLost},
            {"units_bought", p.unitsBought},
            {"nectar_bought", p.nectarBought},
            {"nectar_sent", p.nectarSent},
            {"nectar_received", p.nectarReceived},
            {"conversions", p.conversions},
            {"moves_spent", p.movesSpent}};
}

void ExpectFigures(const PlayerSummary& p, const std::map<std::string, int64_t>& expected)
{
    const std::map<std::string, int64_t> got = Figures(p);
    for (const auto& [figure, value] : expected) {
        ASSERT_TRUE(got.count(figure)) << figure;
        EXPECT_EQ(got.at(figure), value) << p.Name << " " << figure;
    }
}

TEST(GameSummary, OddEventsCountAsDocumented)
{
    const std::vector<OddGame> games = {
        {"a forged attack is made, takes the post and is charged nothing",
         {"attack;A0;D2;1;1;1"},
         {{"attacks", 1}, {"attacks_won", 1}, {"fields_taken", 1}, {"moves_spent", 0}, {"Moves", 15}},
         {{"playing", 0}, {"out", 5}, {"out_by", 1}, {"fields_lost", 1}, {"fields", 0}},
         1, "les"},
        {"an attack on a field outside the map is made and takes nothing",
         {"attack;A0;Z9;2;1;2"},
         {{"attacks", 1}, {"attacks_won", 1}, {"fields_taken", 0}, {"moves_spent", 0}, {"fields", 1}},
         {{"fields_lost", 0}},
         1, "les"},
        {"a lost attack leaves the fields and is charged",
         {"attack;A0;B0;2;0;0"},
         {{"attacks", 1}, {"attacks_lost", 1}, {"fields_taken", 0}, {"moves_spent", 5}},
         {},
         0, "les"},
        {"a post taken from a free field is taken by nobody, and only once",
         {"attack;C0;A0;1;1;1", "attack;B1;A0;1;1;1"},
         {{"playing", 0}, {"out", 5}, {"out_by", 0}, {"fields_lost", 1}, {"fields", 0}, {"moves_spent", 0}},
         {{"fields_taken", 0}},
         2, ""},  // the placeholder has no moves: both attacks are forged
        {"a buy on a free field counts for nobody, a negative one counts negative",
         {"buy;B0;Komár;3", "buy;A0;Komár;-2"},
         {{"units_bought", -2}, {"nectar_bought", -4}, {"moves_spent", 1}, {"units", -2}},
         {{"units_bought", 0}},
         0, std::nullopt},
        {"a trade to oneself counts nothing, a negative one counts negative",
         {"trade;Brouk;Brouk;50", "trade;Brouk;Cvrček;-20"},
         {{"nectar_sent", -20}, {"nectar_received", 0}},
         {{"nectar_sent", 0}, {"nectar_received", -20}},
         0, std::nullopt},
        {"a trade from or to a name no player has counts only for the player",
         {"trade;Nikdo;Cvrček;7", "trade;Brouk;Nikdo;3", "trade;Nikdo;Nikdo;9"},
         {{"nectar_sent", 3}, {"nectar_received", 0}},
         {{"nectar_sent", 0}, {"nectar_received", 7}},
         0, std::nullopt},
        {"trades either way between two players count for each",
         {"trade;Cvrček;Brouk;4", "trade;Brouk;Cvrček;6", "trade;Cvrček;Brouk;1"},
         {{"nectar_sent", 6}, {"nectar_received", 5}},
         {{"nectar_sent", 5}, {"nectar_received", 6}},
         0, std::nullopt},
        {"an end that fails is no finish",
         {"trade;Brouk;Cvrček;5", "end;les"},
         {{"nectar_sent", 5}},
         {{"nectar_received", 5}},
         1, std::nullopt},
        {"an end after the start names no team",
         {"end;louka"},
         {},
         {},
         0, ""},
        {"a conversion of one's own field counts, one of a free field not",
         {"convert_gnd;A0;B", "convert_gnd;B0;S"},
         {{"conversions", 1}, {"moves_spent", 1}},
         {{"conversions", 0}},
         0, std::nullopt},
    };
    for (const OddGame& g : games) {
        SCOPED_TRACE(g.name);
        std::string text = "Quillmoor replay;Zkusebni;2;4;3;3\n2004-01-05-08-00-00;create_world;NNNNNNNNNNNN\n"
                           "2004-01-05-08-01-00;create_hq;Brouk;les;A0\n2004-01-05-08-02-00;create_hq;Cvrček;louka;D2\n"
                           "2004-01-05-08-03-00;start\n";
        int minute = 10;
        for (const char* line : g.lines)
            text += "2004-01-05-08-" + std::to_string(minute++) + "-00;" + line + "\n";
        World world;
        test::Messages load;
        const LoadOutcome loaded = LoadReplayFromBytes(world, support::EncodeCp1250(text), load.sink());
        ASSERT_TRUE(load.texts.empty()) << load.texts.front();
        const GameSummary summary = SummarizeGame(world, load.texts, loaded.line, world.EventCount);
        EXPECT_EQ(summary.problems, g.problems);
        EXPECT_EQ(summary.winner, g.winner);
        EXPECT_EQ(summary.finished, g.winner.has_value());
        ASSERT_EQ(summary.players.size(), 2u);
        ExpectFigures(summary.players[0], g.brouk);
        ExpectFigures(summary.players[1], g.cvrcek);
    }
}

TEST(GameSummary, AnotherCreateWorldStartsThePlayersAgain)
{
    const std::string text = "Quillmoor replay;Zkusebni;2;4;3;3\n2004-01-05-08-00-00;create_world;NNNNNNNNNNNN\n"
                             "2004-01-05-08-01-00;create_hq;Brouk;les;A0\n2004-01-05-08-03-00;start\n"
                             "2004-01-05-08-10-00;buy;A0;Komár;3\n2004-01-05-08-11-00;create_world;NNNNNNNNNNNN\n"
                             "2004-01-05-08-12-00;create_hq;Vosa;louka;B1\n";
    World world;
    test::Messages load;
    const LoadOutcome loaded = LoadReplayFromBytes(world, support::EncodeCp1250(text), load.sink());
    const GameSummary again = SummarizeGame(world, load.texts, loaded.line, world.EventCount);
    ASSERT_EQ(again.players.size(), 1u);
    EXPECT_EQ(again.players[0].Name, "Vosa");
    EXPECT_EQ(again.players[0].unitsBought, 0);
    EXPECT_EQ(again.players[0].fields, 1);
    EXPECT_EQ(Text(again.start), "2004-05-01 08:03:00");
    ASSERT_EQ(again.teams.size(), 1u);
    EXPECT_EQ(again.teams[0].Team, "louka");
}

// The figures agree with the world they were gathered from, on generated games that reach
// every rule: shared posts, captures, forged attacks, failures, overflowing counts.
void ExpectConsistent(const std::string& replay, const std::string& what)
{
    SCOPED_TRACE(what);
    World world;
    test::Messages load;
    const LoadOutcome loaded = LoadReplayFromBytes(world, replay, load.sink());
    GameSummaryRecorder recorder(world);
    recorder.loadMessages(load.texts, loaded.line);
    int64_t problems = static_cast<int64_t>(load.texts.size());
    const MessageSink count = recorder.sink([&](const std::string&) { ++problems; });

    // The fields held by players right after "start", and the moves granted since.
    int64_t ownedAtStart = -1;
    int64_t granted = 0;
    bool grantsClean = true;
    const auto owned = [&] {
        int64_t n = 0;
        for (int64_t j = 1; j <= world.Cells.Last(); ++j)
            n += !world.Cells[j].Owner.empty() && FindPlayer(world, world.Cells[j].Owner) > 0;
        return n;
    };
    // The tracker passes each event on to the summary: the fields it counts per player and
    // the posts the summary saw taken must agree with the world after every event.
    FieldTracker tracker(recorder);
    for (int64_t k = 1; k <= world.EventCount; ++k) {
        const int64_t before = problems;
        std::vector<bool> wasActive(static_cast<size_t>(std::max<int64_t>(world.Players.Last(), 0) + 1));
        for (int64_t p = 1; p <= world.Players.Last(); ++p)
            wasActive[static_cast<size_t>(p)] = world.Players[p].Active;
        ApplyEvents(world, k, k, count, tracker);
        const ReplayEvent& e = world.Events[k];
        std::vector<int64_t> captured;
        if (e.Kind() != Command::CreateWorld)
            for (int64_t p = 1; p < static_cast<int64_t>(wasActive.size()) && p <= world.Players.Last(); ++p)
                if (wasActive[static_cast<size_t>(p)] && !world.Players[p].Active)
                    captured.push_back(p);
        EXPECT_EQ(recorder.captured(), captured) << "event " << k;
        std::vector<int64_t> held(static_cast<size_t>(std::max<int64_t>(world.Players.Last(), 0) + 2));
        for (int64_t j = 1; j <= world.Cells.Last(); ++j)
            ++held[static_cast<size_t>(FieldHolder(world, world.Cells[j].Owner))];
        for (int64_t p = 1; p <= world.Players.Last() + 1; ++p)
            ASSERT_EQ(tracker.held(p), held[static_cast<size_t>(p)]) << "event " << k << ", player " << p;
        if (e.Word() == "start")
            ownedAtStart = owned();
        if (e.Word() == "add_rounds" && ownedAtStart >= 0) {
            granted += int64_t{world.Speed} * e.Count;
            grantsClean = grantsClean && problems == before;
        }
    }
    const GameSummary summary = recorder.finish(world);
    EXPECT_EQ(summary.problems, problems);
    EXPECT_EQ(summary.events, world.EventCount);
    ASSERT_EQ(static_cast<int64_t>(summary.players.size()), world.Players.Last());
    ASSERT_GE(ownedAtStart, 0);

    int64_t takenMinusLost = 0;
    for (const PlayerSummary& p : summary.players) {
        SCOPED_TRACE(p.Name);
        const Player& record = world.Players[p.index];
        EXPECT_EQ(std::tie(p.Name, p.Team, p.HQ, p.playing, p.Moves, p.Nectar, p.Territory),
                  std::tie(record.Name, record.Team, record.HQ, record.Active, record.Moves, record.Nectar,
                           record.Territory));
        int64_t fields = 0;
        int64_t units = 0;
        for (int64_t j = 1; j <= world.Cells.Last(); ++j) {
            if (!world.Cells[j].Owner.empty() && FindPlayer(world, world.Cells[j].Owner) == p.index) {
                ++fields;
                units += world.Cells[j].ArmyCount;
            }
        }
        EXPECT_EQ(p.fields, fields);
        EXPECT_EQ(p.units, units);
        EXPECT_EQ(p.attacksWon + p.attacksLost, p.attacks);
        EXPECT_EQ(p.playing, !p.out.has_value());
        // Moves come from the start's 15 and the grants, and go only to charges.
        if (grantsClean) {
            EXPECT_EQ(int64_t{p.Moves}, 15 + granted - p.movesSpent);
        }
        takenMinusLost += p.fieldsTaken - p.fieldsLost;
    }
    EXPECT_EQ(takenMinusLost, owned() - ownedAtStart);
}

TEST(GameSummary, FiguresAgreeWithTheWorldOnGeneratedGames)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
        ExpectConsistent(support::GenerateSmallGame(seed), "small game " + std::to_string(seed));
    for (uint32_t seed = 1; seed <= 3; ++seed)
        ExpectConsistent(support::GenerateReplay(4000, seed), "replay of 4000 events, seed " + std::to_string(seed));
    ExpectConsistent(support::GenerateCaptureReplay(60), "capture storm");
}

// Players of one name: each field counts for the first of them, whichever of them founded
// it, and goes on doing so as further players of the name come and posts fall; a new
// player is looked for only on the fields it may hold. After every event the tracker's
// count of each player agrees with the map counted afresh.
TEST(FieldTracker, AFieldCountsForTheFirstPlayerOfItsOwnersName)
{
    const std::string text = "Quillmoor replay;Jmena;2;4;3;3\n2004-01-05-08-00-00;create_world;NNNNNNNNNNNN\n"
                             "2004-01-05-08-01-00;create_hq;Brouk;les;A0\n"
                             "2004-01-05-08-02-00;create_hq;Vosa;louka;D2\n"
                             "2004-01-05-08-02-30;create_hq;Brouk;louka;B0\n"
                             "2004-01-05-08-03-00;start\n"
                             "2004-01-05-08-04-00;create_hq;Vosa;les;C1\n"
                             "2004-01-05-08-05-00;attack;C1;B0;1;1;1\n"
                             "2004-01-05-08-06-00;create_hq;Brouk;les;D0\n"
                             "2004-01-05-08-07-00;attack;D0;A0;1;1;1\n"
                             "2004-01-05-08-08-00;create_hq;Cmelak;les;A1\n"
                             "2004-01-05-08-09-00;create_world;NNNNNNNNNNNN\n"
                             "2004-01-05-08-10-00;create_hq;Vosa;les;B2\n";
    World world;
    test::Messages load;
    LoadReplayFromBytes(world, support::EncodeCp1250(text), load.sink());
    GameSummaryRecorder recorder(world);
    FieldTracker tracker(recorder);
    int64_t shared = 0;  // events after which one name held fields of two players
    for (int64_t k = 1; k <= world.EventCount; ++k) {
        ApplyEvents(world, k, k, load.sink(), tracker);
        std::vector<int64_t> held(static_cast<size_t>(std::max<int64_t>(world.Players.Last(), 0) + 2));
        for (int64_t j = 1; j <= world.Cells.Last(); ++j)
            ++held[static_cast<size_t>(FieldHolder(world, world.Cells[j].Owner))];
        for (int64_t p = 1; p <= world.Players.Last() + 1; ++p)
            ASSERT_EQ(tracker.held(p), held[static_cast<size_t>(p)]) << "event " << k << ", player " << p;
        shared += world.Players.Last() >= 3 && held[1] >= 2 ? 1 : 0;
    }
    EXPECT_GT(shared, 0);
    EXPECT_EQ(tracker.held(1), 1);  // the last world's Vosa
}

// The summary of a replay given as the lines of its file.
GameSummary SummarizeText(const std::string& text)
{
    World world;
    test::Messages load;
    const LoadOutcome loaded = LoadReplayFromBytes(world, support::EncodeCp1250(text), load.sink());
    return SummarizeGame(world, load.texts, loaded.line, world.EventCount);
}

// Of two problems the summary names the first, and of two "start" events the game starts
// with the first: the second neither moves the start nor shortens the game.
TEST(GameSummary, TheFirstProblemAndTheFirstStartAreKept)
{
    const GameSummary game = SummarizeText(
        "Quillmoor replay;Zkusebni;2;4;3;3\n2004-01-05-08-00-00;create_world;NNNNNNNNNNNN\n"
        "2004-01-05-08-01-00;create_hq;Brouk;les;A0\n2004-01-05-08-02-00;create_hq;Cvrček;louka;D2\n"
        "2004-01-05-08-03-00;start\n"
        "2004-01-05-08-10-00;attack;A0;Z9;2;1;2\n"  // event 5, line 6: a field outside the map
        "2004-01-05-08-11-00;buy;Q7;Komár;1\n"       // event 6, line 7: the same again
        "2004-01-05-08-20-00;start\n"
        "2004-01-05-08-30-00;trade;Brouk;Cvrček;5\n");
    EXPECT_EQ(game.problems, 2);
    EXPECT_EQ(game.firstProblem, (SummaryProblem{5, 6, "Chyba pri provadeni tahu - Subscript out of range"}));
    EXPECT_EQ(Text(game.start), Text(At(2004, 5, 1, 8, 3)));
    EXPECT_EQ(game.durationSeconds, 27 * 60);
}

// A "convert_gnd" that fails counts no conversion, even on the player's own field. Brouk's
// moves run down to -32768 through moves, which are charged whether or not the moves are
// there (364 of 90 and one of 22 from 15); the first conversion costs the last move, the
// second fails as its charge overflows.
TEST(GameSummary, AFailedConversionIsNoConversion)
{
    std::string text = "Quillmoor replay;Zkusebni;2;46;1;3\n2004-01-05-08-00-00;create_world;" + std::string(46, 'N')
        + "\n2004-01-05-08-01-00;create_hq;Brouk;les;A0\n2004-01-05-08-02-00;create_hq;Cvrček;louka;B0\n"
          "2004-01-05-08-03-00;start\n";
    for (int k = 0; k < 364; ++k)
        text += "2004-01-05-08-10-00;move;A0;n0;0\n";  // column 45 is "n"
    text += "2004-01-05-08-10-00;move;A0;L0;0\n";
    text += "2004-01-05-08-11-00;convert_gnd;A0;B\n2004-01-05-08-12-00;convert_gnd;A0;B\n";
    const GameSummary game = SummarizeText(text);
    EXPECT_EQ(game.firstProblem, (SummaryProblem{371, 372, "Chyba pri provadeni tahu - Overflow"}));
    EXPECT_EQ(game.problems, 1);
    ASSERT_EQ(game.players.size(), 2u);
    ExpectFigures(game.players[0], {{"Moves", -32768}, {"conversions", 1}, {"moves_spent", 32783}});
    EXPECT_EQ(game.players[0].nectarConverted, 21);
}

// Thirty players, each on a post of its own on a 6 x 5 map, les and louka in turn: the
// players past the first 24 are summed like the others. P26 (louka, B4) buys and takes
// A4, the post of P25 (les), who falls; P30 (louka, F4) buys.
TEST(GameSummary, ThirtyPlayers)
{
    std::string text = "Quillmoor replay;Tricet;30;6;5;3\n2004-01-05-08-00-00;create_world;" + std::string(30, 'N')
        + "\n";
    for (int k = 1; k <= 30; ++k) {
        const std::string post = std::string(1, static_cast<char>('A' + (k - 1) % 6)) + std::to_string((k - 1) / 6);
        text += "2004-01-05-08-01-00;create_hq;P" + std::to_string(k) + (k % 2 == 1 ? ";les;" : ";louka;") + post
            + "\n";
    }
    text += "2004-01-05-08-03-00;start\n2004-01-05-08-10-00;buy;B4;Komár;3\n"
            "2004-01-05-08-11-00;attack;B4;A4;2;1;2\n2004-01-05-08-12-00;buy;F4;Komár;4\n"
            "2004-01-05-08-13-00;trade;P29;P30;7\n";
    const GameSummary game = SummarizeText(text);
    EXPECT_EQ(game.problems, 0);
    ASSERT_EQ(game.players.size(), 30u);
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(game.players[static_cast<size_t>(k - 1)].index, k);
        EXPECT_EQ(game.players[static_cast<size_t>(k - 1)].Name, "P" + std::to_string(k));
    }
    ExpectFigures(game.players[24], {{"playing", 0}, {"out", 34}, {"out_by", 26}, {"fields", 0}, {"fields_lost", 1}});
    ExpectFigures(game.players[25], {{"playing", 1}, {"fields", 2}, {"units", 2 + 1}, {"attacks_won", 1},
                                     {"fields_taken", 1}, {"units_bought", 3}, {"nectar_bought", 6},
                                     {"moves_spent", 6}, {"Moves", 9}});
    ExpectFigures(game.players[28], {{"nectar_sent", 7}, {"fields", 1}});
    ExpectFigures(game.players[29], {{"units_bought", 4}, {"nectar_bought", 8}, {"nectar_received", 7}, {"units", 4}});
    EXPECT_EQ(game.players[29].Nectar, 500 - 8 + 7);
    EXPECT_EQ(game.teams, (std::vector<TeamSummary>{{"les", 15, 14, 14, 15 * 500 - 7},
                                                   {"louka", 15, 15, 16, 15 * 500 - 6 - 8 + 7}}));
}

}  // namespace
}  // namespace quillmoor
