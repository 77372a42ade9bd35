// The game summary: the two example games worked out by hand, figure by figure, and
// small games that show what a failed, forged or odd event counts as.
// own
#include "model/replay_loader.h"
#include "summary/game_summary.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <filesystem>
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
          << p.out->byIndex << " " << p.out->by;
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
      << "\nfinished " << g.finished << "\nwinner " << g.winner.value_or("none") << "\nend event ";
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
    game.teams = {{"les", 1, 1, 5, 1045}, {"louka", 1, 0, 0, 1312}};
    // Brouk's fields: B1 (0 units left), B2 (1), C2 (3), D3 (0), E3 (3).
    const PlayerSummary brouk{.index = 1, .Name = "Brouk", .Team = "les", .HQ = "B1", .playing = true,
                              .out = {}, .Moves = 58, .Nectar = 1045, .Territory = 5, .fields = 5, .units = 7,
                              .attacks = 5, .attacksWon = 4, .attacksLost = 1, .fieldsTaken = 4, .fieldsLost = 0,
                              .unitsBought = 11, .nectarBought = 100, .unitsSold = 0, .nectarSold = 0,
                              .nectarSent = 50, .nectarReceived = 0, .conversions = 1, .nectarConverted = 15,
                              .movesSpent = 32};
    PlayerSummary cvrcek{.index = 2, .Name = "Cvrček", .Team = "louka", .HQ = "E3", .playing = false,
                         .out = {}, .Moves = 78, .Nectar = 1312, .Territory = 1, .fields = 0, .units = 0,
                         .attacks = 2, .attacksWon = 2, .attacksLost = 0, .fieldsTaken = 2, .fieldsLost = 3,
                         .unitsBought = 7, .nectarBought = 74, .unitsSold = 1, .nectarSold = 8,
                         .nectarSent = 0, .nectarReceived = 50, .conversions = 0, .nectarConverted = 0,
                         .movesSpent = 12};
    cvrcek.out = PlayerOut{{27, 21, At(2003, 3, 11, 10, 40)}, 1, "Brouk"};
    ExpectGame(got, game, {brouk, cvrcek});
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
    const PlayerOut out{{23, 20, At(2006, 4, 4, 10, 5)}, 1, "Mravenec"};
    const PlayerSummary mravenec{.index = 1, .Name = "Mravenec", .Team = "les", .HQ = "A0", .playing = true,
                                 .out = {}, .Moves = 41, .Nectar = 645, .Territory = 4, .fields = 4, .units = 1,
                                 .attacks = 4, .attacksWon = 3, .attacksLost = 1, .fieldsTaken = 3, .fieldsLost = 0,
                                 .unitsBought = 5, .nectarBought = 51, .unitsSold = 0, .nectarSold = 0,
                                 .nectarSent = 100, .nectarReceived = 0, .conversions = 1, .nectarConverted = 21,
                                 .movesSpent = 26};
    const PlayerSummary vcela{.index = 2, .Name = "Včela", .Team = "louka", .HQ = "D2", .playing = false, .out = out,
                              .Moves = 67, .Nectar = 812, .Territory = 1};
    const PlayerSummary cmelak{.index = 3, .Name = "Čmelák", .Team = "louka", .HQ = "D2", .playing = false,
                               .out = out, .Moves = 57, .Nectar = 1219, .Territory = 1, .fields = 0, .units = 0,
                               .attacks = 2, .attacksWon = 2, .attacksLost = 0, .fieldsTaken = 2, .fieldsLost = 3,
                               .unitsBought = 4, .nectarBought = 40, .unitsSold = 1, .nectarSold = 5,
                               .movesSpent = 10};
    ExpectGame(got, game, {mravenec, vcela, cmelak});
}

}  // namespace
}  // namespace quillmoor
