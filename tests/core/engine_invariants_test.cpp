// The two properties the viewer's navigation rests on, checked over a generated game and
// over every example replay: rebuilding a position twice gives the same world, and a step
// forward from a rebuilt position gives the world of a single pass up to the next event.
// The navigation visits the positions in a seeded random order, so each rebuild starts from
// whatever world the previous one left.
// own
#include "engine/engine.h"
#include "model/cell_address.h"
#include "model/replay_loader.h"
#include "replay_generator.h"
#include "summary/game_summary.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quillmoor {
namespace {

// What the window shows of a position, and the boxes the last event showed.
struct Position {
    CheckedArray<Cell> Cells;
    PlayerList Players;
    std::string ActionText;
    DateTime CurrentTime;
    std::vector<std::string> Messages;
    friend bool operator==(const Position&, const Position&) = default;
};

Position Snapshot(const World& w, std::vector<std::string> messages)
{
    return {w.Cells, w.Players, w.ActionText, w.CurrentTime, std::move(messages)};
}

// Names the first difference, so a failure says where the two worlds part.
::testing::AssertionResult Same(const Position& a, const Position& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (a.ActionText != b.ActionText)
        return failure << "ActionText \"" << a.ActionText << "\" vs \"" << b.ActionText << "\"";
    if (a.CurrentTime != b.CurrentTime)
        return failure << "CurrentTime " << a.CurrentTime.ToIsoText() << " vs " << b.CurrentTime.ToIsoText();
    if (a.Cells.Last() != b.Cells.Last() || a.Players.Last() != b.Players.Last())
        return failure << "array sizes differ";
    for (int64_t k = 0; k <= a.Cells.Last(); ++k) {
        if (!(a.Cells[k] == b.Cells[k]))
            return failure << "cell " << k << " differs";
    }
    for (int64_t k = 0; k <= a.Players.Last(); ++k) {
        if (!(a.Players[k] == b.Players[k]))
            return failure << "player " << k << " (" << a.Players[k].Name << ") differs";
    }
    return failure << "the messages differ";
}

std::vector<std::string> Rebuild(World& w, int64_t k)
{
    test::Messages m;
    ApplyEvents(w, 1, k, m.sink());
    return m.texts;
}

Position StateOnly(Position p)
{
    p.Messages.clear();
    return p;
}

// Runs both properties over every position of the loaded list; stops at the first
// position that breaks one.
void CheckInvariants(const World& loaded, uint32_t seed)
{
    const int64_t n = loaded.Events.Last();
    ASSERT_GE(n, 1);

    // The single pass, 1..k in one go, recorded at every position with the boxes of
    // event k alone.
    std::vector<Position> single;
    World forward = loaded;
    single.push_back(Snapshot(forward, {}));
    for (int64_t k = 1; k <= n; ++k) {
        test::Messages m;
        ApplyEvent(forward, static_cast<int16_t>(k), m.sink());
        single.push_back(Snapshot(forward, m.texts));
    }

    std::vector<int64_t> order;
    for (int64_t k = 1; k <= n; ++k)
        order.push_back(k);
    std::mt19937 rng(seed);
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[rng() % i]);

    World w = loaded;
    Rebuild(w, n);  // the window stands at the end before it moves
    for (int64_t k : order) {
        SCOPED_TRACE("position " + std::to_string(k) + " (" + loaded.Events[k].Word() + ")");
        const Position first = Snapshot(w, Rebuild(w, k));
        const CheckedArray<ReplayEvent> firstEvents = w.Events;
        const Position second = Snapshot(w, Rebuild(w, k));
        ASSERT_TRUE(Same(first, second)) << "rebuilding twice";
        ASSERT_TRUE(w.Events == firstEvents) << "rebuilding twice changed the event list";
        ASSERT_TRUE(Same(StateOnly(first), StateOnly(single[static_cast<size_t>(k)])))
            << "a rebuild from another position against the single pass";
        if (k < n) {
            test::Messages m;
            ApplyEvent(w, static_cast<int16_t>(k + 1), m.sink());
            ASSERT_TRUE(Same(Snapshot(w, m.texts), single[static_cast<size_t>(k + 1)]))
                << "a step forward from a rebuilt position";
        }
    }
}

// True when the list starts a fresh map and every field an event writes is one that
// "create_world" resets: field 0 and fields beyond its terrain string carry their state
// from one rebuild into the next, so the properties are promised only without them.
// Names outside the map are fine: their events fail before they touch the field.
bool RebuildsFromAFreshMap(const World& loaded, std::string* why)
{
    if (loaded.Events.Last() < 1 || loaded.Events[1].Word() != "create_world") {
        *why = "the list does not start with create_world";
        return false;
    }
    const int64_t covered = static_cast<int64_t>(loaded.Events[1].Arg1().size());
    for (int64_t k = 1; k <= loaded.Events.Last(); ++k) {
        const ReplayEvent& e = loaded.Events[k];
        std::vector<std::string> names;
        if (e.Word() == "attack" || e.Word() == "move")
            names = {e.Arg1(), e.Arg2()};
        else if (e.Word() == "buy" || e.Word() == "retreat" || e.Word() == "convert_gnd" ||
                 e.Word() == "create_hq")
            names = {e.Arg1()};
        for (const std::string& name : names) {
            int64_t index = -1;
            try {
                index = CellIndex(loaded, name);
            } catch (const Failure&) {
                continue;
            }
            if (index == 0 || (index > covered && index <= loaded.Cells.Last())) {
                *why = "event " + std::to_string(k) + " names field \"" + name + "\"";
                return false;
            }
        }
    }
    return true;
}

// A generated replay loads without a message to `events` events that start from a fresh
// map, and both properties hold over it.
void LoadAndCheckInvariants(const std::string& bytes, int64_t events, uint32_t seed, World& world)
{
    test::Messages load;
    LoadReplayFromBytes(world, bytes, load.sink());
    ASSERT_TRUE(load.texts.empty()) << load.texts.front();
    ASSERT_EQ(world.EventCount, events);
    std::string why;
    ASSERT_TRUE(RebuildsFromAFreshMap(world, &why)) << why;
    CheckInvariants(world, seed);
}

TEST(EngineInvariants, GeneratedGame)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        World world;
        test::Messages load;
        LoadReplayFromBytes(world, support::GenerateSmallGame(seed), load.sink());
        ASSERT_TRUE(load.texts.empty()) << load.texts.front();
        ASSERT_TRUE(world.Loaded);
        // The game must reach every kind of event, failures and warnings included.
        std::vector<std::string> commands;
        for (const ReplayEvent& e : world.Events)
            commands.push_back(e.Word());
        for (const char* c : {"create_world", "create_hq", "start", "end_hld_fire", "add_rounds", "attack", "move",
                              "retreat", "buy", "trade", "convert_gnd", "end", "scout"})
            EXPECT_NE(std::find(commands.begin(), commands.end(), c), commands.end()) << c;
        std::string why;
        ASSERT_TRUE(RebuildsFromAFreshMap(world, &why)) << why;
        CheckInvariants(world, seed);
    }
}

TEST(EngineInvariants, GeneratedGameShowsFailuresAndWarnings)
{
    World world;
    test::Messages load;
    LoadReplayFromBytes(world, support::GenerateSmallGame(1), load.sink());
    test::Messages m;
    bool doubleCapture = false;
    for (int64_t k = 1; k <= world.Events.Last(); ++k) {
        ApplyEvents(world, k, k, m.sink());
        doubleCapture = doubleCapture ||
            world.ActionText.find("\r\nDobyto veleni hrace Cvrček\r\nDobyto veleni hrace Šídlo\r\n") !=
                std::string::npos;
    }
    const auto has = [&](const std::string& prefix) {
        return std::any_of(m.texts.begin(), m.texts.end(),
                           [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("Chyba pri provadeni tahu - Overflow"));
    EXPECT_TRUE(has("Chyba pri provadeni tahu - Subscript out of range"));
    EXPECT_TRUE(has("Chyba - zaznam je padelek"));
    EXPECT_TRUE(doubleCapture);
    EXPECT_EQ(world.Events[world.Events.Last()].Word(), "end");
}

// The window's end-to-end test plays the fair replay to its last event and must meet no
// message box on the way: no forged attack, no failing event, and nothing when loading.
TEST(EngineInvariants, FairReplayShowsNoBox)
{
    World world;
    test::Messages load;
    LoadReplayFromBytes(world, support::GenerateFairReplay(32767), load.sink());
    ASSERT_TRUE(load.texts.empty()) << load.texts.front();
    ASSERT_EQ(world.EventCount, 32767);
    test::Messages m;
    ApplyEvents(world, 1, world.EventCount, m.sink());
    EXPECT_TRUE(m.texts.empty()) << m.texts.size() << " boxes, the first: " << m.texts.front();
    // It is still a game of attacks, won and lost.
    int attacks = 0;
    for (const ReplayEvent& e : world.Events)
        attacks += e.Word() == "attack" ? 1 : 0;
    EXPECT_GT(attacks, 10000);
}

// Many players on one command post, captured again by every attack: the capture frees the
// same fields whatever the order it finds them in, and rebuilds agree with the single pass.
TEST(EngineInvariants, CaptureStorm)
{
    for (int players : {1, 2, 7, 40}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        World world;
        ASSERT_NO_FATAL_FAILURE(LoadAndCheckInvariants(support::GenerateCaptureReplay(players), 2 * players + 6, 5, world));

        // Every attack names every player on the post, in list order, and A0 ends with the
        // fighter of the last attack; the players on the post hold nothing.
        World w = world;
        test::Messages m;
        ApplyEvents(w, 1, world.EventCount - 1, m.sink());
        std::string captured;
        for (int k = 1; k <= players; ++k)
            captured += "\r\nDobyto veleni hrace V" + std::to_string(k);
        EXPECT_NE(w.ActionText.find(" jednotek" + captured + "\r\nAkce stala "), std::string::npos) << w.ActionText;
        EXPECT_EQ(w.Cells[1].Owner, players % 2 == 1 ? "Bojovnik1" : "Bojovnik2");
        for (int k = 1; k <= players; ++k)
            EXPECT_FALSE(w.Players[k].Active) << k;
        EXPECT_TRUE(w.Players[players + 1].Active);
        EXPECT_TRUE(m.texts.empty()) << m.texts.front();
    }
}

// Trades between the last two players of a long list, all founded on one field: rebuilds
// agree with the single pass, and the nectar goes between the two named players alone.
TEST(EngineInvariants, TradesAtTheEndOfALongList)
{
    for (int players : {1, 2, 3, 40}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        World world;
        // From three players on, the loader adds a "start" after the second.
        const int events = 2 * players + (players >= 3 ? 3 : 2);
        ASSERT_NO_FATAL_FAILURE(LoadAndCheckInvariants(support::GenerateTradeReplay(players), events, 7, world));

        World w = world;
        test::Messages m;
        ApplyEvents(w, 1, world.EventCount, m.sink());
        EXPECT_TRUE(m.texts.empty()) << m.texts.front();
        ASSERT_EQ(w.Players.Last(), players);
        // With one player the sender "P0" is nobody: the placeholder pays.
        EXPECT_EQ(w.Players[players - 1].Nectar, (players == 1 ? 0 : 500) - players);
        EXPECT_EQ(w.Players[players].Nectar, 500 + players);
        for (int k = 1; k < players - 1; ++k)
            EXPECT_EQ(w.Players[k].Nectar, 500) << k;
        EXPECT_EQ(w.Cells[1].Owner, "P" + std::to_string(players));  // the last to found A0
    }
}

// A capture frees exactly the fields of the players on the post, also when a player on
// the post shares its name with another or has none; army types and terrain stay.
TEST(EngineInvariants, CaptureFreesTheFieldsOfEveryPlayerOnThePost)
{
    const std::string replay =
        ";W;0;4;2;3\r\n"
        "2004-1-1-10-0-0;create_world;NNNNNNNN\r\n"
        "2004-1-1-10-0-0;create_hq;Brouk;les;A0\r\n"
        "2004-1-1-10-0-0;create_hq;Vosa;louka;D1\r\n"
        "2004-1-1-10-0-0;create_hq;Brouk;les;A0\r\n"    // the same name, the same post
        "2004-1-1-10-0-0;create_hq;;les;B0\r\n"         // no name at all
        "2004-1-1-10-0-0;create_hq;Cmelak;les;A0\r\n"
        "2004-1-1-10-0-0;start\r\n"
        "2004-1-1-10-0-0;buy;B0;Komár;3\r\n"            // an army on a free field
        "2004-1-1-10-0-0;attack;A0;B1;0;1;4\r\n"        // A0's holder takes B1 with 4 units
        "2004-1-1-10-0-0;attack;D1;A0;0;1;2\r\n";       // Vosa takes the post
    World world;
    test::Messages m;
    LoadReplayFromBytes(world, replay, m.sink());
    ApplyEvents(world, 1, world.EventCount - 1, m.sink());  // up to the closing "end"
    EXPECT_NE(world.ActionText.find("\r\nDobyto veleni hrace Brouk\r\nDobyto veleni hrace Brouk"
                                    "\r\nDobyto veleni hrace Cmelak\r\nAkce"),
              std::string::npos)
        << world.ActionText;
    EXPECT_EQ(world.Cells[1].Owner, "Vosa");  // A0
    EXPECT_EQ(world.Cells[6].Owner, "");      // B1, Cmelak's: freed, no units, its type stays
    EXPECT_EQ(world.Cells[6].ArmyCount, 0);
    EXPECT_EQ(world.Cells[2].ArmyCount, 3);   // B0 is free but its post was not attacked
    EXPECT_EQ(world.Cells[8].Owner, "Vosa");  // D1
}

// Every millilitre of nectar is accounted for, as the moves are. From the last "start" on
// (500 ml each), a player holds 500 + the hourly grants - nectar_bought + nectar_sold -
// nectar_sent + nectar_received - nectar_converted: the grants as the rule gives them (the
// income before each "add_rounds", times its hours), the rest the figures of the game
// summary gathered since. A player founded after the last start begins at 0. A game where
// a start or a grant fails part-way cannot be reckoned so and is passed over; returns
// whether it was checked.
bool ExpectNectarAccountedFor(const std::string& replay, const std::string& what)
{
    SCOPED_TRACE(what);
    struct Reckoning {
        int64_t nectar = 0;
        int64_t grants = 0;
        PlayerSummary figures;  // the summary's figures where the reckoning starts
    };
    World world;
    test::Messages load;
    LoadReplayFromBytes(world, replay, load.sink());
    GameSummaryRecorder recorder(world);
    test::Messages boxes;
    const MessageSink sink = recorder.sink(boxes.sink());
    std::vector<Reckoning> reckoning(1);
    for (int64_t k = 1; k <= world.EventCount; ++k) {
        const std::string command = world.Events[k].Word();
        const int64_t hours = world.Events[k].Count;
        std::vector<int64_t> incomes;
        for (const Player& p : world.Players)
            incomes.push_back(p.NectarIncome);
        const size_t before = boxes.texts.size();
        ApplyEvents(world, k, k, sink, recorder);
        const bool failed = boxes.texts.size() > before;
        if (command == "create_world")
            reckoning.resize(1);  // the players begin again
        reckoning.resize(static_cast<size_t>(world.Players.Last() + 1));
        if ((command == "start" || command == "add_rounds" || command == "create_world") && failed)
            return false;
        if (command == "start") {
            const GameSummary now = recorder.finish(world);
            for (const PlayerSummary& f : now.players)
                reckoning[static_cast<size_t>(f.index)] = {world.Players[f.index].Nectar, 0, f};
        }
        if (command == "add_rounds") {
            for (size_t p = 1; p < reckoning.size() && p < incomes.size(); ++p)
                reckoning[p].grants += incomes[p] * hours;
        }
    }
    const GameSummary game = recorder.finish(world);
    for (const PlayerSummary& f : game.players) {
        const Reckoning& r = reckoning[static_cast<size_t>(f.index)];
        const int64_t expected = r.nectar + r.grants - (f.nectarBought - r.figures.nectarBought)
            + (f.nectarSold - r.figures.nectarSold) - (f.nectarSent - r.figures.nectarSent)
            + (f.nectarReceived - r.figures.nectarReceived) - (f.nectarConverted - r.figures.nectarConverted);
        EXPECT_EQ(int64_t{world.Players[f.index].Nectar}, expected) << f.Name << " (player " << f.index << ")";
    }
    return true;
}

TEST(EngineInvariants, NectarIsAccountedForOnGeneratedGames)
{
    int checked = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
        checked += ExpectNectarAccountedFor(support::GenerateSmallGame(seed), "small game " + std::to_string(seed));
    for (uint32_t seed = 1; seed <= 3; ++seed)
        checked += ExpectNectarAccountedFor(support::GenerateReplay(4000, seed), "4000 events, seed " + std::to_string(seed));
    EXPECT_TRUE(ExpectNectarAccountedFor(support::GenerateTradeReplay(40), "trades"));
    EXPECT_TRUE(ExpectNectarAccountedFor(support::GenerateCaptureReplay(60), "capture storm"));
    // The games must be reckoned, not passed over.
    EXPECT_EQ(checked, 43);
}

TEST(EngineInvariants, ExampleReplays)
{
    const std::filesystem::path dir = std::filesystem::path(QM_SOURCE_DIR) / "examples";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
        }
    }
    if (files.empty())
        GTEST_SKIP() << "no example replays in " << dir;
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        World world;
        test::Messages load;
        // A file that fails halfway still leaves the events read before the failure, and
        // the window goes on with them.
        LoadReplay(world, file.string(), load.sink());
        std::string why;
        if (world.Events.Last() < 1 || !RebuildsFromAFreshMap(world, &why)) {
            std::cout << "[ note     ] " << file.filename().string() << ": not checked, " << why << "\n";
            continue;
        }
        CheckInvariants(world, 11);
    }
}

}  // namespace
}  // namespace quillmoor
