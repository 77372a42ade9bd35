// Terrain yields, army values and the move-cost distance.
// own
#include "engine/game_tables.h"

// third party
#include <gtest/gtest.h>

namespace quillmoor {
namespace {

TEST(TerrainYield, Table)
{
    EXPECT_EQ(TerrainYield("N"), 12);
    EXPECT_EQ(TerrainYield("B"), 7);
    EXPECT_EQ(TerrainYield("S"), 5);
    for (const char* t : {"X", "", "n", "NN", " N"})
        EXPECT_EQ(TerrainYield(t), 0) << t;
}

TEST(ArmyValues, PricesAndUnknownTypes)
{
    const struct {
        const char* type;
        int64_t price;
    } cases[] = {{"Beruška", 8}, {"Chrobák", 10}, {"Vosička", 12}, {"Komár", 2}, {"Hovado", 10}, {"Šváb", 17}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ArmyValueA(c.type).has_value()) << c.type;
        EXPECT_EQ(*ArmyValueA(c.type) + *ArmyValueB(c.type), c.price) << c.type;
        EXPECT_EQ(UnitPrice(c.type), c.price);
    }
    EXPECT_EQ(*ArmyValueA("Šváb"), 15);
    EXPECT_EQ(*ArmyValueB("Šváb"), 2);
    for (const char* t : {"Beruska", "beruška", "", "Komár "}) {
        EXPECT_FALSE(ArmyValueA(t).has_value()) << t;
        EXPECT_FALSE(ArmyValueB(t).has_value()) << t;
        EXPECT_EQ(UnitPrice(t), 0);
    }
}

TEST(CellDistance, ScaledStraightLineRoundedDown)
{
    // (to-name from A0, factor 2, factor 4, factor 5)
    const struct {
        const char* to;
        int16_t f2, f4, f5;
    } cases[] = {
        {"B0", 2, 4, 5},  {"B1", 2, 5, 7},  {"C0", 4, 8, 10},  {"C1", 4, 8, 11},
        {"C2", 5, 11, 14}, {"D0", 6, 12, 15}, {"D2", 7, 14, 18}, {"A0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellDistance("A0", c.to, 2), c.f2) << c.to;
        EXPECT_EQ(CellDistance("A0", c.to, 4), c.f4) << c.to;
        EXPECT_EQ(CellDistance("A0", c.to, 5), c.f5) << c.to;
        EXPECT_EQ(CellDistance(c.to, "A0", 5), c.f5) << "symmetric " << c.to;
    }
}

// A name as the game writes it, a letter and digits, is read directly; any other goes the
// general way. A blank after the row sends the same name the general way (the row is then
// a leading number), so both ways are asked the same question and must agree, failing
// steps included.
TEST(CellDistance, PlainNamesReadAsTheGeneralWayReadsThem)
{
    const char* names[] = {"A0", "B1", "C12", "O16", "Z99", "A36", "A37", "A90", "A91", "a0", "~3", " 4", "@7",
                           "A32767", "A32768", "B65535", "A99999", "Q123456789", "A000000012"};
    for (const char* from : names) {
        for (const char* to : names) {
            for (const int16_t factor : {int16_t{2}, int16_t{4}, int16_t{5}, int16_t{0}, int16_t{-3}, int16_t{181},
                                         int16_t{32767}}) {
                const std::string slowFrom = std::string(from) + " ";
                const std::string slowTo = std::string(to) + " ";
                EXPECT_EQ(CellDistance(from, to, factor), CellDistance(slowFrom, slowTo, factor))
                    << from << " -> " << to << " x " << factor;
            }
        }
    }
}

TEST(CellDistance, SkipsFailingSteps)
{
    EXPECT_EQ(CellDistance("A0", "A36", 5), 180);
    EXPECT_EQ(CellDistance("A0", "A37", 5), 0);  // 185 * 185 leaves 16 bits
    EXPECT_EQ(CellDistance("A0", "A90", 2), 180);
    EXPECT_EQ(CellDistance("A0", "A91", 2), 0);
    EXPECT_EQ(CellDistance("", "A3", 2), 6);     // no column difference without a name
    EXPECT_EQ(CellDistance("C0", "", 2), 0);     // rows: 0 - 0
    EXPECT_EQ(CellDistance("A x", "A 2y", 2), 4);  // leading numbers, blanks ignored
    EXPECT_EQ(CellDistance("A0", "A99999", 2), 0); // row difference leaves 16 bits: dy stays 0
    EXPECT_EQ(CellDistance("A0", "A2.5", 2), 4);   // 2.5 rounds to 2
    EXPECT_EQ(CellDistance("A0", "A3.5", 2), 8);
}

}  // namespace
}  // namespace quillmoor
