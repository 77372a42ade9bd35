// The map view: the grid of tiles with its coordinate labels (RefreshAr), the drawing
// with the fog of war (Zobraz), the view-mode buttons and the tile clicks.
//
// Positions follow the window's design in twips: tile of column c, row r at left
// W / 2 + 150 + 300 c and top 2650 + 300 (r + 1), W being the window's outer width when
// the grid is built; column letters one tile above the first row, row numbers one tile
// left of the first column. They are computed in wide integers and doubles, so every map
// within the 255-field limit builds; tiles beyond the client area are simply cut off.
// The grid keeps its place when the window is resized later.
#include "ui/frm_main.h"

// own
#include "model/cell_address.h"
#include "model/map_tiles.h"
#include "ui/toolkit/caption.h"
#include "ui/toolkit/twips.h"

// Qt
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

// std
#include <cstdint>
#include <string>
#include <vector>

using namespace quillmoor;
namespace tk = quillmoor::toolkit;

namespace {

// The heading of a 0-based column: empty for a column without a letter, whose label
// stands in its place like any other.
QString ColumnCaption(int64_t column)
{
    if (!HasColumnLetter(column))
        return QString();
    return tk::Caption(ColumnLetter(column));
}

// The name of field k as the field box shows it; "" for a field of a column without a
// letter, which no name can reach.
QString FieldCaption(const World& world, int k)
{
    if (world.MapCols > 0 && !HasColumnLetter(CellPlaceOf(world, k).column))
        return QString();
    return tk::Caption(CellName(world, k));
}

}  // namespace

void frmMain::RefreshAr()
{
    const double outerWidth = tk::WindowOuterTwipsWidth(this);
    const int64_t rows = m_world.MapRows;
    const int64_t cols = m_world.MapCols;

    for (int64_t i = 1; i <= rows; ++i) {
        for (int64_t j = 1; j <= cols; ++j) {
            const int k = static_cast<int>(CellIndexAt(m_world, j - 1, i - 1));
            tk::PictureBox* tile = m.Load(k);
            tk::SetTwipsGeometry(tile, {outerWidth / 2 + 300.0 * static_cast<double>(j) - 150,
                                        300.0 * static_cast<double>(i) + 2650, 300, 300});
            tile->show();
            // The plain picture until the first drawing: the fog is not marked yet.
            tile->setPicture(il.Picture(tile::kFreeLand));
        }
    }

    for (int64_t j = 1; j <= cols; ++j) {
        QLabel* label = l.Load(l.UBound() + 1);
        tk::SetTwipsGeometry(label, {tk::TwipsLeft(m(static_cast<int>(j))), tk::TwipsTop(m(1)) - tk::TwipsHeight(m(0)),
                                     tk::TwipsWidth(m(1)), tk::TwipsHeight(m(1))});
        label->setText(ColumnCaption(j - 1));
        label->show();
    }
    for (int64_t i = 1; i <= rows; ++i) {
        QLabel* label = l.Load(l.UBound() + 1);
        tk::SetTwipsGeometry(label, {tk::TwipsLeft(m(1)) - tk::TwipsWidth(m(1)),
                                     tk::TwipsTop(m(static_cast<int>(CellIndexAt(m_world, 0, i - 1)))), tk::TwipsWidth(m(1)),
                                     tk::TwipsHeight(m(1))});
        label->setText(QString::number(i - 1));
        label->show();
    }
}

ViewMode frmMain::viewMode() const
{
    if (o(0)->isChecked())
        return ViewMode::AsLouka;
    if (o(1)->isChecked())
        return ViewMode::AsLes;
    return ViewMode::All;
}

void frmMain::Zobraz()
{
    // Every drawing marks the fog afresh and sets the picture of every tile, visible or not.
    const int last = m.UBound();
    const std::vector<int> images = DrawTiles(m_world, viewMode(), last > 0 ? last : 0);
    for (int k = 1; k <= last; ++k)
        m(k)->setPicture(il.Picture(images[static_cast<size_t>(k - 1)]));
}

void frmMain::o_Click(int)
{
    Zobraz();
}

void frmMain::m_Click(int Index)
{
    // Setting the text is the text box's change; inside this handler the guard would
    // refuse it as a second entry, so the change handler is run here, once. A click that
    // writes the same name again refills the panel too.
    {
        const QSignalBlocker quiet(txtPolicko);
        txtPolicko->setText(FieldCaption(m_world, Index));
    }
    txtPolicko_Change();
}
