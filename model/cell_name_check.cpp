/*
 * Splits the text into column character and row digits, checks each against the map, and turns any
 * Failure into false.
 */
#include "model/cell_name_check.h"

// own
#include "model/cell_address.h"
#include "model/code_page.h"
#include "model/failure.h"
#include "model/values.h"

namespace quillmoor {

bool IsValidCellName(const World& world, std::string_view text)
{
    if (text.empty())
        return false;
    try {
        const int64_t column = FirstCharCode(text) - kCodeOfA;
        // With MapCols 3, codes 65 to 67 pass; with 0, no column does.
        if (column < 0 || column > world.MapCols - 1)
            return false;
        const std::string_view rest = text.substr(Utf8CharLength(text, 0));
        const int64_t row = RoundTo16(ReadLeadingNumber(rest));
        if (row < 0 || row > world.MapRows - 1)
            return false;
        // The strict read raises on "C1x", which the catch turns into false.
        return ReadWholeNumber(rest) == row;
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace quillmoor
