// The window on a screen of more dots per inch than the design's 96, where Qt does not
// scale the screen itself (QT_ENABLE_HIGHDPI_SCALING=0, as with an X server set to
// Xft.dpi: 144): fonts in points take more pixels there, and the layout in twips grows
// with them, so every text keeps the room it was designed for. The column letters stay
// above the first row of tiles, the five-line description of rules-tour event 23 shows all
// five lines, the captions are whole, and the tiles fill their grown boxes with their
// pictures scaled evenly. The offscreen platform is given the screen's dots per inch from
// QM_TEST_DPI (144 unless set) before the application starts. With QM_TEST_QT_SCALING=1
// Qt scales the screen itself instead (a device pixel ratio of dpi / 96): the layout stays
// at 96 logical dots per inch, 15 twips a pixel, and the tiles' pictures are scaled evenly
// to the device pixels. On the X11 platform (QT_QPA_PLATFORM=xcb, under an X server whose
// Xft.dpi the caller has set to QM_TEST_DPI) the screen is the X server's. With
// QM_SCREENSHOT_DIR set the window is saved there as window-<dpi>dpi[-scaled|-xcb].png.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/twips.h"
#include "ui_test_support.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// std
#include <memory>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

int TestDpi()
{
    bool ok = false;
    const int dpi = qEnvironmentVariableIntValue("QM_TEST_DPI", &ok);
    return ok && dpi > 0 ? dpi : 144;
}

bool QtScales()
{
    return qEnvironmentVariableIntValue("QM_TEST_QT_SCALING") == 1;
}

// The dots per inch the layout is made for: the screen's, or 96 where Qt scales.
double LogicalDpi()
{
    return QtScales() ? 96.0 : TestDpi();
}

// The offscreen platform's screen description: read once, as the application starts.
std::unique_ptr<QTemporaryDir> g_screenConfig;

// The rows of image that hold ink: a pixel far from the colour of its top-left corner.
QList<bool> InkRows(const QImage& image)
{
    const QColor ground = image.pixelColor(0, 0);
    QList<bool> rows;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) {
            const QColor c = image.pixelColor(x, y);
            ink = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150;
        }
        rows.append(ink);
    }
    return rows;
}

}  // namespace

class ScreenDpiTest : public WindowTest {
    Q_OBJECT
public:
    // Before the application exists: the platform reads its screens as it starts.
    static void initMain()
    {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", QtScales() ? "1" : "0");
        if (qgetenv("QT_QPA_PLATFORM") == "xcb")
            return;
        g_screenConfig = std::make_unique<QTemporaryDir>();
        if (!g_screenConfig->isValid())
            qFatal("no temporary folder for the screen's description");
        const QString path = g_screenConfig->filePath(QStringLiteral("screens.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        const int dpi = TestDpi();
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1200,
                                      "logicalDpi": %1, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(dpi)
                       .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + path));
    }

private slots:
    void initTestCase()
    {
        // Read by now: the folder goes before anything can fail.
        g_screenConfig.reset();
        // Qt Test measures fonts without a widget at 96 dpi; the viewer measures them
        // (fitting a text to its label, condensing the default face) at the screen's.
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
        QuietOffscreenSizeHintNotice();
        m_expectNoMessages = true;
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->logicalDotsPerInchY(), LogicalDpi());
        QCOMPARE(screen->devicePixelRatio(), QtScales() ? TestDpi() / 96.0 : 1.0);
    }

    // 1440 twips are as many pixels as the screen has dots per inch: every control stands
    // where its twips put it at that many pixels per inch, the client area included.
    void layoutGrowsWithTheScreensDotsPerInch()
    {
        frmMain& w = *m_window;
        const double perPixel = 1440.0 / LogicalDpi();
        QCOMPARE(toolkit::TwipsPerPixel(), perPixel);
        OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("complete-game.txt")));
        QCOMPARE(w.centralWidget()->width(), qRound(6630 / perPixel));
        QCOMPARE(w.centralWidget()->height(), qRound(6000 / perPixel));
        const QList<QWidget*> controls = w.findChildren<QWidget*>();
        int placed = 0;
        for (QWidget* control : controls) {
            if (!control->property("quillmoorTwips").isValid())
                continue;
            const QRectF t = control->property("quillmoorTwips").toRectF();
            const QRect expected(qRound(t.x() / perPixel), qRound(t.y() / perPixel), qRound(t.width() / perPixel),
                                 qRound(t.height() / perPixel));
            QVERIFY2(control->geometry() == expected, qPrintable(control->objectName()));
            ++placed;
        }
        QVERIFY(placed > 40);
        // The tiles: 300 twips each way.
        QCOMPARE(w.m(1)->size(), QSize(qRound(300 / perPixel), qRound(300 / perPixel)));
        const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            ClickVisible(w.cmdForw);
            const QString kind = QtScales() ? QStringLiteral("-scaled")
                                 : QGuiApplication::platformName() == QLatin1String("xcb") ? QStringLiteral("-xcb")
                                                                                          : QString();
            QVERIFY(w.grab().save(QDir(folder).filePath(QStringLiteral("window-%1dpi%2.png").arg(TestDpi()).arg(kind))));
        }
    }

    // The column letters and row numbers are drawn inside their labels, which end where
    // the first row (column) of tiles begins: no ink on a label's outermost rows.
    void coordinatesStayBesideTheGrid()
    {
        frmMain& w = *m_window;
        OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, QStringLiteral("pole.txt"), WorldOnlyReplay(5, 3)));
        QCOMPARE(w.l.UBound(), 8);
        for (int i = 1; i <= w.l.UBound(); ++i) {
            QLabel* label = w.l(i);
            const QString what = label->text();
            QVERIFY2(QFontMetrics(label->font()).height() <= label->height(), qPrintable(what));
            const QList<bool> ink = InkRows(label->grab().toImage());
            QVERIFY2(ink.contains(true), qPrintable(what));
            QVERIFY2(!ink.first() && !ink.last(), qPrintable(what + QStringLiteral(" is cut by its label")));
        }
        // The letters' labels end at the first row's top, the numbers' at the first
        // column's left.
        QCOMPARE(w.l(1)->geometry().bottom() + 1, w.m(1)->y());
        QCOMPARE(w.l(6)->geometry().right() + 1, w.m(1)->x());
    }

    // Rules-tour event 23 describes itself in five lines: all five are drawn.
    void fiveLineDescriptionShowsEveryLine()
    {
        frmMain& w = *m_window;
        OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("rules-tour.txt")));
        StepTo(w, 23);
        QCOMPARE(w.lbl->text().count(QLatin1Char('\n')), 4);
        QVERIFY(!w.lbl->fit().elided);
        // Drawn whole at the size chosen: five lines inside the box, nothing cut at its
        // bottom edge.
        const toolkit::TextFit& fit = w.lbl->fit();
        QCOMPARE(fit.text, w.lbl->text());
        QVERIFY(toolkit::TextFits(fit.font, fit.text, w.lbl->contentsRect().size(), w.lbl->drawFlags()));
        const QList<bool> ink = InkRows(w.lbl->grab().toImage());
        QVERIFY(!ink.last());
        QVERIFY(ink.mid(ink.size() * 3 / 4).contains(true));
    }

    // Every caption of the window is whole in its box at its font.
    void captionsFitTheirBoxes()
    {
        frmMain& w = *m_window;
        for (QLabel* label : w.findChildren<QLabel*>()) {
            if (qobject_cast<toolkit::FitLabel*>(label) || label->text().isEmpty() || !label->isVisibleTo(&w))
                continue;
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            QVERIFY2(toolkit::TextFits(label->font(), label->text(), label->contentsRect().size(), flags),
                     qPrintable(label->text()));
        }
        for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{w.ov(0), w.ov(1), w.o(0), w.o(1), w.o(2)})
            QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
    }

    // A tile's picture fills its grown box, scaled evenly by nearest neighbour to the
    // device pixels.
    void tilesFillTheirBoxes()
    {
        frmMain& w = *m_window;
        OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("complete-game.txt")));
        ClickVisible(w.cmdEnd);
        const qreal ratio = w.devicePixelRatioF();
        for (const int k : {1, 2, w.m.UBound()}) {
            toolkit::PictureBox* tile = w.m(k);
            const QImage drawn = tile->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage expected = toolkit::ScaledEvenly(tile->picture().toImage(), qRound(tile->width() * ratio),
                                                          qRound(tile->height() * ratio));
            QCOMPARE(drawn.size(), expected.size());
            QVERIFY2(drawn == expected, qPrintable(QString::number(k)));
        }
    }
};

QTEST_MAIN(ScreenDpiTest)
#include "screen_dpi_test.moc"
