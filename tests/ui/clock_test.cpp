// The status display's clock: the plain geometry (dial dots, hand ends, scale) as tables
// for the usual 61-pixel face, then the widget that applies it (inner height, drawing
// order, pixels actually painted, clearing).
//
// The geometry tests touch no widget; the widget tests run on the offscreen platform.

// own
#include "ui/clock_face.h"
#include "ui/clock_geometry.h"

// Qt
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QTest>

using namespace quillmoor;

namespace {

// The face is 975 x 975 twips; at 96 dots per inch a pixel is 15 twips.
constexpr int kFaceTwips = 975;
constexpr int kTwipsPerPixel = 15;
constexpr int kFacePixels = kFaceTwips / kTwipsPerPixel;
constexpr double kInnerHeight = 61;

QPoint qp(const ClockPoint& p)
{
    return QPoint(p.x, p.y);
}

QColor qc(const ClockColour& c)
{
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void dialDots_data();
    void dialDots();
    void dialDotCount_data();
    void dialDotCount();
    void hands_data();
    void hands();
    void dotFootprint_data();
    void dotFootprint();

    void innerHeightOfDesignedFace();
    void showTimeDrawsDialThenHands();
    void paintedPixels_data();
    void paintedPixels();
    void everyDialDotIsTheWholeDisc();
    void nextTimeReplacesDrawing();
};

void ClockTest::scale_data()
{
    QTest::addColumn<double>("innerHeight");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("radius");

    QTest::newRow("61") << 61.0 << 30 << 25;
    QTest::newRow("65 whole face") << 65.0 << 32 << 27;
    // The height rounds with halves to even before it is halved.
    QTest::newRow("60.5 -> 60") << 60.5 << 30 << 25;
    QTest::newRow("61.5 -> 62") << 61.5 << 31 << 26;
    QTest::newRow("62.5 -> 62") << 62.5 << 31 << 26;
    QTest::newRow("63.5 -> 64") << 63.5 << 32 << 27;
    QTest::newRow("61.49") << 61.49 << 30 << 25;
    QTest::newRow("no room for a ring") << 10.0 << 5 << 0;
}

void ClockTest::scale()
{
    QFETCH(double, innerHeight);
    QFETCH(int, centre);
    QFETCH(int, radius);

    const ClockScale s = ClockScaleFor(innerHeight);
    QCOMPARE(s.centre, centre);
    QCOMPARE(s.radius, radius);
}

void ClockTest::dialDots_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("centre");

    // Angle 0 is left of the centre, then clockwise through the top.
    QTest::newRow("0 deg") << 0 << QPoint(5, 30);
    QTest::newRow("15 deg") << 1 << QPoint(6, 24);
    QTest::newRow("30 deg") << 2 << QPoint(8, 18);
    QTest::newRow("45 deg") << 3 << QPoint(12, 12);
    QTest::newRow("60 deg") << 4 << QPoint(17, 8);
    QTest::newRow("75 deg") << 5 << QPoint(24, 6);
    QTest::newRow("90 deg top") << 6 << QPoint(30, 5);
    QTest::newRow("180 deg right") << 12 << QPoint(55, 30);
    QTest::newRow("270 deg bottom") << 18 << QPoint(30, 55);
    QTest::newRow("360 deg on the first") << 24 << QPoint(5, 30);
}

void ClockTest::dialDots()
{
    QFETCH(int, index);
    QFETCH(QPoint, centre);

    const std::vector<ClockPoint> dots = DialDots(kInnerHeight, kDialDivisions);
    QCOMPARE(dots.size(), std::size_t{25});
    QCOMPARE(qp(dots.at(static_cast<std::size_t>(index))), centre);
}

void ClockTest::dialDotCount_data()
{
    QTest::addColumn<float>("divisions");
    QTest::addColumn<int>("count");

    QTest::newRow("24: 360 repeats 0") << 24.0f << 25;
    // The angle sums in single precision: for 7 it stays just under 360 (a double sum
    // would overshoot), for 13 it overshoots (a double sum would not).
    QTest::newRow("7, float sum") << 7.0f << 8;
    QTest::newRow("13, float sum") << 13.0f << 13;
    QTest::newRow("negative step ends") << -24.0f << 1;
    QTest::newRow("zero divisions") << 0.0f << 1;
}

void ClockTest::dialDotCount()
{
    QFETCH(float, divisions);
    QFETCH(int, count);

    QCOMPARE(static_cast<int>(DialDots(kInnerHeight, divisions).size()), count);
}

void ClockTest::hands_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QPoint>("hourEnd");
    QTest::addColumn<QPoint>("minuteEnd");
    QTest::addColumn<QPoint>("secondEnd");

    QTest::newRow("06:15:30") << 6 << 15 << 30 << QPoint(55, 30) << QPoint(55, 30) << QPoint(30, 55);
    QTest::newRow("00:00:00") << 0 << 0 << 0 << QPoint(30, 5) << QPoint(30, 5) << QPoint(30, 5);
    QTest::newRow("18:45:00") << 18 << 45 << 0 << QPoint(5, 30) << QPoint(5, 30) << QPoint(30, 5);
    // One turn a day: noon points down.
    QTest::newRow("12:00:00") << 12 << 0 << 0 << QPoint(30, 55) << QPoint(30, 5) << QPoint(30, 5);
    // Offsets of exactly half the radius: only the constant 3.141592 rounds them this way.
    QTest::newRow("04:10:35") << 4 << 10 << 35 << QPoint(52, 17) << QPoint(52, 17) << QPoint(18, 52);
    QTest::newRow("22:20:55") << 22 << 20 << 55 << QPoint(17, 8) << QPoint(52, 42) << QPoint(17, 8);
    // The hour hand ignores the minutes.
    QTest::newRow("06:59:59") << 6 << 59 << 59 << QPoint(55, 30) << QPoint(27, 5) << QPoint(27, 5);
}

void ClockTest::hands()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QPoint, hourEnd);
    QFETCH(QPoint, minuteEnd);
    QFETCH(QPoint, secondEnd);

    const ClockDrawing d = ClockFaceGeometry(kInnerHeight, hour, minute, second);
    QCOMPARE(qp(d.centre), QPoint(30, 30));
    QCOMPARE(qp(d.hourEnd), hourEnd);
    QCOMPARE(qp(d.minuteEnd), minuteEnd);
    QCOMPARE(qp(d.secondEnd), secondEnd);
    QCOMPARE(d.dialDots.size(), std::size_t{25});
}

void ClockTest::innerHeightOfDesignedFace()
{
    ClockFace face;
    face.resize(kFacePixels, kFacePixels);
    QCOMPARE(face.contentsRect().height(), 61);
    QCOMPARE(face.innerHeight(), 61);

    face.showTime(6, 15, 30);
    QCOMPARE(face.canvas().size(), QSize(61, 61));
}

void ClockTest::showTimeDrawsDialThenHands()
{
    ClockFace face;
    face.resize(kFacePixels, kFacePixels);
    face.showTime(6, 15, 30);

    const ClockDrawing expected = ClockFaceGeometry(kInnerHeight, 6, 15, 30);
    const QList<ClockMark>& marks = face.drawnMarks();
    QCOMPARE(marks.size(), qsizetype{28});
    for (qsizetype i = 0; i < 25; ++i) {
        const ClockMark& m = marks.at(i);
        QCOMPARE(m.kind, ClockMark::Kind::Dot);
        QCOMPARE(m.from, qp(expected.dialDots.at(static_cast<std::size_t>(i))));
        QCOMPARE(m.width, 3);
        QCOMPARE(m.colour, QColor(100, 100, 100));
    }
    const QPoint centre(30, 30);
    const ClockMark hour{ClockMark::Kind::Line, centre, QPoint(55, 30), 4, QColor(0, 0, 255)};
    const ClockMark minute{ClockMark::Kind::Line, centre, QPoint(55, 30), 2, QColor(255, 0, 0)};
    const ClockMark second{ClockMark::Kind::Line, centre, QPoint(30, 55), 1, QColor(200, 200, 200)};
    QVERIFY(marks.at(25) == hour);
    QVERIFY(marks.at(26) == minute);
    QVERIFY(marks.at(27) == second);
}

void ClockTest::dotFootprint_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QList<QPoint>>("pixels");
    QList<QPoint> block;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            block.append(QPoint(dx, dy));
    // The dial's pen: a disc of diameter 3 on the middle of the centre pixel reaches the
    // middles of all eight neighbours (the diagonal ones at 1.41 < 1.5).
    QTest::newRow("3, the dial's pen") << 3 << block;
    QTest::newRow("1") << 1 << QList<QPoint>{QPoint(0, 0)};
    QTest::newRow("2") << 2 << QList<QPoint>{QPoint(0, -1), QPoint(-1, 0), QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)};
}

void ClockTest::dotFootprint()
{
    QFETCH(int, penWidth);
    QFETCH(QList<QPoint>, pixels);
    QList<QPoint> got;
    for (const ClockPoint& p : DotFootprint(penWidth))
        got.append(qp(p));
    QCOMPARE(got, pixels);
    // Symmetric around the centre: every mirror image is in it too.
    for (const QPoint& p : got) {
        QVERIFY(got.contains(QPoint(-p.x(), p.y())));
        QVERIFY(got.contains(QPoint(p.x(), -p.y())));
        QVERIFY(got.contains(QPoint(p.y(), p.x())));
    }
}

void ClockTest::everyDialDotIsTheWholeDisc()
{
    ClockFace face;
    face.resize(kFacePixels, kFacePixels);
    face.showDial();
    const QColor dial = qc(kDialPen.colour);
    const QColor background = face.palette().color(QPalette::HighlightedText);
    const std::vector<ClockPoint> dots = DialDots(kInnerHeight, kDialDivisions);
    // Every pixel of the inner area is dial colour exactly where some dot's 3 x 3 block
    // covers it, and background everywhere else: no pixel half a step off, none missing.
    const QImage shown = face.grab().toImage();
    for (int y = 0; y < face.canvas().height(); ++y) {
        for (int x = 0; x < face.canvas().width(); ++x) {
            bool covered = false;
            for (const ClockPoint& dot : dots)
                covered = covered || (qAbs(x - dot.x) <= 1 && qAbs(y - dot.y) <= 1);
            const QColor expected = covered ? dial : background;
            QVERIFY2(face.canvas().pixelColor(x, y) == expected, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            QVERIFY2(shown.pixelColor(QPoint(x, y) + face.contentsRect().topLeft()) == expected,
                     qPrintable(QStringLiteral("shown pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void ClockTest::paintedPixels_data()
{
    QTest::addColumn<QPoint>("pixel");  // inner-area coordinates
    QTest::addColumn<QColor>("colour");

    // At 12:00:00 the hour hand runs down alone; minute and second hands share the way up.
    QTest::newRow("hour hand") << QPoint(30, 45) << qc(kHourHand.pen.colour);
    QTest::newRow("second hand over minute hand") << QPoint(30, 15) << qc(kSecondHand.pen.colour);
    QTest::newRow("dial dot at 0 deg") << QPoint(5, 30) << qc(kDialPen.colour);
    QTest::newRow("dial dot at 180 deg") << QPoint(55, 30) << qc(kDialPen.colour);
    QTest::newRow("background") << QPoint(45, 45) << QPalette().color(QPalette::HighlightedText);
}

void ClockTest::paintedPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    ClockFace face;
    face.resize(kFacePixels, kFacePixels);
    face.showTime(12, 0, 0);

    QCOMPARE(face.canvas().pixelColor(pixel), colour);
    // What the widget paints: the kept image inside the border.
    const QImage shown = face.grab().toImage();
    QCOMPARE(shown.pixelColor(pixel + face.contentsRect().topLeft()), colour);
}

void ClockTest::nextTimeReplacesDrawing()
{
    ClockFace face;
    face.resize(kFacePixels, kFacePixels);
    const QColor background = face.palette().color(QPalette::HighlightedText);

    face.showTime(12, 0, 0);
    face.showTime(0, 0, 0);
    QCOMPARE(face.canvas().pixelColor(30, 45), background);  // noon's hour hand is gone
    QCOMPARE(face.canvas().pixelColor(30, 15), qc(kSecondHand.pen.colour));
    QCOMPARE(face.drawnMarks().size(), qsizetype{28});

    face.clear();
    QVERIFY(face.drawnMarks().isEmpty());
    QCOMPARE(face.canvas().pixelColor(30, 15), background);
    QCOMPARE(face.canvas().pixelColor(5, 30), background);
}

QTEST_MAIN(ClockTest)
#include "clock_test.moc"
