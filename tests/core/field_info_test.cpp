// The field inspector's texts for one field in each view mode, and the map's rule for the
// same fields beside them: the two fogs differ on purpose (an owner who is no player).
// own
#include "model/field_info.h"
#include "model/map_tiles.h"
#include "test_helpers.h"

// std
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmoor::test {
namespace {

struct FieldCase {
    const char* name;
    std::string terrain;
    std::string owner;  // "Ales" (les), "Bara" (louka), "Nikdo" (no player) or ""
    bool known;
    ViewMode mode;
    FieldInfo expected;
};

// Ales (les) and Bara (louka) on a 2 x 1 map; field 1 is the one described, with 4 units
// of "Komár" on it.
World FieldWorld(const FieldCase& c)
{
    World world = MakeWorld(2, 1);
    world.Players.Append(Player{.Name = "Ales", .Team = "les", .HQ = "B0"});
    world.Players.Append(Player{.Name = "Bara", .Team = "louka", .HQ = "B0"});
    Cell& cell = world.Cells[1];
    cell.Terrain = c.terrain;
    cell.Owner = c.owner;
    cell.ArmyType = "Komár";
    cell.ArmyCount = 4;
    cell.Known = c.known;
    return world;
}

FieldInfo State(const char* text)
{
    return FieldInfo{std::string(), text, std::string(), std::string()};
}

FieldInfo Owned(std::optional<std::string> terrain, const char* owner, bool armyShown)
{
    if (armyShown)
        return FieldInfo{std::move(terrain), owner, "Komár", "4"};
    return FieldInfo{std::move(terrain), owner, "neznamy", "neznamo"};
}

class DescribeFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DescribeFieldTest, GivesTheInspectorsTexts)
{
    const FieldCase& c = GetParam();
    const World world = FieldWorld(c);
    const FieldInfo info = DescribeField(world, 1, c.mode);
    EXPECT_EQ(info, c.expected);
    // The owner shown is the field's own text, not a copy: a name of megabytes on every
    // field of the map would be copied once per field described.
    if (info.Owner == world.Cells[1].Owner.str()) {
        EXPECT_TRUE(info.Owner.SameAs(world.Cells[1].Owner));
    }
}

const FieldCase kFieldCases[] = {
    // The states: the other three labels are cleared.
    {"impassable_even_in_the_fog", "X", "Ales", false, ViewMode::AsLouka, State("Nedobytne pole")},
    {"impassable_known", "X", "", true, ViewMode::All, State("Nedobytne pole")},
    {"fog", "N", "Ales", false, ViewMode::AsLes, State("nezname uzemi")},
    {"free", "B", "", true, ViewMode::All, State("volne uzemi")},
    // Owned and known: the terrain caption, the owner, and the army unless the field is
    // the other team's.
    {"les_field_in_videt_vse", "N", "Ales", true, ViewMode::All, Owned("Normalni", "Ales", true)},
    {"les_field_as_les", "B", "Ales", true, ViewMode::AsLes, Owned("Bazina", "Ales", true)},
    {"les_field_as_louka", "S", "Ales", true, ViewMode::AsLouka, Owned("Skala", "Ales", false)},
    {"louka_field_as_les", "N", "Bara", true, ViewMode::AsLes, Owned("Normalni", "Bara", false)},
    {"louka_field_as_louka", "N", "Bara", true, ViewMode::AsLouka, Owned("Normalni", "Bara", true)},
    // An owner who is no player has the placeholder's team "": nothing hides the army.
    {"no_player_as_les", "N", "Nikdo", true, ViewMode::AsLes, Owned("Normalni", "Nikdo", true)},
    {"no_player_as_louka", "N", "Nikdo", true, ViewMode::AsLouka, Owned("Normalni", "Nikdo", true)},
    // A terrain code without a caption leaves the terrain label as it is.
    {"unknown_terrain_keeps_the_label", "Q", "Ales", true, ViewMode::All, Owned(std::nullopt, "Ales", true)},
    {"empty_terrain_keeps_the_label", "", "Bara", true, ViewMode::All, Owned(std::nullopt, "Bara", true)},
};

INSTANTIATE_TEST_SUITE_P(Fields, DescribeFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line a screen reader reads for a tile: the field's name and the inspector's values,
// each after its caption; a state alone; a terrain without a caption left out.
TEST(DescribeFieldLine, NamesTheFieldAndTheInspectorsValues)
{
    const struct {
        FieldCase field;
        const char* line;
    } rows[] = {
        {{"owned", "N", "Ales", true, ViewMode::All, {}}, "A0: Typ Normalni, Vlastnik Ales, Typ armady Komár, Pocet armady 4"},
        {{"hidden_army", "S", "Ales", true, ViewMode::AsLouka, {}},
         "A0: Typ Skala, Vlastnik Ales, Typ armady neznamy, Pocet armady neznamo"},
        {{"fog", "N", "Ales", false, ViewMode::AsLes, {}}, "A0: nezname uzemi"},
        {{"free", "B", "", true, ViewMode::All, {}}, "A0: volne uzemi"},
        {{"impassable", "X", "", true, ViewMode::All, {}}, "A0: Nedobytne pole"},
        {{"no_caption", "Q", "Bara", true, ViewMode::All, {}}, "A0: Vlastnik Bara, Typ armady Komár, Pocet armady 4"},
    };
    for (const auto& row : rows) {
        const World world = FieldWorld(row.field);
        EXPECT_EQ(DescribeFieldLine(world, 1, row.field.mode), row.line) << row.field.name;
    }
    // The second field of the map carries its own name.
    World world = MakeWorld(2, 1);
    world.Cells[2].Terrain = "B";
    world.Cells[2].Known = true;
    EXPECT_EQ(DescribeFieldLine(world, 2, ViewMode::All), "B0: volne uzemi");
    EXPECT_THROW(DescribeFieldLine(world, 3, ViewMode::All), Failure);
}

TEST(DescribeField, AFieldOutsideTheMapIsSubscriptOutOfRange)
{
    const World world = MakeWorld(2, 1);
    EXPECT_THROW(DescribeField(world, 3, ViewMode::All), Failure);
    EXPECT_THROW(DescribeField(world, -1, ViewMode::All), Failure);
}

// The map's rule beside the inspector's: they agree for the two teams and differ only
// for a team that is neither.
TEST(VisibilityRules, MapAndInspectorDifferOnlyForAnOwnerOfNoTeam)
{
    struct Row {
        const char* team;
        ViewMode mode;
        bool map;
        bool inspector;
    };
    const Row rows[] = {
        {"les", ViewMode::All, true, true},     {"les", ViewMode::AsLes, true, true},
        {"les", ViewMode::AsLouka, false, false}, {"louka", ViewMode::All, true, true},
        {"louka", ViewMode::AsLouka, true, true}, {"louka", ViewMode::AsLes, false, false},
        {"", ViewMode::All, false, true},        {"", ViewMode::AsLes, false, true},
        {"", ViewMode::AsLouka, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.team) + " in mode " + std::to_string(static_cast<int>(r.mode)));
        EXPECT_EQ(MapShowsDetails(r.team, r.mode), r.map);
        EXPECT_EQ(InspectorShowsArmy(r.team, r.mode), r.inspector);
    }
}

}  // namespace
}  // namespace quillmoor::test
