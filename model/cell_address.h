// Field names and player names to indices of the world's arrays, and back.
// A field is named by a column letter (code of "A" plus the column, from 0) and the row
// number (from 0); column c, row r has index c + r * MapCols + 1 in Cells.
// Always use these functions instead of hand-computing an index or a name.
#pragma once

// own
#include "model/code_page.h"
#include "model/world.h"

// std
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmoor {

// Index into Cells of a field name; 0 for an empty or all-blank name. Nothing is compared
// with the map's size: a name beyond the map gives an index the caller's access rejects.
// A row part that is not a whole number raises "Type mismatch"; an index outside the
// 16-bit range raises "Overflow".
int16_t CellIndex(const World& world, std::string_view name);

// The Cells index of a field name, or -1 when the name designates no element of Cells
// (outside the map, or not a field name at all): the engine then stops at that lookup.
// An empty or all-blank name gives 0, the placeholder, as CellIndex does.
int64_t CellIndexOrNone(const World& world, std::string_view name);

// Index into Players of the first player whose Name equals the name exactly; 0 for none.
int16_t FindPlayer(const World& world, std::string_view name);
// The same for a stored text (an owner, an event's name), whose hash is worked out once.
int16_t FindPlayer(const World& world, const Text& name);
inline int16_t FindPlayer(const World& world, const std::string& name) { return FindPlayer(world, std::string_view(name)); }
inline int16_t FindPlayer(const World& world, const char* name) { return FindPlayer(world, std::string_view(name)); }

// The column letter of a 0-based column: the character with code kCodeOfA + column.
std::string ColumnLetter(int64_t column);

// Whether a 0-based column has a letter: the code page ends at code 255, so column 190 is
// the last one named. Later columns of a wide map have no name, and no event can name
// their fields.
bool HasColumnLetter(int64_t column);

// The 0-based column and row of a field.
struct CellPlace {
    int64_t column = 0;
    int64_t row = 0;
};

// The column and row of the field with index k, by floor division as the game divides
// (index 1 is column 0, row 0). A map without columns raises "Division by zero".
CellPlace CellPlaceOf(const World& world, int64_t index);

// The index of the field in a column and row: column + row * MapCols + 1. Nothing is
// compared with the map's size.
inline int64_t CellIndexAt(const World& world, int64_t column, int64_t row)
{
    return column + row * world.MapCols + 1;
}

// The name of the field with index k >= 1, as the window forms it: "A0", "B0", ..., "A1".
std::string CellName(const World& world, int64_t index);

}  // namespace quillmoor
