// The event status display: the time format without a zone, the event time text with its
// midnight case, the three labels after opening and after steps, and the clock drawn for
// the event shown (its hands for that event's time, on top of the dial), cleared when a
// load leaves nothing to show.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui/clock_geometry.h"
#include "ui/event_time_text.h"
#include "ui_test_support.h"

// Qt
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimeZone>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

// ClockFaceGeometry gives ClockPoint while the drawn marks hold QPoint, so the expected points are
// converted before they are compared.
QPoint Qp(const ClockPoint& p)
{
    return QPoint(p.x, p.y);
}

// The clock shows the dial and then the hands for h:m:s, and nothing else.
void VerifyClockShows(const frmMain& w, int h, int m, int s)
{
    // The expected points come from ClockFaceGeometry at the control's own inner height, so this
    // checks that the marks follow that geometry, not that the geometry is right. The literal tip
    // in midnightShowsTheDateAlone checks the geometry independently.
    const ClockDrawing expected = ClockFaceGeometry(w.pHod->innerHeight(), h, m, s);
    const QList<ClockMark>& marks = w.pHod->drawnMarks();
    // 25 dial dots plus 3 hands. The size is checked first because a failed QCOMPARE returns from
    // this helper, which keeps the at() calls below within range. The return leaves only the
    // helper; the calling test goes on.
    QCOMPARE(marks.size(), qsizetype{28});
    for (qsizetype i = 0; i < 25; ++i) {
        QCOMPARE(marks.at(i).kind, ClockMark::Kind::Dot);
        QCOMPARE(marks.at(i).from, Qp(expected.dialDots.at(static_cast<size_t>(i))));
        QCOMPARE(marks.at(i).width, 3);
        QCOMPARE(marks.at(i).colour, QColor(100, 100, 100));
    }
    const QPoint centre = Qp(expected.centre);
    const ClockMark hour{ClockMark::Kind::Line, centre, Qp(expected.hourEnd), 4, QColor(0, 0, 255)};
    const ClockMark minute{ClockMark::Kind::Line, centre, Qp(expected.minuteEnd), 2, QColor(255, 0, 0)};
    const ClockMark second{ClockMark::Kind::Line, centre, Qp(expected.secondEnd), 1, QColor(200, 200, 200)};
    // The position in the list matters as well as the mark: hour at 25, minute at 26, second at
    // 27, so the hands come after the dots and the second hand is last.
    QVERIFY(marks.at(25) == hour);
    QVERIFY(marks.at(26) == minute);
    QVERIFY(marks.at(27) == second);
}

}  // namespace

// The slots work on m_window, m_dialogs and m_dir, which come from WindowTest.
class StatusDisplayTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenSizeHintNotice(); }

    // Qt Test pairs a slot with the one of the same name plus _data: the data slot fills the
    // table, then the test slot runs once for each row. Renaming one without the other breaks the
    // pair.
    void timeFormatWithoutZone_data();
    void timeFormatWithoutZone();
    void eventTimeTextInTheCLocale_data();
    void eventTimeTextInTheCLocale();
    void eventTimeTextInRealLocales_data();
    void eventTimeTextInRealLocales();
    void labelsAndClockAfterSteps_data();
    void labelsAndClockAfterSteps();
    void midnightShowsTheDateAlone();
    void clockIsBlankWithoutAReplay();

private:
};

void StatusDisplayTest::timeFormatWithoutZone_data()
{
    // QFETCH looks a column up by name and type, so both must match the variables fetched in the
    // test.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zone last") << "HH:mm:ss t" << "HH:mm:ss";
    QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
    // The brackets around the zone go with it, and so does the space before them.
    QTest::newRow("zone in brackets") << "H:mm:ss (t)" << "H:mm:ss";
    QTest::newRow("long zone field") << "h:mm:ss AP tttt" << "h:mm:ss AP";
    // With the zone taken from the middle, one space remains between the seconds and the quoted
    // word, not two.
    QTest::newRow("zone between fields") << "AP h:mm:ss t 'Uhr'" << "AP h:mm:ss 'Uhr'";
    // Inside quotes a t is literal text, so only the last, unquoted one is removed.
    QTest::newRow("quoted t stays") << "HH 'at' mm:ss t" << "HH 'at' mm:ss";
    QTest::newRow("quoted letters after a field") << "H:mm:ss 'ч'. t" << "H:mm:ss 'ч'.";
    QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
    // The narrow no-break space U+202F between the seconds and AP must survive; only the plain
    // space and the t after it go.
    QTest::newRow("no-break space before the zone") << QString::fromUtf8("h:mm:ss\u202FAP t") << QString::fromUtf8("h:mm:ss\u202FAP");
}

void StatusDisplayTest::timeFormatWithoutZone()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(TimeFormatWithoutZone(format), expected);
}

void StatusDisplayTest::eventTimeTextInTheCLocale_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("morning") << 9 << 5 << 12 << "3 Oct 2003 09:05:12";
    QTest::newRow("evening") << 23 << 59 << 59 << "3 Oct 2003 23:59:59";
    QTest::newRow("midnight: the date alone") << 0 << 0 << 0 << "3 Oct 2003";
    // Together with the row for midnight this shows that the time is dropped at exactly 00:00:00,
    // not during the whole hour 0.
    QTest::newRow("one second after midnight") << 0 << 0 << 1 << "3 Oct 2003 00:00:01";
    QTest::newRow("noon") << 12 << 0 << 0 << "3 Oct 2003 12:00:00";
}

void StatusDisplayTest::eventTimeTextInTheCLocale()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, expected);
    // The C locale is fixed, so the expected texts can be literals whatever the user's settings
    // are.
    QCOMPARE(EventTimeText(DateTime::FromCivil(2003, 10, 3, hour, minute, second), QLocale::c()), expected);
}

void StatusDisplayTest::eventTimeTextInRealLocales_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* name : {"cs_CZ", "en_US", "de_DE", "zh_CN", "fa_IR", "ja_JP", "bg_BG", "ko_KR"})
        QTest::newRow(name) << name;
}

void StatusDisplayTest::eventTimeTextInRealLocales()
{
    QFETCH(QString, locale);
    const QLocale l(locale);
    // The expected date is built with the locale under test, so the rows need no literal text of
    // their own.
    const QString date = l.toString(QDate(2003, 10, 3), QLocale::ShortFormat);
    const QString text = EventTimeText(DateTime::FromCivil(2003, 10, 3, 9, 5, 12), l);
    QVERIFY2(text.startsWith(date + QLatin1Char(' ')), qPrintable(text));
    // Something must follow the date and its space; the check above would also accept a text that
    // ended there.
    QVERIFY2(text.size() > date.size() + 1, qPrintable(text));
    // The seconds are shown, and no time zone in any spelling.
    QVERIFY(text != EventTimeText(DateTime::FromCivil(2003, 10, 3, 9, 5, 13), l));
    for (const QString& zone : {QStringLiteral("UTC"), QStringLiteral("GMT"),
                                QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime())}) {
        // A system without zone data has no abbreviation for its zone: "" is no spelling.
        if (!zone.isEmpty())
            QVERIFY2(!text.contains(zone), qPrintable(text));
    }
    // At midnight the text equals the date exactly, so no separating space may trail behind it.
    QCOMPARE(EventTimeText(DateTime::FromCivil(2003, 10, 3, 0, 0, 0), l), date);
}

void StatusDisplayTest::labelsAndClockAfterSteps_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // The complete example, whose lines read year-day-month: 2003-10-03 is 10 March.
    QTest::newRow("after opening") << 1 << "Svet Mlynsky rybnik vytvoren\nRozmery: 6x5\nRychlost: 3\nPocet hracu (limit): 2"
                                   << QDate(2003, 3, 10) << QTime(9, 0, 0);
    // The one row with seconds other than zero, so the only one here that moves the second hand
    // away from the top.
    QTest::newRow("a founding") << 3 << QString::fromUtf8("vytvoreni veleni hrace Cvrček(louka)") << QDate(2003, 3, 10)
                                << QTime(9, 40, 30);
    QTest::newRow("an attack") << 8
                               << "Utok z B1 (Brouk) na B2 (volne uzemi) s 3 jednotkami.\nUtok se zdaril prezilo 2 "
                                  "jednotek\nAkce stala 5 tah(u)."
                               << QDate(2003, 3, 10) << QTime(10, 30, 0);
    QTest::newRow("a day later") << 23 << "Pridani 57 (za 19 hodin) tahu." << QDate(2003, 3, 11) << QTime(10, 0, 0);
    // Event 24 is at 9:41 although event 23 was at 10:00 on the same day, so the label and the
    // hands must be able to go back while the replay steps forward.
    QTest::newRow("the protection ends earlier in the day") << 24 << "Zruseni ochranne lhuty neutoceni" << QDate(2003, 3, 11)
                                                            << QTime(9, 41, 0);
    QTest::newRow("the end") << 28 << "konec sveta - vitezem se stal typ les" << QDate(2003, 3, 11) << QTime(10, 40, 0);
}

void StatusDisplayTest::labelsAndClockAfterSteps()
{
    QFETCH(int, event);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    StepTo(w, event);
    // Shared by both directions, so stepping forward and stepping back have to give the same
    // labels and clock.
    const auto check = [&] {
        QCOMPARE(w.lbl->text(), text);
        // The label reads "event (last event)": the row for event 3 expects "3 (28)". This 28
        // counts events and has nothing to do with the 28 clock marks.
        QCOMPARE(w.lblTah->text(), QStringLiteral("%1 (28)").arg(event));
        const DateTime shown = DateTime::FromCivil(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                                   time.second());
        QCOMPARE(w.lblCas->text(), EventTimeText(shown, QLocale::system()));
        VerifyClockShows(w, time.hour(), time.minute(), time.second());
    };
    check();
    // The same position reached backwards, by a rebuild from event 1.
    ClickVisible(w.cmdEnd);
    // Goes back from the last event until the wanted one is current. The row for event 28 needs no
    // click, so there the check repeats the state after cmdEnd.
    while (w.CurrentEvent > event)
        ClickVisible(w.cmdBack);
    check();
    QCOMPARE(m_dialogs->messages, QStringList());
}

void StatusDisplayTest::midnightShowsTheDateAlone()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs,
                    WriteReplay(*m_dir, "night.txt", {";Noc;0;2;2;3", "2003-10-03-00-00-00;create_world;NNNN"}));
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (1)"));
    // The expected text comes straight from QLocale, not from EventTimeText, so the label is
    // checked independently of that function. The line's 2003-10-03 is again 10 March.
    QCOMPARE(w.lblCas->text(), QLocale::system().toString(QDate(2003, 3, 10), QLocale::ShortFormat));
    VerifyClockShows(w, 0, 0, 0);
    // All three hands point straight up.
    const QList<ClockMark>& marks = w.pHod->drawnMarks();
    // Marks 25 to 27 are the hands. With an inner height of 61 the middle is x = 30, and at
    // 0:00:00 all three tips meet at (30, 5).
    for (qsizetype i = 25; i < 28; ++i)
        QCOMPARE(marks.at(i).to, QPoint(30, 5));
}

void StatusDisplayTest::clockIsBlankWithoutAReplay()
{
    frmMain& w = *m_window;
    // Pins the size on which the literal hand tip in midnightShowsTheDateAlone depends.
    QCOMPARE(w.pHod->innerHeight(), 61);
    QVERIFY(w.pHod->drawnMarks().isEmpty());
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    // Shows that the clock really was drawn, so the empty list further down means it was cleared.
    QCOMPARE(w.pHod->drawnMarks().size(), qsizetype{28});
    // A file with a header and no event: nothing to show, the clock blank again.
    OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, "header.txt", {";Prazdny;0;4;4;3"}));
    QVERIFY(w.pHod->drawnMarks().isEmpty());
    const QColor background = w.pHod->palette().color(QPalette::HighlightedText);
    // The list of marks says nothing about the pixels, so the whole canvas is scanned for remains
    // of the previous drawing.
    for (int y = 0; y < w.pHod->canvas().height(); ++y) {
        for (int x = 0; x < w.pHod->canvas().width(); ++x)
            QCOMPARE(w.pHod->canvas().pixelColor(x, y), background);
    }
    QCOMPARE(w.lblCas->text(), QString());
    // With no event the label is a bare 0, without a total in brackets.
    QCOMPARE(w.lblTah->text(), QStringLiteral("0"));
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(StatusDisplayTest)
#include "status_display_test.moc"
