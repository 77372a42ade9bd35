// The map view: the view modes and the fog of war as a table of small maps, the drawing's
// side effects on the world, tile clicks, and drawing with no replay open. The maps are
// written as SetUpMap of ui_test_support.h reads them; the expected pictures are the
// numbers of tile:: in model/map_tiles.h (1 fog, 2 free land, 3-8 les, 9-14 louka, 15
// command post, 16 impassable), row by row.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "model/cell_address.h"
#include "ui_test_support.h"

// Qt
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// std
#include <string>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

QString ShownImages(const frmMain& window)
{
    QStringList rows;
    const int cols = window.world().MapCols;
    for (int r = 0; r < window.world().MapRows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row.append(QString::number(window.TileImageNumber(c + r * cols + 1)));
        rows.append(row.join(QLatin1Char(' ')));
    }
    return rows.join(QLatin1Char('/'));
}

void ClickViewMode(frmMain& window, int mode)
{
    QTest::mouseClick(window.o(mode), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(window.o(mode)->isChecked());
}

}  // namespace

class MapViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenSizeHintNotice(); }

    void viewModesAndFog_data();
    void viewModesAndFog();
    void drawingTurnsAnOwnedVisibleEmptyTerrainIntoNormalLand_data();
    void drawingTurnsAnOwnedVisibleEmptyTerrainIntoNormalLand();
    void everyDrawingMarksTheFogAfresh();
    void tileClickWritesTheCellName();
    void drawingWithNoReplayOpenDoesNothing();
};

void MapViewTest::viewModesAndFog_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("hqAles");
    QTest::addColumn<QString>("hqBara");
    QTest::addColumn<int>("mode");  // 0 "Jako louka", 1 "Jako les", 2 "Videt vse"
    QTest::addColumn<QString>("images");

    const QString mixed = "Na0 Ba2 Sa0 Xa0/Nb0 Bb3 Sb- X.0/N.0 _.0 Na7 Sb9";
    QTest::newRow("Videt vse shows every field") << mixed << "Z9" << "Z9" << 2 << "3 6 7 16/9 12 13 16/2 2 4 14";
    QTest::newRow("Jako les where les holds nothing") << "Nb0 N.0 N.0/N.0 N.0 Xb0" << "Z9" << "A0" << 1 << "1 1 1/1 1 1";
    QTest::newRow("Jako louka where louka holds nothing") << "Na1 N.0/N.0 X.0" << "A0" << "Z9" << 0 << "1 1/1 1";

    // Neighbourhoods, clipped at the edges; the map does not wrap at the row ends.
    const QString free4x3 = "N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0";
    QTest::newRow("corner A0 reveals its 2 x 2 block") << "Na0 N.0 N.0 N.0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0"
                                                       << "Z9" << "Z9" << 1 << "3 2 1 1/2 2 1 1/1 1 1 1";
    QTest::newRow("corner D2 reveals its 2 x 2 block") << "N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 Na0"
                                                       << "Z9" << "Z9" << 1 << "1 1 1 1/1 1 2 2/1 1 2 3";
    QTest::newRow("top edge B0 reveals 3 x 2") << "N.0 Na0 N.0 N.0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0"
                                               << "Z9" << "Z9" << 1 << "2 3 2 1/2 2 2 1/1 1 1 1";
    QTest::newRow("left edge A1 reveals 2 x 3, not the row above's end")
        << "N.0 N.0 N.0 N.0/Na0 N.0 N.0 N.0/N.0 N.0 N.0 N.0" << "Z9" << "Z9" << 1 << "2 2 1 1/3 2 1 1/2 2 1 1";
    QTest::newRow("last column D0 does not reveal the next row's start")
        << "N.0 N.0 N.0 Na0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0" << "Z9" << "Z9" << 1 << "1 1 2 3/1 1 2 2/1 1 1 1";
    QTest::newRow("middle field reveals 3 x 3") << "N.0 N.0 N.0 N.0/N.0 Na0 N.0 N.0/N.0 N.0 N.0 N.0"
                                                << "Z9" << "Z9" << 1 << "2 2 2 1/2 3 2 1/2 2 2 1";
    QTest::newRow("fields apart reveal each their own surroundings")
        << "Na0 N.0 N.0 N.0/N.0 N.0 N.0 N.0/N.0 N.0 N.0 Na0" << "Z9" << "Z9" << 1 << "3 2 1 1/2 2 2 2/1 1 2 3";
    QTest::newRow("free fields reveal nothing") << free4x3 << "Z9" << "Z9" << 1 << "1 1 1 1/1 1 1 1/1 1 1 1";

    // Enemy fields seen from next door show terrain and border colour only.
    const QString border = "Na0 Nb5 N.0/Sb1 Bb2 N.0/N.0 N.0 N.0";
    QTest::newRow("louka seen as les: no army, no pennant") << border << "Z9" << "B0" << 1 << "3 9 1/13 11 1/1 1 1";
    QTest::newRow("louka seen in Videt vse: army and pennant") << border << "Z9" << "B0" << 2 << "3 15 2/14 12 2/2 2 2";
    QTest::newRow("les seen as louka: no army, no pennant") << "Na4 Nb0/Ba3 N.0" << "A0" << "Z9" << 0 << "3 9/5 2";
    QTest::newRow("les seen as les: army and pennant") << "Na4 Nb0/Ba3 N.0" << "A0" << "Z9" << 1 << "15 9/6 2";

    QTest::newRow("no marker for 0 or negative armies") << "Na0 Na- Na1/Nb0 Nb- Nb1" << "Z9" << "Z9" << 2 << "3 3 4/9 9 10";
    QTest::newRow("command post with an army shows the pennant") << "Sa9 Bb9/N.0 N.0" << "A0" << "B0" << 2 << "15 15/2 2";
    QTest::newRow("impassable: fog when hidden, its own picture when seen")
        << "Na0 X.0 N.0 N.0/N.0 N.0 N.0 X.0" << "Z9" << "Z9" << 1 << "3 16 1 1/2 2 1 1";
    QTest::newRow("owned impassable shows the impassable picture") << "Xa5 Xb5" << "A0" << "B0" << 2 << "16 16";
    // Owners of no known team, or no player at all, draw as plain "les" land.
    QTest::newRow("another team: les numbers, no details") << "Bo3 So0 Ng2" << "Z9" << "Z9" << 2 << "5 7 3";
    QTest::newRow("another team reveals nothing as les") << "Bo3 N.0" << "Z9" << "Z9" << 1 << "1 1";
    QTest::newRow("unknown terrain of an owned field draws as normal land") << "Qa0 Qb4" << "Z9" << "Z9" << 2 << "3 10";
    QTest::newRow("a 1 x 1 map") << "Na0" << "A0" << "Z9" << 0 << "1";
}

void MapViewTest::viewModesAndFog()
{
    QFETCH(QString, map);
    QFETCH(QString, hqAles);
    QFETCH(QString, hqBara);
    QFETCH(int, mode);
    QFETCH(QString, images);
    frmMain window;
    window.show();
    SetUpMap(window, map, hqAles, hqBara, QStringLiteral("Z9"));
    ClickViewMode(window, mode);
    QCOMPARE(ShownImages(window), images);
    // The fog flags describe the drawing: a field in the fog is exactly one showing 1.
    for (int k = 1; k <= window.m.UBound(); ++k)
        QCOMPARE(window.world().Cells[k].Known, window.TileImageNumber(k) != tile::kFog);
}

void MapViewTest::drawingTurnsAnOwnedVisibleEmptyTerrainIntoNormalLand_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("images");
    QTest::addColumn<QString>("terrainsAfter");
    QTest::newRow("owned and visible") << "_a0 _b2" << 2 << "3 10" << "N N";
    QTest::newRow("free stays empty") << "_.0 Na0" << 1 << "2 3" << "_ N";
    QTest::newRow("in the fog stays empty") << "Na0 N.0 _b0" << 1 << "3 2 1" << "N N _";
    QTest::newRow("unknown terrain is not changed") << "Qa0 Qb0" << 2 << "3 9" << "Q Q";
}

void MapViewTest::drawingTurnsAnOwnedVisibleEmptyTerrainIntoNormalLand()
{
    QFETCH(QString, map);
    QFETCH(int, mode);
    QFETCH(QString, images);
    QFETCH(QString, terrainsAfter);
    frmMain window;
    window.show();
    SetUpMap(window, map, "Z9", "Z9", "Z9");
    ClickViewMode(window, mode);
    QCOMPARE(ShownImages(window), images);
    QStringList terrains;
    for (int k = 1; k <= window.m.UBound(); ++k) {
        const std::string& t = window.world().Cells[k].Terrain;
        terrains.append(t.empty() ? QStringLiteral("_") : QString::fromStdString(t));
    }
    QCOMPARE(terrains.join(QLatin1Char(' ')), terrainsAfter);
}

void MapViewTest::everyDrawingMarksTheFogAfresh()
{
    frmMain window;
    window.show();
    SetUpMap(window, "Na0 N.0 N.0 Nb0", "Z9", "Z9", "Z9");
    ClickViewMode(window, 1);
    QCOMPARE(ShownImages(window), QStringLiteral("3 2 1 1"));
    ClickViewMode(window, 0);
    QCOMPARE(ShownImages(window), QStringLiteral("1 1 2 9"));
    ClickViewMode(window, 2);
    QCOMPARE(ShownImages(window), QStringLiteral("3 2 2 9"));
    // Clicking the mode already selected draws again, with the world as it is now.
    window.world().Cells[2].Owner = "Bara";
    ClickViewMode(window, 2);
    QCOMPARE(ShownImages(window), QStringLiteral("3 9 2 9"));
}

void MapViewTest::tileClickWritesTheCellName()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SetUpMap(window, "N.0 N.0 N.0 N.0 N.0 N.0 N.0 N.0/N.0 N.0 N.0 N.0 N.0 N.0 N.0 N.0", "Z9", "Z9", "Z9");
    // Third column of the second row of an 8-column map.
    QTest::mouseClick(window.m(11), Qt::LeftButton);
    QCOMPARE(window.txtPolicko->text(), QStringLiteral("C1"));
    QTest::mouseClick(window.m(8), Qt::LeftButton);
    QCOMPARE(window.txtPolicko->text(), QStringLiteral("H0"));
}

void MapViewTest::drawingWithNoReplayOpenDoesNothing()
{
    frmMain window;
    ScriptedDialogs dialogs(window);
    window.show();
    ClickViewMode(window, 1);
    window.Zobraz();
    QCOMPARE(window.m.UBound(), 0);
    QCOMPARE(dialogs.messages, QStringList());
}

QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
