#include "model/field_info.h"

// own
#include "model/cell_address.h"
#include "model/values.h"

// std
#include <string_view>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;

// The caption of a terrain code; none for a code without one.
std::optional<std::string> TerrainCaption(std::string_view terrain)
{
    if (terrain == "N"sv)
        return "Normalni";
    if (terrain == "B"sv)
        return "Bazina";
    if (terrain == "S"sv)
        return "Skala";
    return std::nullopt;
}

// A field that shows only a state, with the other three labels empty.
FieldInfo StateOnly(const char* state)
{
    return FieldInfo{std::string(), state, std::string(), std::string()};
}

}  // namespace

FieldInfo DescribeField(const World& world, int64_t k, ViewMode mode)
{
    const Cell& cell = world.Cells[k];
    // An impassable field is known to everyone, even under the fog.
    if (cell.Terrain == "X"sv)
        return StateOnly("Nedobytne pole");
    if (!cell.Known)
        return StateOnly("nezname uzemi");
    if (cell.Owner.empty())
        return StateOnly("volne uzemi");

    FieldInfo info;
    info.Terrain = TerrainCaption(cell.Terrain);
    info.Owner = cell.Owner;
    // An owner who is no player resolves to the placeholder, whose team is "": shown.
    const std::string& team = world.Players[FindPlayer(world, cell.Owner)].Team;
    if (!InspectorShowsArmy(team, mode)) {
        info.ArmyType = "neznamy";
        info.ArmyCount = "neznamo";
    } else {
        info.ArmyType = cell.ArmyType;
        info.ArmyCount = Decimal(cell.ArmyCount);
    }
    return info;
}

std::string DescribeFieldLine(const World& world, int64_t k, ViewMode mode)
{
    const FieldInfo info = DescribeField(world, k, mode);
    std::string line;
    if (world.MapCols <= 0 || HasColumnLetter(CellPlaceOf(world, k).column))
        line = CellName(world, k) + ":";
    const auto add = [&line](std::string_view caption, const std::string& value) {
        if (value.empty())
            return;
        if (!line.empty() && line.back() != ':')
            line += ",";
        if (!line.empty())
            line += " ";
        if (!caption.empty()) {
            line += caption;
            line += " ";
        }
        line += value;
    };
    // A field with only a state names it without a caption: it is what the field is.
    const bool stateOnly = (!info.Terrain || info.Terrain->empty()) && info.ArmyType.empty() && info.ArmyCount.empty();
    if (info.Terrain)
        add("Typ"sv, *info.Terrain);
    add(stateOnly ? ""sv : "Vlastnik"sv, info.Owner);
    add("Typ armady"sv, info.ArmyType);
    add("Pocet armady"sv, info.ArmyCount);
    return line;
}

}  // namespace quillmoor
