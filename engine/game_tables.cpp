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
    // A row as the game writes it, digits alone, reads as the number they make; anything
    // else is read leniently.
    const std::string_view row = name.substr(Utf8CharLength(name, 0));
    if (row.size() <= 9) {
        if (const std::optional<uint64_t> digits = ReadDigits(row))
            return static_cast<double>(*digits);
    }
    return ReadLeadingNumber(row);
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
    return int64_t{ArmyValueA(armyType).value_or(0)} + ArmyValueB(armyType).value_or(0);
}

int16_t CellDistance(std::string_view from, std::string_view to, int16_t factor)
{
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
