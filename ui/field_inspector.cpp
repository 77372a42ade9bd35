// The field inspector in the frame "Info o policku": the field named in txtPolicko, with
// its terrain, owner, army type and unit count, under the fog of the current view mode.
//
// The panel is filled only when the text box's text changes (typing or a tile click);
// stepping and changing the view mode leave it showing its last fill. A text that does
// not name a field of the map leaves the four labels as they are. What the fog hides
// follows the fog flags of the last map drawing.
#include "ui/frm_main.h"

// own
#include "model/cell_address.h"
#include "model/cell_name_check.h"
#include "model/field_info.h"
#include "ui/toolkit/caption.h"

// Qt
#include <QLabel>
#include <QLineEdit>

// std
#include <string>

using namespace quillmoor;

void frmMain::txtPolicko_Change()
{
    const std::string text = txtPolicko->text().toStdString();
    // A lone letter is what the box holds after the first typed character; it, and any
    // other text that is no field of the map, leaves the panel as it is.
    if (!IsValidCellName(m_world, text))
        return;
    const FieldInfo info = DescribeField(m_world, CellIndex(m_world, text), viewMode());
    // A terrain code without a caption leaves the terrain label as it was.
    if (info.Terrain)
        lblPTyp->setText(toolkit::Caption(*info.Terrain));
    lblPVlastnik->setText(toolkit::Caption(info.Owner));
    lblPTypArmady->setText(toolkit::Caption(info.ArmyType));
    lblPPArmady->setText(toolkit::Caption(info.ArmyCount));
}
