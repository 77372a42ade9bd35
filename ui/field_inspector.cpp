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
#include "ui/toolkit/caption.h"

// Qt
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// std
#include <string>

using namespace quillmoor;

namespace {

// The caption of a terrain code; empty for a code without one.
QString TerrainName(const std::string& terrain)
{
    if (terrain == "N")
        return QStringLiteral("Normalni");
    if (terrain == "B")
        return QStringLiteral("Bazina");
    if (terrain == "S")
        return QStringLiteral("Skala");
    return QString();
}

}  // namespace

void frmMain::txtPolicko_Change()
{
    const std::string text = txtPolicko->text().toStdString();
    // A lone letter is what the box holds after the first typed character; it, and any
    // other text that is no field of the map, leaves the panel as it is.
    if (!IsValidCellName(m_world, text))
        return;
    const Cell& cell = m_world.Cells[CellIndex(m_world, text)];

    const auto showState = [this](const char* owner) {
        lblPTyp->clear();
        lblPVlastnik->setText(QString::fromLatin1(owner));
        lblPTypArmady->clear();
        lblPPArmady->clear();
    };
    // An impassable field is known to everyone, even under the fog.
    if (cell.Terrain == "X") {
        showState("Nedobytne pole");
        return;
    }
    if (!cell.Known) {
        showState("nezname uzemi");
        return;
    }
    if (cell.Owner.empty()) {
        showState("volne uzemi");
        return;
    }

    // A terrain code without a caption leaves the terrain label as it was.
    const QString terrain = TerrainName(cell.Terrain);
    if (!terrain.isEmpty())
        lblPTyp->setText(terrain);
    lblPVlastnik->setText(toolkit::Caption(cell.Owner));
    // An owner who is no player resolves to the placeholder, whose team is "": shown.
    const std::string& team = m_world.Players[FindPlayer(m_world, cell.Owner)].Team;
    const bool hidden = (team == "louka" && o(1)->isChecked()) || (team == "les" && o(0)->isChecked());
    if (hidden) {
        lblPTypArmady->setText(QStringLiteral("neznamy"));
        lblPPArmady->setText(QStringLiteral("neznamo"));
    } else {
        lblPTypArmady->setText(toolkit::Caption(cell.ArmyType));
        lblPPArmady->setText(QString::number(cell.ArmyCount));
    }
}
