// The fog of war: what a team sees of the map, clipped at its edges and never wrapping
// from the end of one row to the start of the next.
// own
#include "model/cell_address.h"
#include "model/fog_of_war.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>
#include <vector>

namespace quillmoor {
namespace {

TEST(CellPlace, ColumnAndRowOfEveryFieldAndBack)
{
    const World w = test::MakeWorld(6, 5);
    for (int64_t k = 1; k <= 30; ++k) {
        const CellPlace place = CellPlaceOf(w, k);
        EXPECT_EQ(place.column, (k - 1) % 6) << k;
        EXPECT_EQ(place.row, (k - 1) / 6) << k;
        EXPECT_EQ(CellIndexAt(w, place.column, place.row), k);
    }
    // Below index 1 the division is floored: index 0 is the last column of row -1.
    EXPECT_EQ(CellPlaceOf(w, 0).column, 5);
    EXPECT_EQ(CellPlaceOf(w, 0).row, -1);
    EXPECT_EQ(CellIndexAt(w, 2, 3), CellIndex(w, "C3"));
    EXPECT_THROW(CellPlaceOf(test::MakeWorld(0, 0), 1), Failure);
}

// The map of 4 x 3 fields as rows of "#" (seen) and "." (fog), for one team's fields.
TEST(MarkKnownCells, TheTeamsFieldsAndTheirNeighbours)
{
    const struct {
        std::vector<const char*> held;  // fields of the team "les"
        const char* seen;
    } cases[] = {
        {{}, "....|....|...."},
        {{"A0"}, "##..|##..|...."},
        {{"D0"}, "..##|..##|...."},  // the row's end does not wrap to the next row's start
        {{"A1"}, "##..|##..|##.."},
        {{"D1"}, "..##|..##|..##"},
        {{"B1"}, "###.|###.|###."},
        {{"D2", "A0"}, "##..|####|..##"},
    };
    for (const auto& c : cases) {
        World w = test::MakeWorld(4, 3);
        Player les;
        les.Name = "Brouk";
        les.Team = "les";
        w.Players.Append(les);
        Player louka;
        louka.Name = "Cvrcek";
        louka.Team = "louka";
        w.Players.Append(louka);
        w.Cells[CellIndex(w, "C2")].Owner = "Cvrcek";  // another team's field shows nothing
        for (const char* name : c.held)
            w.Cells[CellIndex(w, name)].Owner = "Brouk";
        MarkKnownCells(w, "les");
        std::string seen;
        for (int64_t k = 1; k <= 12; ++k) {
            if (k > 1 && CellPlaceOf(w, k).column == 0)
                seen += '|';
            seen += w.Cells[k].Known ? '#' : '.';
        }
        EXPECT_EQ(seen, c.seen) << (c.held.empty() ? "" : c.held.front());
        MarkKnownCells(w, "");
        for (int64_t k = 1; k <= 12; ++k)
            EXPECT_TRUE(w.Cells[k].Known) << k;
    }
}

}  // namespace
}  // namespace quillmoor
