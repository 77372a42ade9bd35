#include "model/cell_address.h"

// own
#include "model/code_page.h"
#include "model/values.h"

namespace quillmoor {

int16_t CellIndex(const World& world, std::string_view name)
{
    // Names as the game writes them (an ASCII letter and up to four digits) are by far the
    // most common: read them directly. Everything else takes the general way below.
    if (name.size() >= 2 && name.size() <= 5 && static_cast<unsigned char>(name[0]) < 0x80 && name[0] != ' ') {
        int64_t row = 0;
        bool digits = true;
        for (size_t i = 1; i < name.size(); ++i) {
            const char ch = name[i];
            digits = digits && ch >= '0' && ch <= '9';
            row = row * 10 + (ch - '0');
        }
        if (digits)
            return Add16(Checked16(static_cast<unsigned char>(name[0]) - kCodeOfA + row * world.MapCols), 1);
    }
    if (TrimSpaces(name).empty())
        return 0;
    // The untrimmed name: a leading blank is the column letter, and the rest must then be
    // a number on its own.
    const int64_t column = FirstCharCode(name) - kCodeOfA;
    const int64_t row = ReadWholeNumber(name.substr(Utf8CharLength(name, 0)));
    // |row| * 255 stays far inside int64 whenever the result can fit 16 bits at all.
    if (world.MapCols != 0 && (row > INT32_MAX || row < INT32_MIN))
        Raise(desc::kOverflow);
    const int16_t index = Checked16(column + row * world.MapCols);
    return Add16(index, 1);
}

int16_t FindPlayer(const World& world, std::string_view name)
{
    // The index answers what a walk from index 1 finds first.
    return Checked16(world.Players.FirstNamed(name));
}

std::string ColumnLetter(int64_t column)
{
    return CharFromCode(kCodeOfA + column);
}

bool HasColumnLetter(int64_t column)
{
    constexpr int64_t kLastCode = 255;
    return column >= 0 && kCodeOfA + column <= kLastCode;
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
