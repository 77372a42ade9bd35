// What the field inspector says about one field in a view mode: the terrain caption, the
// owner, the army type and the unit count. The window's inspector and the soak test both
// call DescribeField, so the texts have one source.
//
// The inspector's fog differs from the map's on purpose (see map_tiles.h, which keeps the
// two rules side by side): it hides an army only on the other team's fields.
#pragma once

// own
#include "model/map_tiles.h"
#include "model/world.h"

// std
#include <cstdint>
#include <optional>
#include <string>

namespace quillmoor {

struct FieldInfo {
    std::optional<std::string> Terrain;  // empty: the terrain label keeps what it shows
    Text Owner;  // the field's own text of the name: a name of megabytes is not copied per field
    std::string ArmyType;
    std::string ArmyCount;
    friend bool operator==(const FieldInfo&, const FieldInfo&) = default;
};

// Field k as the last fog marking left it. Raises "Subscript out of range" for a k that
// is not a field of the map.
FieldInfo DescribeField(const World& world, int64_t k, ViewMode mode);

// The same as one line, as a screen reader reads a map tile: the field's name, then each
// of the inspector's values after its caption, as "C4: Typ Normalni, Vlastnik Brouk, Typ
// armady Komar, Pocet armady 5", or the field's state alone ("C4: nezname uzemi"). Empty
// values and a terrain without a caption are left out; a field of a column with no letter
// has no name and starts with its values.
std::string DescribeFieldLine(const World& world, int64_t k, ViewMode mode);

}  // namespace quillmoor
