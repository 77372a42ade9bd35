// Field names to indices and back, and the player lookup.
// own
#include "model/cell_address.h"
#include "model/failure.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

namespace quillmoor {
namespace {

TEST(CellIndex, NamesOnASixBySixMap)
{
    const World w = test::MakeWorld(6, 5);
    const struct {
        const char* name;
        int16_t index;
    } cases[] = {{"A0", 1}, {"F0", 6}, {"A1", 7}, {"E3", 23}, {"F4", 30}, {"C12", 75}, {"a0", 33},
                 {"A 3", 19}, {"B1 ", 8}, {"", 0}, {"   ", 0}, {"[0", 27}, {"A-1", -5},
                 // leading zeros of any count, read as the general way reads them
                 {"A00003", 19}, {"A0000000000000000000000000003", 19}, {"B+1", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(CellIndex(w, c.name), c.index) << c.name;
}

TEST(CellIndex, UnreadableRowsFail)
{
    const World w = test::MakeWorld(6, 5);
    const struct {
        const char* name;
        const char* description;
    } cases[] = {{"A", "Type mismatch"},   {" B1", "Type mismatch"}, {"A1x", "Type mismatch"},
                 {"A1.5", "Type mismatch"}, {"A9999", "Overflow"},    {"A99999999999", "Overflow"},
                 // rows whose product with the 6 columns leaves 64 bits, never wrapping to a field
                 {"A3074457345618258603", "Overflow"}, {"A9223372036854775807", "Overflow"},
                 {"A -9223372036854775808", "Overflow"}};
    for (const auto& c : cases) {
        try {
            CellIndex(w, c.name);
            ADD_FAILURE() << c.name;
        } catch (const Failure& f) {
            EXPECT_EQ(f.description(), c.description) << c.name;
        }
    }
}

TEST(CellIndex, CzechLettersCountByTheirCodePageByte)
{
    const World w = test::MakeWorld(6, 5);
    // "Š" is 0x8A in Windows-1250: column 138 - 65.
    EXPECT_EQ(CellIndex(w, "Š0"), 0x8A - 65 + 1);
}

TEST(CellIndexOrNone, AFieldOfTheMapOrNone)
{
    const World w = test::MakeWorld(6, 5);
    const struct {
        const char* name;
        int64_t index;
    } cases[] = {{"A0", 1}, {"F4", 30}, {"G0", 7},  // past the last column: the next row's field
                 {"", 0}, {"   ", 0},                // the placeholder, as CellIndex gives it
                 {"A5", -1}, {"Z9", -1}, {"A-1", -1},  // outside Cells
                 {"A", -1}, {"A1x", -1}, {"A9999", -1}};  // not read at all
    for (const auto& c : cases)
        EXPECT_EQ(CellIndexOrNone(w, c.name), c.index) << c.name;
}

TEST(CellName, InverseOfTheIndex)
{
    const World w = test::MakeWorld(6, 5);
    for (int k = 1; k <= 30; ++k)
        EXPECT_EQ(CellIndex(w, CellName(w, k)), k);
    EXPECT_EQ(CellName(w, 1), "A0");
    EXPECT_EQ(CellName(w, 6), "F0");
    EXPECT_EQ(CellName(w, 7), "A1");
    EXPECT_EQ(CellName(w, 30), "F4");
    const World wide = test::MakeWorld(30, 1);
    EXPECT_EQ(CellName(wide, 27), "[0");
    EXPECT_EQ(ColumnLetter(26), "[");
    EXPECT_THROW(ColumnLetter(191), Failure);  // past the last code of the code page
}

TEST(FindPlayer, ExactFirstMatchOrPlaceholder)
{
    World w = test::MakeWorld(6, 5);
    for (const char* name : {"Brouk", "Cvrcek", "Brouk"})
        w.Players.Append(Player{.Name = name});
    EXPECT_EQ(FindPlayer(w, "Cvrcek"), 2);
    EXPECT_EQ(FindPlayer(w, "Brouk"), 1);
    EXPECT_EQ(FindPlayer(w, "cvrcek"), 0);
    EXPECT_EQ(FindPlayer(w, "Brouk "), 0);
    EXPECT_EQ(FindPlayer(w, ""), 0);
    World empty;
    EXPECT_EQ(FindPlayer(empty, "Brouk"), 0);
}

}  // namespace
}  // namespace quillmoor
