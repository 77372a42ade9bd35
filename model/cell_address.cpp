#include "model/cell_address.h"

// own
#include "model/code_page.h"
#include "model/failure.h"
#include "model/values.h"

namespace quillmoor {

int16_t CellIndex(const World& world, std::string_view name)
{
    int64_t column = 0;
    int64_t row = 0;
    // Names as the game writes them (an ASCII letter and digits) are by far the most
    // common: read them directly. Everything else takes the general way below.
    const bool plain = name.size() >= 2 && static_cast<unsigned char>(name[0]) < 0x80 && name[0] != ' ';
    if (const std::optional<uint64_t> digits = plain ? ReadDigits(name.substr(1)) : std::nullopt) {
        if (*digits > static_cast<uint64_t>(INT64_MAX))
            Raise(desc::kOverflow);  // as the general way reads it
        column = static_cast<unsigned char>(name[0]) - kCodeOfA;
        row = static_cast<int64_t>(*digits);
    } else {
        if (TrimSpaces(name).empty())
            return 0;
        // The untrimmed name: a leading blank is the column letter, and the rest must then
        // be a number on its own.
        column = FirstCharCode(name) - kCodeOfA;
        row = ReadWholeNumber(name.substr(Utf8CharLength(name, 0)));
    }
    // |row| * 255 stays far inside int64 whenever the result can fit 16 bits at all.
    if (world.MapCols != 0 && (row > INT32_MAX || row < INT32_MIN))
        Raise(desc::kOverflow);
    const int16_t index = Checked16(column + row * world.MapCols);
    return Add16(index, 1);
}

int64_t CellIndexOrNone(const World& world, std::string_view name)
{
    int64_t index = -1;
    const auto failure = CatchFailure([&] { index = CellIndex(world, name); });
    if (failure || index < 0 || index > world.Cells.Last())
        return -1;
    return index;
}

int16_t FindPlayer(const World& world, std::string_view name)
{
    // The index answers what a walk from index 1 finds first.
    return Checked16(world.Players.FirstNamed(name));
}

int16_t FindPlayer(const World& world, const Text& name)
{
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

CellPlace CellPlaceOf(const World& world, int64_t index)
{
    if (world.MapCols == 0)
        Raise(desc::kDivisionByZero);
    const int64_t k = index - 1;
    // Floor division, as the game's integer division and modulo of non-negative indices.
    CellPlace place{k % world.MapCols, k / world.MapCols};
    if (place.column < 0) {
        place.column += world.MapCols;
        --place.row;
    }
    return place;
}

std::string CellName(const World& world, int64_t index)
{
    const CellPlace place = CellPlaceOf(world, index);
    return ColumnLetter(place.column) + Decimal(place.row);
}

}  // namespace quillmoor
