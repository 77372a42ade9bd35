// Whether a text typed into the field box names a field of the map: the column letter
// must be a column of the map and the rest a plain row number of the map.
// own
#include "model/cell_name_check.h"
#include "test_helpers.h"

// third party
#include <gtest/gtest.h>

// std
#include <string>

namespace quillmoor {
namespace {

TEST(IsValidCellName, OnASixByFiveMap)
{
    const World w = test::MakeWorld(6, 5);
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"A0", true},     {"F4", true},      {"C2", true},    {"A 3", true},   // a blank before the row
        {"B1 ", true},    {"A03", true},     {"A+3", true},   {"G0", false},   // column 6 is past the map
        {"A5", false},    {"A-1", false},    {"a0", false},   {"@0", false},   // before "A"
        {"", false},      {"A", false},      {" B1", false},  {"C1x", false},
        {"A1.5", false},  {"A1.0", false},   {"A1e0", false}, {"A&H1", false},
        {"A99999999999999999999", false},    {"\xC5\xA0" "0", false},          // "Š": column 73
        {"A\t1", false},  {"\xFF" "0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidCellName(w, c.text), c.valid) << c.text;
}

TEST(IsValidCellName, ColumnsPastZOnAWideMap)
{
    // Column 26 is "[", column 32 "a": on a map that wide they are fields like any other.
    const World w = test::MakeWorld(40, 1);
    for (const char* text : {"[0", "a0", "Z0"})
        EXPECT_TRUE(IsValidCellName(w, text)) << text;
    EXPECT_FALSE(IsValidCellName(w, "i0"));  // column 40
    EXPECT_FALSE(IsValidCellName(w, "A1"));  // row 1 of a map of one row
    EXPECT_FALSE(IsValidCellName(test::MakeWorld(0, 0), "A0"));
}

}  // namespace
}  // namespace quillmoor
