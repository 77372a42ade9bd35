// The player panel's texts, as the window and the browser page show them: the list entry,
// the values of a player still playing (negative values with their sign, the world's speed
// as the moves per hour), and "Uz nehraje" with three empty values once the command post
// has been taken.
// own
#include "model/player_panel.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

namespace quillmoor {
namespace {

TEST(PlayerPanel, TextsOfPlayersInAndOut)
{
    World w = test::MakeWorld(6, 5);
    w.Speed = 3;
    w.Players.Append(Player{"Brouk", "les", "B1", 15, 500, 12, 4, true});
    w.Players.Append(Player{"Cvrček", "louka", "E3", -2, -40, -1, 0, true});
    w.Players.Append(Player{"Vosa", "les", "A0", 9, 70, 5, 2, false});
    struct Row {
        int64_t index;
        const char* entry;
        PlayerPanelTexts texts;
    };
    const Row rows[] = {
        {1, "Brouk (les)", {"15 (+ 3/hod)", "500 (+ 12/hod)", "B1", "4"}},
        {2, "Cvrček (louka)", {"-2 (+ 3/hod)", "-40 (+ -1/hod)", "E3", "0"}},
        {3, "Vosa (les)", {"", "", "Uz nehraje", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(PlayerListEntry(w.Players[row.index]), row.entry);
        EXPECT_EQ(DescribePlayer(w, row.index), row.texts);
    }
    EXPECT_THROW(DescribePlayer(w, 4), Failure);
}

}  // namespace
}  // namespace quillmoor
