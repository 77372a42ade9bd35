// The player list's lookups against the plain rule they stand for, on seeded random worlds
// built by the engine's own events: FindPlayer against a walk from index 1 for the first
// exact match, and the players of a command post against a walk over the whole list.
// Names and posts repeat, some are empty, some differ only by a blank or a letter's case,
// a second "create_hq" hands a field on to another name, and "create_world", a new load,
// copies and assignments of the world come between the steps.
// own
#include "engine/engine.h"
#include "model/cell_address.h"
#include "model/replay_loader.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <random>
#include <string>
#include <vector>

namespace quillmoor {
namespace {

const std::vector<std::string> kNames = {"Brouk", "Brouk ", "brouk", "", " ", "Čmelák", "Vosa", "V1", "Mrak"};
// "A 0" and "A0 " name the field A0 but are other posts; "A9" lies outside the 6 x 5 map,
// so its "create_hq" fails after the player has joined.
const std::vector<std::string> kPosts = {"A0", "A 0", "A0 ", "B1", "F4", "", "A9"};

int64_t WalkForName(const World& w, const std::string& name)
{
    for (int64_t k = 1; k <= w.Players.Last(); ++k) {
        if (w.Players[k].Name == name)
            return k;
    }
    return 0;
}

std::vector<int64_t> WalkForPost(const World& w, const std::string& post)
{
    std::vector<int64_t> players;
    for (int64_t k = 1; k <= w.Players.Last(); ++k) {
        if (w.Players[k].HQ == post)
            players.push_back(k);
    }
    return players;
}

std::vector<int64_t> IndexForPost(const World& w, const std::string& post)
{
    std::vector<int64_t> players;
    for (int64_t k = w.Players.FirstOnPost(post); k != 0; k = w.Players.NextOnPost(k))
        players.push_back(k);
    return players;
}

// Every name and post of the pools, and of every player in the list.
::testing::AssertionResult LookupsAgree(const World& w)
{
    std::vector<std::string> names = kNames;
    std::vector<std::string> posts = kPosts;
    for (int64_t k = 1; k <= w.Players.Last(); ++k) {
        names.push_back(w.Players[k].Name);
        posts.push_back(w.Players[k].HQ);
    }
    for (const std::string& name : names) {
        if (FindPlayer(w, name) != WalkForName(w, name))
            return ::testing::AssertionFailure() << "name \"" << name << "\": " << FindPlayer(w, name) << " vs "
                                                 << WalkForName(w, name);
    }
    for (const std::string& post : posts) {
        if (IndexForPost(w, post) != WalkForPost(w, post))
            return ::testing::AssertionFailure() << "post \"" << post << "\"";
    }
    return ::testing::AssertionSuccess();
}

void Apply(World& w, ReplayEvent e)
{
    w.Events.Append(std::move(e));
    test::Messages ignored;
    ApplyEvent(w, static_cast<int16_t>(w.Events.Last()), ignored.sink());
}

ReplayEvent CreateHq(const std::string& name, const std::string& post)
{
    ReplayEvent e;
    e.SetCommand("create_hq");
    e.SetPlayerName(name);
    e.SetArg1(post);
    e.SetArg2("les");
    return e;
}

ReplayEvent CreateWorld()
{
    ReplayEvent e;
    e.SetCommand("create_world");
    e.SetArg1(std::string(30, 'N'));
    return e;
}

TEST(PlayerList, LookupsAgreeWithAWalkOverTheList)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };

        World w = test::MakeWorld(6, 5);
        ASSERT_TRUE(LookupsAgree(w));
        World other = test::MakeWorld(6, 5);
        for (int step = 0; step < 120; ++step) {
            const size_t what = pick(40);
            if (what == 0) {
                Apply(w, CreateWorld());
            } else if (what == 1) {
                // A world copied, then both go on on their own.
                World copy = w;
                Apply(copy, CreateHq(kNames[pick(kNames.size())], kPosts[pick(kPosts.size())]));
                ASSERT_TRUE(LookupsAgree(copy)) << "step " << step;
            } else if (what == 2) {
                // A world assigned over another that had players of its own.
                Apply(other, CreateHq(kNames[pick(kNames.size())], kPosts[pick(kPosts.size())]));
                other = w;
                ASSERT_TRUE(LookupsAgree(other)) << "step " << step;
            } else if (what == 3) {
                // Blank players: the empty name and the empty post belong to all of them.
                w.Players.ResetBlank(static_cast<int64_t>(pick(4)));
            } else if (what == 4) {
                // A second "create_hq" on a field already founded gives it the new name.
                const int64_t last = w.Players.Last();
                const std::string post = last >= 1 ? w.Players[1 + static_cast<int64_t>(pick(last))].HQ : "B1";
                Apply(w, CreateHq(kNames[pick(kNames.size())], post));
            } else {
                Apply(w, CreateHq(kNames[pick(kNames.size())], kPosts[pick(kPosts.size())]));
            }
            ASSERT_TRUE(LookupsAgree(w)) << "step " << step;
        }
        ASSERT_TRUE(LookupsAgree(other));

        // A new load empties the list, and the lookups with it.
        LoadReplayFromBytes(w, ";M;2;6;5;3\r\n2004-1-1-10-0-0;create_world;" + std::string(30, 'N') + "\r\n",
                            [](const std::string&) {});
        ASSERT_EQ(w.Players.Last(), 0);
        ASSERT_TRUE(LookupsAgree(w));
        EXPECT_EQ(FindPlayer(w, ""), 0);
    }
}

// Before the first load the world holds only the placeholder, and a list may hold no
// element at all: neither finds anybody, not even by the placeholder's empty name.
TEST(PlayerList, NoPlayersAtAllFindsNone)
{
    World fresh;
    ASSERT_EQ(fresh.Players.Last(), 0);
    World empty;
    empty.Players = PlayerList();
    ASSERT_EQ(empty.Players.Last(), -1);
    for (const World* w : {&fresh, &empty}) {
        EXPECT_EQ(FindPlayer(*w, ""), 0);
        EXPECT_EQ(FindPlayer(*w, "Brouk"), 0);
        EXPECT_EQ(w->Players.FirstOnPost(""), 0);
    }
}

}  // namespace
}  // namespace quillmoor
