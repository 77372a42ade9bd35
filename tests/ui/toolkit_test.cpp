// The toolkit layer under the window: twips, control arrays, the handler guard, the
// image list, the two real modal dialogs, the settings that stay off the disk, the
// toolkit's Czech texts, and what the viewer keeps from the desktop: its platform theme,
// its native dialogs, a session bus launched for it, file contents read for the dialog.
// The test starts as the viewer does: the process is prepared before the application.
// own
#include "ui_test_support.h"
#include "model/failure.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/image_list.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/twips.h"

// Qt
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// std
#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillmoor;
using namespace quillmoor::toolkit;

namespace {

// Runs check on the modal dialog once it is open, then lets close end it.
template <typename Dialog>
void WhenModalOpens(const std::function<void(Dialog*)>& check)
{
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal dialog of the expected kind is open");
        check(dialog);
    });
}

}  // namespace

class ToolkitTest : public QObject {
    Q_OBJECT
public:
    // As the viewer's main(): the process is prepared before the application is made.
    static void initMain() { PrepareProcess(); }

private slots:
    void initTestCase();
    void twipsToPixels_data();
    void twipsToPixels();
    void twipsGeometryKeepsFractionsUntilMovedByPixels();

    void tileShowsItsPictureUnsmoothedOnAScaledScreen();
    void tileRepaintsOnlyWhenItsPictureChanges();

    void controlArrayCreatesFromTemplateHidden();
    void controlArrayIndicesAndRemoval();
    void controlArrayReportsTheClickedIndex();

    void guardRefusesANestedHandler();
    void guardShowsTheBareDescriptionAndRecovers_data();
    void guardShowsTheBareDescriptionAndRecovers();

    void imageListHoldsSixteenPicturesOfTwentyPixels();
    void imageListLoadsItsPicturesWhenFirstAsked();
    void imageListPicturesFollowTheTable_data();
    void imageListPicturesFollowTheTable();
    void windowIconHasSixteenColours();

    void messageBoxHasTitleTextAndOneOkButton();
    void fileDialogIsModalWithoutFilterAndCancelGivesEmpty();
    void fileDialogIsTheToolkitsOwnOnEveryDesktop();
    void picturesScaleWithEvenBorders();
    void fileDialogNamesFileTypesInCzechUnderAnyLocale();
    void fileDialogTypesFilesByTheirNamesOnly_data();
    void fileDialogTypesFilesByTheirNamesOnly();

    void sessionBusIsDisabledOnlyWhereThereIsNone_data();
    void sessionBusIsDisabledOnlyWhereThereIsNone();

    void settingsOfTheToolkitStayOffTheDisk();
    // Last: the Czech texts stay loaded for the rest of the run.
    void fileDialogSpeaksCzech();

private:
    // The configuration and home folders of the run: the dialogs must leave them empty.
    QTemporaryDir m_config;
};

void ToolkitTest::initTestCase()
{
    uitest::QuietOffscreenSizeHintNotice();
    QVERIFY(m_config.isValid());
    QVERIFY(QDir(m_config.path()).mkdir(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("config"))));
    // As the viewer starts: before any dialog is made.
    KeepNoSettings();
}

void ToolkitTest::twipsToPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one pixel") << 15.0 << 1;
    QTest::newRow("tile") << 300.0 << 20;
    QTest::newRow("first tile row top") << 2950.0 << 197;  // 196 2/3
    QTest::newRow("column label top") << 2650.0 << 177;    // 176 2/3
    QTest::newRow("text box top") << 200.0 << 13;          // 13 1/3
    QTest::newRow("half pixel rounds up") << 7.5 << 1;
    QTest::newRow("zero") << 0.0 << 0;
}

void ToolkitTest::twipsToPixels()
{
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips), pixels);
}

void ToolkitTest::twipsGeometryKeepsFractionsUntilMovedByPixels()
{
    QWidget parent;
    QWidget child(&parent);
    SetTwipsGeometry(&child, {3472.5, 200, 300, 285});
    QCOMPARE(child.geometry(), QRect(232, 13, 20, 19));
    QCOMPARE(TwipsGeometry(&child), (TwipsRect{3472.5, 200, 300, 285}));
    SetTwipsTop(&child, 2950);
    QCOMPARE(TwipsLeft(&child), 3472.5);
    QCOMPARE(TwipsTop(&child), 2950.0);
    QCOMPARE(child.y(), 197);
    child.move(10, 20);
    QCOMPARE(TwipsGeometry(&child), (TwipsRect{150, 300, 300, 285}));
}

void ToolkitTest::tileShowsItsPictureUnsmoothedOnAScaledScreen()
{
    ImageList il;
    PictureBox tile;
    tile.resize(20, 20);
    tile.setPicture(il.Picture(4));
    // Rendered at twice the pixel density, every picture pixel becomes a 2 x 2 block of
    // exactly its colour: nearest-neighbour, no blending with the neighbours.
    QImage screen(40, 40, QImage::Format_ARGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::white);
    tile.render(&screen);
    const QImage picture = il.Picture(4).toImage();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            QCOMPARE(screen.pixelColor(x, y).rgb(), picture.pixelColor(x / 2, y / 2).rgb());
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void ToolkitTest::tileRepaintsOnlyWhenItsPictureChanges()
{
    ImageList il;
    QWidget parent;
    parent.resize(60, 30);
    PictureBox tile(&parent);
    PictureBox marker(&parent);
    tile.setGeometry(0, 0, 20, 20);
    marker.setGeometry(30, 0, 20, 20);
    PaintCounter tilePaints;
    PaintCounter markerPaints;
    tile.installEventFilter(&tilePaints);
    marker.installEventFilter(&markerPaints);
    tile.setPicture(il.Picture(4));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(tilePaints.paints > 0 && markerPaints.paints > 0);

    // The same picture, a copy of the list's: nothing to paint. The marker's change is
    // painted in the same pass as the tile's would be, so once it is in, so would that be.
    const int before = tilePaints.paints;
    const int markerBefore = markerPaints.paints;
    tile.setPicture(il.Picture(4));
    tile.setPicture(QPixmap(il.Picture(4)));
    marker.setPicture(il.Picture(5));
    QTRY_VERIFY(markerPaints.paints > markerBefore);
    QCOMPARE(tilePaints.paints, before);
    QCOMPARE(tile.picture().cacheKey(), il.Picture(4).cacheKey());

    // Another picture is painted.
    tile.setPicture(il.Picture(6));
    QTRY_VERIFY(tilePaints.paints > before);
    QCOMPARE(tile.picture().cacheKey(), il.Picture(6).cacheKey());
}

void ToolkitTest::controlArrayCreatesFromTemplateHidden()
{
    QWidget parent;
    auto* templ = new QLabel(QStringLiteral("A"), &parent);
    templ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = templ->font();
    font.setPointSize(12);
    templ->setFont(font);
    SetTwipsGeometry(templ, {5520, 3240, 150, 240});
    ControlArray<QLabel> labels;
    labels.Adopt(0, templ);
    parent.show();

    QLabel* made = labels.Load(1);
    QCOMPARE(made->parentWidget(), &parent);
    QVERIFY(!made->isVisible());
    QCOMPARE(made->text(), QStringLiteral("A"));
    QCOMPARE(made->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(made->font().pointSize(), 12);
    QCOMPARE(TwipsGeometry(made), (TwipsRect{5520, 3240, 150, 240}));
}

void ToolkitTest::controlArrayIndicesAndRemoval()
{
    QWidget parent;
    ControlArray<PictureBox> tiles;
    tiles.Adopt(0, new PictureBox(&parent));
    QCOMPARE(tiles.UBound(), 0);
    tiles.Load(1);
    tiles.Load(5);
    QCOMPARE(tiles.UBound(), 5);
    QCOMPARE(tiles.Count(), 3);
    QVERIFY(!tiles.Exists(3));
    try {
        tiles(3);
        QFAIL("an absent element was returned");
    } catch (const Failure& f) {
        QCOMPARE(f.description(), std::string(desc::kSubscriptOutOfRange));
    }
    QVERIFY_THROWS_EXCEPTION(Failure, tiles.Load(5));
    QVERIFY_THROWS_EXCEPTION(Failure, tiles.Unload(0));

    tiles.Unload(5);
    QCOMPARE(tiles.UBound(), 1);
    tiles.Unload(1);
    QCOMPARE(tiles.UBound(), 0);
    // Only the template is left among the parent's children: removed means deleted.
    QCOMPARE(parent.findChildren<PictureBox*>().size(), 1);
}

void ToolkitTest::controlArrayReportsTheClickedIndex()
{
    QWidget parent;
    parent.resize(200, 100);
    ControlArray<PictureBox> tiles;
    tiles.Adopt(0, new PictureBox(&parent));
    QList<int> clicked;
    tiles.OnClick([&clicked](int index) { clicked.append(index); });
    for (int k = 1; k <= 3; ++k) {
        PictureBox* tile = tiles.Load(k);
        SetTwipsGeometry(tile, {300.0 * k, 0, 300, 300});
        tile->show();
    }
    parent.show();
    QTest::mouseClick(tiles(2), Qt::LeftButton);
    QTest::mouseClick(tiles(3), Qt::LeftButton);
    // A press that is released outside the tile is no click.
    QTest::mousePress(tiles(1), Qt::LeftButton);
    QTest::mouseRelease(tiles(1), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(clicked, (QList<int>{2, 3}));
}

void ToolkitTest::guardRefusesANestedHandler()
{
    HandlerGuard guard;
    int outer = 0;
    int inner = 0;
    bool innerRan = true;
    const bool outerRan = guard.Run(
        [&] {
            ++outer;
            QVERIFY(guard.Busy());
            innerRan = guard.Run([&] { ++inner; }, {});
        },
        {});
    QVERIFY(outerRan);
    QVERIFY(!innerRan);
    QCOMPARE(outer, 1);
    QCOMPARE(inner, 0);
    QVERIFY(!guard.Busy());
}

void ToolkitTest::guardShowsTheBareDescriptionAndRecovers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("failure of the core") << 0 << QStringLiteral("Overflow");
    QTest::newRow("standard exception") << 1 << QStringLiteral("bad things");
    // The platform's text, never the library's name of the exception.
    QTest::newRow("out of memory") << 2 << QStringLiteral("Out of memory");
    QTest::newRow("a size no string can reach") << 3 << QStringLiteral("Out of memory");
}

void ToolkitTest::guardShowsTheBareDescriptionAndRecovers()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    HandlerGuard guard;
    QStringList reports;
    bool busyWhileReporting = false;
    const auto report = [&](const QString& text) {
        busyWhileReporting = guard.Busy();
        reports.append(text);
    };
    guard.Run(
        [kind] {
            if (kind == 0)
                Raise(desc::kOverflow);
            if (kind == 2)
                throw std::bad_alloc();
            if (kind == 3)
                throw std::length_error("basic_string::_M_create");
            throw std::runtime_error("bad things");
        },
        report);
    QCOMPARE(reports, QStringList{shown});
    QVERIFY(busyWhileReporting);
    QVERIFY(!guard.Busy());
    bool ran = false;
    QVERIFY(guard.Run([&] { ran = true; }, report));
    QVERIFY(ran);
    QCOMPARE(reports.size(), 1);
}

void ToolkitTest::imageListLoadsItsPicturesWhenFirstAsked()
{
    // The pictures are decoded on the first request, which may be a question about a
    // picture: the answers are those of a list loaded at once. A picture of another list
    // is the same file's pixmap, so it has its number here too.
    const ImageList other;
    const QPixmap foreign = other.Picture(7);
    {
        const ImageList il;
        QCOMPARE(il.NumberOf(QPixmap()), 0);
        QCOMPARE(il.NumberOf(QPixmap(20, 20)), 0);
        QCOMPARE(il.NumberOf(foreign), 7);
    }
    const ImageList il;
    const qint64 key = il.Picture(7).cacheKey();
    QCOMPARE(il.Picture(7).cacheKey(), key);
    QCOMPARE(il.NumberOf(QPixmap(il.Picture(7))), 7);
    QCOMPARE(il.NumberOf(il.Picture(16)), 16);
}

void ToolkitTest::imageListHoldsSixteenPicturesOfTwentyPixels()
{
    ImageList il;
    QSet<qint64> distinct;
    for (int n = 1; n <= 16; ++n) {
        const QPixmap& p = il.Picture(n);
        QCOMPARE(p.size(), QSize(20, 20));
        QCOMPARE(il.NumberOf(p), n);
        distinct.insert(p.toImage().cacheKey());
    }
    QCOMPARE(distinct.size(), 16);
    QVERIFY_THROWS_EXCEPTION(Failure, il.Picture(0));
    QVERIFY_THROWS_EXCEPTION(Failure, il.Picture(17));
    QCOMPARE(il.NumberOf(QPixmap(20, 20)), 0);
}

void ToolkitTest::imageListPicturesFollowTheTable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QColor lightBlue(115, 205, 237);
    const QColor yellow(246, 214, 0);
    QTest::newRow("fog inside is black") << 1 << QPoint(3, 3) << QColor(0, 0, 0);
    QTest::newRow("free territory flat grey") << 2 << QPoint(10, 2) << QColor(68, 66, 68);
    QTest::newRow("free territory border") << 2 << QPoint(0, 7) << QColor(116, 114, 116);
    for (int n = 3; n <= 8; ++n)
        QTest::addRow("les border %d", n) << n << QPoint(19, 11) << lightBlue;
    for (int n = 9; n <= 14; ++n)
        QTest::addRow("louka border %d", n) << n << QPoint(0, 19) << yellow;
    for (int n : {4, 6, 8, 10, 12, 14})
        QTest::addRow("army marker %d", n) << n << QPoint(9, 4) << QColor(0, 0, 0);
    QTest::newRow("command post background") << 15 << QPoint(1, 1) << QColor(232, 243, 249);
    QTest::newRow("command post has no border") << 15 << QPoint(19, 5) << QColor(232, 243, 249);
    QTest::newRow("impassable border") << 16 << QPoint(0, 0) << QColor(80, 80, 80);
    QTest::newRow("impassable inside is black") << 16 << QPoint(4, 4) << QColor(0, 0, 0);
}

void ToolkitTest::imageListPicturesFollowTheTable()
{
    QFETCH(int, number);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    ImageList il;
    QCOMPARE(il.Picture(number).toImage().pixelColor(pixel), colour);
}

void ToolkitTest::windowIconHasSixteenColours()
{
    const QImage icon = WindowIcon().toImage();
    QCOMPARE(icon.size(), QSize(16, 16));
    QSet<QRgb> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY(colours.size() <= 16);
}

void ToolkitTest::messageBoxHasTitleTextAndOneOkButton()
{
    bool checked = false;
    WhenModalOpens<QMessageBox>([&checked](QMessageBox* box) {
        checked = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Quillmoor Replay"));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->text(), QStringLiteral("Chyba <b>1</b>\nradek 2"));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        box->buttons().first()->click();
    });
    MsgBox(nullptr, QStringLiteral("Chyba <b>1</b>\r\nradek 2"));
    QVERIFY(checked);
}

void ToolkitTest::fileDialogIsModalWithoutFilterAndCancelGivesEmpty()
{
    bool checked = false;
    QTimer::singleShot(0, [&checked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the file dialog is not open as a modal dialog");
        checked = true;
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QVERIFY(dialog->selectedNameFilter().isEmpty() || dialog->nameFilters() == QStringList{"All Files (*)"});
        dialog->reject();
    });
    QCOMPARE(ChooseFileToOpen(nullptr), QString());
    QVERIFY(checked);
}

void ToolkitTest::fileDialogIsTheToolkitsOwnOnEveryDesktop()
{
    // Prepared as the viewer is (main() below): the desktop's theme was never asked for,
    // and no platform theme may put its own dialog in place of the toolkit's.
    QVERIFY(!QGuiApplication::desktopSettingsAware());
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    bool checked = false;
    QTimer::singleShot(0, [&checked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the file dialog is not the toolkit's own, open as a modal dialog");
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        checked = true;
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog->isVisible());
    });
    QCOMPARE(ChooseFileToOpen(nullptr), QString());
    QVERIFY(checked);
}

// Under a user's locale that is not Czech, the open dialog still names the file types in
// Czech (the folder model asks the default locale), and the user's default comes back
// once it closes: the window's own texts keep following the user.
void ToolkitTest::fileDialogNamesFileTypesInCzechUnderAnyLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    const QString english = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hra.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the file dialog is not open as a modal dialog");
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        checked = true;
        QCOMPARE(QLocale().language(), QLocale::Czech);
        const QString czech = dialog->iconProvider()->type(QFileInfo(path));
        QCOMPARE(czech, QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment());
        if (english == QLatin1String("plain text document"))
            QVERIFY2(czech != english, qPrintable(czech));
    });
    QCOMPARE(ChooseFileToOpen(nullptr), QString());
    QVERIFY(checked);
    QCOMPARE(QLocale().language(), QLocale::English);
}

// A tile picture with a one-pixel frame, scaled to the sizes of the screen scales 1.25,
// 1.5, 1.75, 2 and 3: the frame is equally thick on all four sides, and the inside keeps
// the inside's colour.
void ToolkitTest::picturesScaleWithEvenBorders()
{
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(qRgb(68, 66, 68));
    for (int i = 0; i < 20; ++i) {
        for (const QPoint p : {QPoint(i, 0), QPoint(i, 19), QPoint(0, i), QPoint(19, i)})
            tile.setPixel(p, qRgb(0, 0, 255));
    }
    const auto frameRun = [](const QImage& image, QPoint from, QPoint step) {
        int n = 0;
        for (QPoint p = from; image.rect().contains(p) && image.pixel(p) == qRgb(0, 0, 255); p += step)
            ++n;
        return n;
    };
    for (const int size : {25, 30, 35, 40, 60}) {
        const QImage scaled = ScaledEvenly(tile, size, size);
        QCOMPARE(scaled.size(), QSize(size, size));
        const int mid = size / 2;
        const int top = frameRun(scaled, {mid, 0}, {0, 1});
        QVERIFY2(top >= 1, qPrintable(QString::number(size)));
        QCOMPARE(frameRun(scaled, {mid, size - 1}, {0, -1}), top);
        QCOMPARE(frameRun(scaled, {0, mid}, {1, 0}), top);
        QCOMPARE(frameRun(scaled, {size - 1, mid}, {-1, 0}), top);
        QCOMPARE(scaled.pixel(mid, mid), qRgb(68, 66, 68));
    }
    // At a whole scale it is plain nearest-neighbour: every pixel doubled.
    QCOMPARE(ScaledEvenly(tile, 40, 40), tile.scaled(40, 40));
}

void ToolkitTest::fileDialogTypesFilesByTheirNamesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Contents that tell another type than the name: a picture's and a document's
    // signature in files without an extension, and in a file named as text.
    QTest::newRow("picture's bytes, no extension") << "picture" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("document's bytes, no extension") << "paper" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    QTest::newRow("picture's bytes named as text") << "game.txt" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("a replay") << "complete-game.txt" << QByteArray("x;Svet;2;3;3;1\r\n");
}

void ToolkitTest::fileDialogTypesFilesByTheirNamesOnly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    const QMimeDatabase mimes;
    const QMimeType byName = mimes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    const QMimeType byContent = mimes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchContent);
    // The case shows the fault only where the content tells another type.
    if (name != QStringLiteral("complete-game.txt"))
        QVERIFY2(byName != byContent, qPrintable(byContent.name()));
    const QString expected = byName.comment().isEmpty() ? byName.name() : byName.comment();

    NameOnlyIconProvider provider;
    QCOMPARE(provider.type(QFileInfo(file.fileName())), expected);
    QVERIFY(!provider.icon(QFileInfo(file.fileName())).isNull());

    // The dialog itself, as a person looks into the folder: the type column is the
    // name's type.
    // The dialog names types in Czech, whatever the locale (the name's type is the same).
    QString shown;
    QString expectedInDialog;
    QTimer::singleShot(0, [&shown, &expectedInDialog, &byName, &folder, &name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the file dialog is not open as a modal dialog");
        // Closed whatever the checks find, back in the folder it started in: within a run
        // the dialog remembers the last folder for the next one.
        const auto close = qScopeGuard([dialog] {
            dialog->setDirectory(QDir::currentPath());
            dialog->reject();
        });
        dialog->setDirectory(folder.path());
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QString path = QDir(folder.path()).filePath(name);
        QTRY_VERIFY(model->index(path).isValid());
        const QModelIndex type = model->index(path).siblingAtColumn(2);
        QTRY_VERIFY(!model->data(type).toString().isEmpty());
        shown = model->data(type).toString();
        expectedInDialog = byName.comment().isEmpty() ? byName.name() : byName.comment();
    });
    QCOMPARE(ChooseFileToOpen(nullptr), QString());
    QCOMPARE(shown, expectedInDialog);
}

namespace {

// A listening socket at path, as a session bus's; closed when the object goes.
class BusSocket {
public:
    explicit BusSocket(const QByteArray& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd < 0 || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return;
        std::copy(path.begin(), path.end(), address.sun_path);
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BusSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

}  // namespace

void ToolkitTest::sessionBusIsDisabledOnlyWhereThereIsNone_data()
{
    QTest::addColumn<QByteArray>("address");  // DBUS_SESSION_BUS_ADDRESS; "-" unset
    QTest::addColumn<QString>("runtime");     // what the runtime folder holds; "-" unset
    QTest::addColumn<bool>("hasBus");
    QTest::newRow("address given") << QByteArray("unix:path=/nowhere/bus") << "-" << true;
    QTest::newRow("address given, runtime without bus") << QByteArray("unix:path=/nowhere/bus") << "empty" << true;
    QTest::newRow("bus socket in the runtime folder") << QByteArray("-") << "socket" << true;
    QTest::newRow("empty address, bus socket in the runtime folder") << QByteArray("") << "socket" << true;
    QTest::newRow("no address, no runtime folder") << QByteArray("-") << "-" << false;
    QTest::newRow("empty address, no runtime folder") << QByteArray("") << "-" << false;
    QTest::newRow("runtime folder without bus") << QByteArray("-") << "empty" << false;
    QTest::newRow("a plain file named bus") << QByteArray("-") << "file" << false;
    QTest::newRow("runtime folder missing") << QByteArray("-") << "missing" << false;
}

void ToolkitTest::sessionBusIsDisabledOnlyWhereThereIsNone()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, runtime);
    QFETCH(bool, hasBus);
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        hadAddress ? qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress) : qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        hadRuntime ? qputenv("XDG_RUNTIME_DIR", savedRuntime) : qunsetenv("XDG_RUNTIME_DIR");
    });

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bus = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
    std::unique_ptr<BusSocket> socket;
    if (runtime == QStringLiteral("socket")) {
        socket = std::make_unique<BusSocket>(bus);
        QVERIFY(socket->bound());
    } else if (runtime == QStringLiteral("file")) {
        QFile plain(QFile::decodeName(bus));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    if (address == "-")
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    if (runtime == QStringLiteral("-"))
        qunsetenv("XDG_RUNTIME_DIR");
    else if (runtime == QStringLiteral("missing"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("gone"))));
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));

    QCOMPARE(KeepSessionBusFromLaunching(), hasBus);
    if (hasBus) {
        // A session with a bus keeps finding it as before.
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), address != "-");
        if (address != "-")
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address);
    } else {
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    }
    // Nothing was made: the runtime folder holds what the case put there.
    if (runtime == QStringLiteral("missing"))
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

void ToolkitTest::settingsOfTheToolkitStayOffTheDisk()
{
    // The file dialog above has opened and closed, which reads and writes the settings
    // of "QtProject": nothing of it reached the configuration folder.
    const QDir config(m_config.filePath(QStringLiteral("config")));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The dialog's settings, as it asks for them, in both scopes: nothing read, nothing
    // kept.
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings settings(scope, QStringLiteral("QtProject"));
        QVERIFY2(settings.fileName().startsWith(QStringLiteral("/dev/null/")), qPrintable(settings.fileName()));
        QVERIFY(settings.childGroups().isEmpty());
        settings.setValue(QStringLiteral("FileDialog/history"), QStringList{QStringLiteral("file:///home")});
        settings.sync();
        QCOMPARE(settings.status(), QSettings::AccessError);
        QVERIFY(!QFile::exists(settings.fileName()));
    }
    QSettings again(QSettings::UserScope, QStringLiteral("QtProject"));
    QVERIFY(!again.contains(QStringLiteral("FileDialog/history")));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void ToolkitTest::fileDialogSpeaksCzech()
{
    QVERIFY2(LoadCzechToolkitTexts(*qApp), "Qt's Czech translation (qtbase_cs) is not installed");
    bool checked = false;
    QTimer::singleShot(0, [&checked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the file dialog is not open as a modal dialog");
        checked = true;
        // It starts in the current folder, as with no settings at all.
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
        // No title of the program's own: Qt's, in Czech.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Otevřít"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons())
            texts.append(b->text().remove(QLatin1Char('&')));
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("Otevřít"), QStringLiteral("Zrušit")}));
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels.append(label->text().remove(QLatin1Char('&')));
        QVERIFY2(!labels.contains(QStringLiteral("Look in:")) && !labels.contains(QStringLiteral("File name:")),
                 qPrintable(labels.join(QStringLiteral(" | "))));
        dialog->reject();
    });
    QCOMPARE(ChooseFileToOpen(nullptr), QString());
    QVERIFY(checked);
}

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
