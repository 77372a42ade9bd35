// Values that do not fit their labels: drawn in a smaller size of the same face down to
// 6 pt, or cut with "…" at the end of the last line that fits, the whole text in the
// tooltip; a text that fits keeps the design font and the plain label's pixels. Also the
// player list's edit field, and the five-line description of rules-tour event 23 reached
// by stepping as a person does.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui/toolkit/fit_label.h"
#include "ui_test_support.h"

// Qt
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quillmoor;
using namespace quillmoor::uitest;
using toolkit::FitLabel;

namespace {

FitLabel* LabelNamed(const frmMain& w, const QString& name)
{
    auto* label = w.findChild<FitLabel*>(name);
    if (!label)
        qFatal("no fitting label %s", qPrintable(name));
    return label;
}

// The text as drawn lies inside the label's box: measured with the font actually used,
// against the label's size, for every line drawn.
void VerifyDrawnInsideTheBox(const FitLabel* label)
{
    const toolkit::TextFit& fit = label->fit();
    const QSize box = label->contentsRect().size();
    const QFontMetrics metrics(fit.font);
    const QStringList lines = fit.text.split(QLatin1Char('\n'));
    // A cut text is drawn as the lines given; a text drawn whole may wrap further.
    const int flags = fit.elided ? label->drawFlags() & ~Qt::TextWordWrap : label->drawFlags();
    const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), box), flags, fit.text);
    QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
             qPrintable(QStringLiteral("%1 x %2 drawn in a box of %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(box.width())
                            .arg(box.height())));
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= box.width(), qPrintable(line));
    QVERIFY(fit.font.pointSizeF() >= toolkit::kSmallestFittedPointSize);
}

const QString kFiveLines = QString::fromUtf8(
    "Utok z C1 (Mravenec) na D2 (Čmelák) s 1 jednotkami.\n"
    "Utok se zdaril prezilo 1 jednotek\n"
    "Dobyto veleni hrace Včela\n"
    "Dobyto veleni hrace Čmelák\n"
    "Akce stala 7 tah(u).");
const QString kSevenLines = QString::fromUtf8(
    "Utok z C1 (Mravenec) na D2 (Čmelák) s 12 jednotkami, obrance mel 9 jednotek.\n"
    "Utok se zdaril prezilo 4 jednotek\n"
    "Dobyto veleni hrace Včela\n"
    "Dobyto veleni hrace Čmelák\n"
    "Dobyto veleni hrace Cvrček\n"
    "Akce stala 7 tah(u).");

}  // namespace

class FitLabelTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenSizeHintNotice(); }

    void longValuesFitTheirLabels_data();
    void longValuesFitTheirLabels();
    void shortValuesKeepTheDesignFontAndPixels_data();
    void shortValuesKeepTheDesignFontAndPixels();
    void anEmptyTextFitsEveryBox_data();
    void anEmptyTextFitsEveryBox();
    void aTextThatFitsAgainDropsTheTooltip();
    void noReplayClearsTheCutValues();
    void descriptionOfRulesTourEvent23();
    void longEntryInThePlayerList();
    void namesTooLongForTheListShowTheirStart();
    void aLongWordIsCutToWhatTheLabelShows_data();
    void aLongWordIsCutToWhatTheLabelShows();
};

void FitLabelTest::longValuesFitTheirLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    QTest::newRow("nectar of the long replay") << "lblMnozstviNektaru" << "247891 (+ 1193/hod)" << false;
    QTest::newRow("five-digit event") << "lblTah" << "32469 (32469)" << false;
    QTest::newRow("five-line description") << "lbl" << kFiveLines << false;
    QTest::newRow("seven-line description") << "lbl" << kSevenLines << true;
    QTest::newRow("owner of 20 characters") << "lblPVlastnik" << QString::fromUtf8("Královna Bzučivá Šťa") << false;
    QTest::newRow("owner too long even at 6 pt") << "lblPVlastnik"
                                                 << QString::fromUtf8("Královna Bzučivá Šťastná z Lučního Dvora") << true;
    QTest::newRow("moves") << "lblPocetTahu" << "-32768 (+ 32767/hod)" << false;
    QTest::newRow("territory") << "lblVelikostUzemi" << "2147483647 2147483647 2147483647" << true;
    QTest::newRow("command post") << "lblVeleni" << "velitelstvi bez jmena XYZ" << false;
    QTest::newRow("terrain") << "lblPTyp" << "Neprostupny teren" << false;
    QTest::newRow("army type") << "lblPTypArmady" << QString::fromUtf8("Hovado obrovské ze Šumavy") << true;
    QTest::newRow("army count") << "lblPPArmady" << "-32768 -32768 -32768" << false;
    QTest::newRow("time") << "lblCas" << QString::fromUtf8("středa 31. prosince 2003 23:59:59 středoevropského zimního času") << false;
}

void FitLabelTest::longValuesFitTheirLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, elided);
    FitLabel* l = LabelNamed(*m_window, label);
    const QFont design = l->font();
    // Each case is a text that the design font would cut.
    QVERIFY(!toolkit::TextFits(design, text, l->contentsRect().size(), l->drawFlags()));
    l->setText(text);
    QCOMPARE(l->text(), text);
    QCOMPARE(l->toolTip(), text);
    QVERIFY(l->fit().reduced());
    QCOMPARE(l->fit().elided, elided);
    VerifyDrawnInsideTheBox(l);
    // The same face, only smaller.
    QCOMPARE(l->fit().font.family(), design.family());
    QCOMPARE(l->fit().font.weight(), design.weight());
    QCOMPARE(l->fit().font.stretch(), design.stretch());
    QVERIFY(l->fit().font.pointSizeF() < design.pointSizeF());
    if (elided) {
        QCOMPARE(l->fit().font.pointSizeF(), toolkit::kSmallestFittedPointSize);
        QVERIFY(l->fit().text.endsWith(QString::fromUtf8("…")));
    } else {
        // Drawn whole, and at the largest size that fits: half a point more would not.
        QCOMPARE(l->fit().text, text);
        QFont larger = l->fit().font;
        larger.setPointSizeF(larger.pointSizeF() + 0.5);
        QVERIFY(!toolkit::TextFits(larger, text, l->contentsRect().size(), l->drawFlags()));
    }
    // Drawing it does not fail, and paints inside the label only.
    QVERIFY(!l->grab().isNull());
}

void FitLabelTest::shortValuesKeepTheDesignFontAndPixels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("nectar") << "lblMnozstviNektaru" << "500 (+ 12/hod)";
    QTest::newRow("event") << "lblTah" << "1 (7)";
    QTest::newRow("four-line description") << "lbl" << "Svet Kamenite pole vytvoren\nRozmery: 4x3\nRychlost: 2\nPocet hracu (limit): 3";
    QTest::newRow("owner") << "lblPVlastnik" << "Brouk";
    QTest::newRow("time") << "lblCas" << "3.10.2003 9:00:00";
}

void FitLabelTest::shortValuesKeepTheDesignFontAndPixels()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    FitLabel* l = LabelNamed(*m_window, label);
    l->setText(text);
    QVERIFY(!l->fit().reduced());
    QCOMPARE(l->fit().font, l->font());
    QCOMPARE(l->fit().text, text);
    QCOMPARE(l->toolTip(), QString());
    // Pixel for pixel what a plain label of the same design draws, beside it.
    QLabel plain(l->parentWidget());
    plain.setGeometry(l->geometry());
    plain.setFont(l->font());
    plain.setAlignment(l->alignment());
    plain.setWordWrap(l->wordWrap());
    plain.setTextFormat(l->textFormat());
    plain.setText(text);
    QCOMPARE(l->grab().toImage(), plain.grab().toImage());
}

void FitLabelTest::anEmptyTextFitsEveryBox_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("flags");
    const int wrapped = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QTest::newRow("description") << QSize(353, 57) << wrapped;
    QTest::newRow("counter") << QSize(65, 17) << int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("no room, wrapped") << QSize(0, 0) << wrapped;
    QTest::newRow("no room") << QSize(0, 0) << int(Qt::AlignLeft);
    QTest::newRow("negative box, wrapped") << QSize(-20, -40) << wrapped;
}

void FitLabelTest::anEmptyTextFitsEveryBox()
{
    QFETCH(QSize, box);
    QFETCH(int, flags);
    // Every fitted control starts empty: the design font, nothing reduced, nothing cut.
    for (const QFont& design : {m_window->font(), m_window->lblCas->font()}) {
        const toolkit::TextFit fit = toolkit::FitText(design, QString(), box, flags);
        QCOMPARE(fit.font, design);
        QCOMPARE(fit.text, QString());
        QVERIFY(!fit.reduced());
    }
}

void FitLabelTest::aTextThatFitsAgainDropsTheTooltip()
{
    FitLabel* l = m_window->lblTah;
    l->setText(QStringLiteral("32469 (32469)"));
    QVERIFY(l->fit().reduced());
    l->setText(QStringLiteral("2 (32469)"));
    QVERIFY(!l->fit().reduced());
    QCOMPARE(l->toolTip(), QString());
    l->clear();
    QVERIFY(!l->fit().reduced());
    QCOMPARE(l->toolTip(), QString());
}

void FitLabelTest::noReplayClearsTheCutValues()
{
    // The nectar of a long replay, drawn smaller; then a file without events brings the
    // window back to no replay: the label is empty and drawn so, with no tooltip.
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("complete-game.txt")));
    w.lblMnozstviNektaru->setText(QStringLiteral("247891 (+ 1193/hod)"));
    QVERIFY(w.lblMnozstviNektaru->fit().reduced());
    OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, QStringLiteral("header.txt"), {";Prazdny;0;4;4;3"}));
    QCOMPARE(w.lblMnozstviNektaru->text(), QString());
    QVERIFY(!w.lblMnozstviNektaru->fit().reduced());
    QCOMPARE(w.lblMnozstviNektaru->toolTip(), QString());
}

void FitLabelTest::descriptionOfRulesTourEvent23()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("rules-tour.txt")));
    StepTo(w, 23);
    QCOMPARE(w.lbl->text(), kFiveLines);
    // Five whole lines, the last "Akce stala 7 tah(u)." among them, drawn smaller.
    QVERIFY(w.lbl->fit().smaller);
    QVERIFY(!w.lbl->fit().elided);
    QCOMPARE(w.lbl->toolTip(), kFiveLines);
    VerifyDrawnInsideTheBox(w.lbl);
    // The next event's text fits again at the design font.
    ClickVisible(w.cmdForw);
    if (toolkit::TextFits(w.lbl->font(), w.lbl->text(), w.lbl->contentsRect().size(), w.lbl->drawFlags())) {
        QVERIFY(!w.lbl->fit().reduced());
        QCOMPARE(w.lbl->toolTip(), QString());
    }
}

void FitLabelTest::longEntryInThePlayerList()
{
    frmMain& w = *m_window;
    QLineEdit* edit = w.cmbHraci->lineEdit();
    const QFont design = edit->font();
    // A player whose entry is too long for the list's edit field.
    OpenThroughMenu(w, *m_dialogs,
                    WriteReplay(*m_dir, QStringLiteral("dlouhe.txt"),
                                {";Dlouhe jmeno;1;2;2;3", "2003-10-03-09-00-00;create_world;NNNN",
                                 "2003-10-03-09-05-12;create_hq;Bzučivá Královna Luk;louka;A0"}));
    StepTo(w, 2);
    w.cmbHraci->setCurrentIndex(0);
    const QString entry = QString::fromUtf8("Bzučivá Královna Luk (louka)");
    QCOMPARE(edit->text(), entry);
    QVERIFY(edit->font().pointSizeF() < design.pointSizeF());
    QVERIFY(edit->font().pointSizeF() >= toolkit::kSmallestFittedPointSize);
    QCOMPARE(edit->font().family(), design.family());
    QCOMPARE(edit->toolTip(), entry);
    // A short text in the field: the design font again, no tooltip.
    edit->setText(QStringLiteral("Cv"));
    QCOMPARE(edit->font(), design);
    QCOMPARE(edit->toolTip(), QString());
}

void FitLabelTest::namesTooLongForTheListShowTheirStart()
{
    frmMain& w = *m_window;
    QComboBox* list = w.cmbHraci;
    QLineEdit* edit = list->lineEdit();
    // Two names too long for the edit field even at 6 pt, alike but for the middle.
    const QString first = QString::fromUtf8("Mravenec Velký z Dlouhého Lesa za Kopci u Řeky Opy");
    const QString second = QString::fromUtf8("Mravenec Malý z Dlouhého Lesa za Kopci u Řeky Opy");
    OpenThroughMenu(w, *m_dialogs,
                    WriteReplay(*m_dir, QStringLiteral("dlouha.txt"),
                                {";Dlouha jmena;2;2;2;3", "2003-10-03-09-00-00;create_world;NNNN",
                                 "2003-10-03-09-05-12;create_hq;" + first.toStdString() + ";les;A0",
                                 "2003-10-03-09-06-12;create_hq;" + second.toStdString() + ";les;B1"}));
    StepTo(w, 3);
    QCOMPARE(list->count(), 2);

    // The drop-down: wide enough for every entry whole, with the margins of its items.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // What the drop-down draws: each entry's pixels as wide as its text.
    QCOMPARE(EntriesNotDrawnWhole(list), QStringList());
    QVERIFY(view->width() > list->width());
    QCOMPARE(view->textElideMode(), Qt::ElideRight);
    // Shown whole: no tooltip needed.
    QCOMPARE(list->itemData(0, Qt::ToolTipRole), QVariant());
    // Picked with the mouse: the edit field shows the name's start and the mark, the
    // whole name in its tooltip.
    const QRect item = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
    const QString entry = second + QStringLiteral(" (les)");
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(edit->text(), entry);
    QCOMPARE(edit->toolTip(), entry);
    QCOMPARE(edit->font().pointSizeF(), toolkit::kSmallestFittedPointSize);
    const QString shown = toolkit::ShownText(edit);
    QVERIFY2(shown.endsWith(QString::fromUtf8("…")) && shown.size() > 10, qPrintable(shown));
    QVERIFY2(entry.startsWith(shown.chopped(1)), qPrintable(shown));
    QVERIFY(QFontMetrics(edit->font()).horizontalAdvance(shown) < edit->width());
    QVERIFY(!edit->grab().isNull());
    // Typing: the field shows what is typed, as usual.
    edit->setFocus(Qt::MouseFocusReason);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(toolkit::ShownText(edit), entry.chopped(1));
}

void FitLabelTest::aLongWordIsCutToWhatTheLabelShows_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    const QString word(1'000'000, QLatin1Char('W'));
    // A hostile file's purchase of an army type one word long, as the description shows
    // it, and as the field inspector's army type.
    QTest::newRow("description of a purchase") << "lbl" << "Nakup 1 jednotek typu " + word + " na B1. Cena 0ml nektaru.";
    QTest::newRow("army type") << "lblPTypArmady" << word;
    QTest::newRow("owner") << "lblPVlastnik" << QString::fromUtf8("Král ") + word;
    // The word after short lines, and short lines after the word.
    QTest::newRow("description, lines then the word") << "lbl" << "Poslani surovin:\nBrouk -> \n" + word;
    QTest::newRow("description, the word then lines") << "lbl" << word + "\nAkce stala 1 tah(u).";
    QTest::newRow("one line, short line then the word") << "lblCas" << "2003\n" + word;
}

void FitLabelTest::aLongWordIsCutToWhatTheLabelShows()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    FitLabel* l = LabelNamed(*m_window, label);
    l->setText(text);
    QCOMPARE(l->text(), text);
    QVERIFY(l->fit().elided);
    QCOMPARE(l->fit().font.pointSizeF(), toolkit::kSmallestFittedPointSize);
    // What is drawn is the start of the text, as many whole lines as fit, the mark last.
    const QString drawn = l->fit().text;
    QVERIFY(drawn.endsWith(QString::fromUtf8("…")));
    QString start = drawn;
    start.chop(1);
    QStringList lines = start.split(QLatin1Char('\n'));
    QString rest = text;
    for (const QString& line : lines) {
        QVERIFY2(!line.isEmpty() || lines.size() > 1, "an empty drawing");
        const qsizetype at = rest.indexOf(line.trimmed());
        QVERIFY2(at >= 0 && at <= 2, qPrintable(line.left(40)));
        rest = rest.mid(at + line.trimmed().size());
    }
    QVERIFY(drawn.size() < 20000);
    VerifyDrawnInsideTheBox(l);
    // The tooltip holds the text up to the length a screen can show, and the mark.
    QCOMPARE(l->toolTip(), toolkit::TipFor(text));
    QCOMPARE(l->toolTip().size(), 10001);
    QVERIFY(text.startsWith(l->toolTip().chopped(1)));
    QVERIFY(!l->grab().isNull());
}

QTEST_MAIN(FitLabelTest)
#include "fit_label_test.moc"
