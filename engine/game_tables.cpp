#include "engine/game_tables.h"

// own
#include "model/code_page.h"
#include "model/failure.h"
#include "model/values.h"

// std
#include <array>
#include <cmath>

namespace quillmoor {

namespace {

struct ArmyRow {
    std::string_view name;
    int16_t valueA;
    int16_t valueB;
};

// UTF-8 names, as the loader decodes them from Windows-1250.
constexpr std::array<ArmyRow, 6> kArmies{{
    {"Beruška", 3, 5},
    {"Chrobák", 6, 4},
    {"Vosička", 5, 7},
    {"Komár", 1, 1},
    {"Hovado", 1, 9},
    {"Šváb", 15, 2},
}};

const ArmyRow* FindArmy(std::string_view armyType)
{
    for (const ArmyRow& row : kArmies) {
        if (row.name == armyType)
            return &row;
    }
    return nullptr;
}

// The leading number after the first character, as the distance reads rows.
double RowOf(std::string_view name)
{
    if (name.empty())
        return 0.0;
    return ReadLeadingNumber(name.substr(Utf8CharLength(name, 0)));
}

}  // namespace

int16_t TerrainYield(std::string_view terrain)
{
    if (terrain == "N")
        return 12;
    if (terrain == "B")
        return 7;
    if (terrain == "S")
        return 5;
    return 0;
}

std::optional<int16_t> ArmyValueA(std::string_view armyType)
{
    const ArmyRow* row = FindArmy(armyType);
    return row ? std::optional<int16_t>(row->valueA) : std::nullopt;
}

std::optional<int16_t> ArmyValueB(std::string_view armyType)
{
    const ArmyRow* row = FindArmy(armyType);
    return row ? std::optional<int16_t>(row->valueB) : std::nullopt;
}

int64_t UnitPrice(std::string_view armyType)
{
    const ArmyRow* row = FindArmy(armyType);
    return row ? int64_t{row->valueA} + row->valueB : 0;
}

namespace {

bool Fits16(int64_t value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}

// A name as the game writes it: an ASCII character and a row of one to nine digits. Its
// column code is that character, its row the number the digits make, as the general way
// reads them.
bool PlainName(std::string_view name, int64_t& code, int64_t& row)
{
    if (name.size() < 2 || name.size() > 10 || static_cast<unsigned char>(name[0]) >= 0x80)
        return false;
    int64_t value = 0;
    for (size_t k = 1; k < name.size(); ++k) {
        const unsigned digit = static_cast<unsigned char>(name[k]) - unsigned{'0'};
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    code = static_cast<unsigned char>(name[0]);
    row = value;
    return true;
}

}  // namespace

int16_t CellDistance(std::string_view from, std::string_view to, int16_t factor)
{
    // Two plain names, nearly every move and attack: the steps below with the values read
    // once. Each step that would fail is skipped as there, so the result is the same.
    int64_t fromCode = 0;
    int64_t fromRow = 0;
    int64_t toCode = 0;
    int64_t toRow = 0;
    if (PlainName(from, fromCode, fromRow) && PlainName(to, toCode, toRow)) {
        int64_t dx = fromCode - toCode;  // within 16 bits: both codes are below 128
        if (Fits16(dx * factor))
            dx *= factor;
        int64_t dy = 0;
        if (Fits16(fromRow - toRow))
            dy = fromRow - toRow;  // rows below 10^9 are exact as doubles: no rounding
        if (Fits16(dy * factor))
            dy *= factor;
        if (dx < 0 && Fits16(-dx))
            dx = -dx;
        if (dy < 0 && Fits16(-dy))
            dy = -dy;
        if (!Fits16(dx * dx) || !Fits16(dy * dy) || !Fits16(dx * dx + dy * dy))
            return 0;
        // The square root of a whole number below 2^15 is never within rounding of the next
        // whole number, so cutting it off is its floor.
        return static_cast<int16_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }

    // Each step is tried on its own: a failing one leaves the values as they were.
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t result = 0;
    PassingOverFailure([&] {
        if (from.empty() || to.empty())
            Raise(desc::kInvalidArgument);
        dx = Sub16(FirstCharCode(from) - kCodeOfA, FirstCharCode(to) - kCodeOfA);
    });
    PassingOverFailure([&] { dx = Mul16(dx, factor); });
    PassingOverFailure([&] { dy = RoundTo16(RowOf(from) - RowOf(to)); });
    PassingOverFailure([&] { dy = Mul16(dy, factor); });
    // -32768 has no 16-bit negation; the step is skipped like any other overflow.
    PassingOverFailure([&] { dx = dx < 0 ? Checked16(-int64_t{dx}) : dx; });
    PassingOverFailure([&] { dy = dy < 0 ? Checked16(-int64_t{dy}) : dy; });
    PassingOverFailure([&] {
        const int16_t sum = Add16(Mul16(dx, dx), Mul16(dy, dy));
        result = static_cast<int16_t>(std::floor(std::sqrt(static_cast<double>(sum))));
    });
    return result;
}

}  // namespace quillmoor
