#include "model/cell_address.h"

// own
#include "model/code_page.h"
#include "model/values.h"

namespace quillmoor {

int16_t CellIndex(const World& world, std::string_view name)
{
    if (TrimSpaces(name).empty())
        return 0;
    // The untrimmed name: a leading blank is the column letter, and the rest must then be
    // a number on its own.
    const int64_t column = FirstCharCode(name) - 65;
    const int64_t row = ReadWholeNumber(name.substr(Utf8CharLength(name, 0)));
    // |row| * 255 stays far inside int64 whenever the result can fit 16 bits at all.
    if (world.MapCols != 0 && (row > INT32_MAX || row < INT32_MIN))
        Raise(desc::kOverflow);
    const int16_t index = Checked16(column + row * world.MapCols);
    return Add16(index, 1);
}

int16_t FindPlayer(const World& world, std::string_view name)
{
    const int64_t last = world.Players.Last();
    for (int64_t k = 1; k <= last; ++k) {
        if (world.Players[k].Name == name)
            return Checked16(k);
    }
    return 0;
}

std::string ColumnLetter(int64_t column)
{
    return CharFromCode(65 + column);
}

std::string CellName(const World& world, int64_t index)
{
    if (world.MapCols == 0)
        Raise(desc::kDivisionByZero);
    const int64_t k = index - 1;
    // Floor division, as the game's integer division and modulo of non-negative indices.
    int64_t row = k / world.MapCols;
    int64_t column = k % world.MapCols;
    if (column < 0) {
        column += world.MapCols;
        --row;
    }
    return ColumnLetter(column) + Decimal(row);
}

}  // namespace quillmoor
