// The game's numbers: the hourly nectar yield of a terrain, the two per-unit values of
// each army type (their sum is the unit price), and the move cost of a step across the
// map. No state, no world access.
#pragma once

// std
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmoor {

// "N" 12, "B" 7, "S" 5, anything else (X, "", lower case) 0.
int16_t TerrainYield(std::string_view terrain);

// No value for a name not in the table (wrong case, missing diacritics, ""), which
// counts as 0 in every sum.
std::optional<int16_t> ArmyValueA(std::string_view armyType);
std::optional<int16_t> ArmyValueB(std::string_view armyType);

// ArmyValueA + ArmyValueB, 0 for a type not in the table.
int64_t UnitPrice(std::string_view armyType);

// floor(factor * sqrt(columns^2 + rows^2)) between two field names, in 16-bit steps. A
// step that overflows or cannot be evaluated is skipped and the next runs with the values
// as they were; the distance itself never fails. Factors: 2 move, 5 attack, 4 attack on rock.
int16_t CellDistance(std::string_view from, std::string_view to, int16_t factor);

}  // namespace quillmoor
