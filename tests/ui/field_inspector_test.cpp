// The field inspector: its rule table in the three view modes on a small map and on the
// complete example, names that are no field of the map leaving the panel unchanged, the
// three-character limit, tile clicks writing the name, and the panel keeping its last fill
// across steps and view-mode changes.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui_test_support.h"

// Qt
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

// Five columns, three rows; command posts off the map, so every army shows as an army.
//        A      B      C      D      E
//   0   Na2    B.0    Sb3    X.0    N.0
//   1   _a0    Qa1    Nb-    No4    X.0
//   2   Ng7    N.0    Bb0    N.0    Sb1
// "les" (Ales) holds A0, A1, B1 and so sees columns A to C; "louka" (Bara) holds C0, C1,
// C2, E2 and sees columns B to D and D1, E1, D2, E2.
const QString kMap = "Na2 B.0 Sb3 X.0 N.0/_a0 Qa1 Nb- No4 X.0/Ng7 N.0 Bb0 N.0 Sb1";

// The four labels, top to bottom: terrain, owner, army type, unit count.
QStringList Panel(const frmMain& w)
{
    return {w.lblPTyp->text(), w.lblPVlastnik->text(), w.lblPTypArmady->text(), w.lblPPArmady->text()};
}

// Marks the four labels, so that a label the fill does not touch shows.
void MarkPanel(frmMain& w)
{
    for (QLabel* l : {w.lblPTyp, w.lblPVlastnik, w.lblPTypArmady, w.lblPPArmady})
        l->setText(QStringLiteral("?"));
}

// Empties the box and types name into it, key by key, as a person does.
void TypeName(frmMain& w, const QString& name)
{
    w.txtPolicko->setFocus();
    w.txtPolicko->selectAll();
    QTest::keyClick(w.txtPolicko, Qt::Key_Backspace);
    QCOMPARE(w.txtPolicko->text(), QString());
    QTest::keyClicks(w.txtPolicko, name);
}

void ChooseViewMode(frmMain& w, int mode)
{
    ClickVisible(w.o(mode));
    QVERIFY(w.o(mode)->isChecked());
}

const QString kHidden = "neznamy";
const QString kHiddenCount = "neznamo";

}  // namespace

class FieldInspectorTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QuietOffscreenSizeHintNotice();
        m_expectNoMessages = true;
    }

    void ruleTable_data();
    void ruleTable();
    void completeExampleAtEvent20_data();
    void completeExampleAtEvent20();
    void namesThatAreNoFieldLeaveThePanel_data();
    void namesThatAreNoFieldLeaveThePanel();
    void firstAndLastField();
    void atMostThreeTypedCharacters();
    void tileClickWritesTheNameAndFills();
    void panelKeepsItsFillAcrossStepsAndViewModes();
    void everyNameIsUnknownUntilTheFirstDrawing();

private:

    // The small map in the window, enabled as after an opening.
    void setUpSmallMap()
    {
        SetUpMap(*m_window, kMap, "Z9", "Z9");
        m_window->txtPolicko->setEnabled(true);
    }
};

void FieldInspectorTest::ruleTable_data()
{
    QTest::addColumn<int>("mode");  // 0 "Jako louka", 1 "Jako les", 2 "Videt vse"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("panel");
    const auto row = [](const char* tag, int mode, const char* name, QStringList panel) {
        QTest::newRow(tag) << mode << QString::fromLatin1(name) << panel;
    };
    const QString beruska = QString::fromUtf8("Beruška");

    // Videt vse: every field as it is, every army shown.
    row("all: own army", 2, "A0", {"Normalni", "Ales", beruska, "2"});
    row("all: free field", 2, "B0", {"", "volne uzemi", "", ""});
    row("all: rock of louka", 2, "C0", {"Skala", "Bara", beruska, "3"});
    row("all: impassable", 2, "D0", {"", "Nedobytne pole", "", ""});
    row("all: empty terrain drawn as normal land", 2, "A1", {"Normalni", "Ales", "", "0"});
    row("all: negative count", 2, "C1", {"Normalni", "Bara", "", "-5"});
    row("all: another team", 2, "D1", {"Normalni", "Olga", beruska, "4"});
    row("all: owner who is no player", 2, "A2", {"Normalni", "Duch", beruska, "7"});
    row("all: swamp without units", 2, "C2", {"Bazina", "Bara", "", "0"});
    row("all: unknown terrain code keeps the terrain label", 2, "B1", {"?", "Ales", beruska, "1"});
    // Jako les: louka's armies hidden, fields beyond column C in the fog.
    row("les: own army", 1, "A0", {"Normalni", "Ales", beruska, "2"});
    row("les: louka army hidden", 1, "C0", {"Skala", "Bara", kHidden, kHiddenCount});
    row("les: louka without units hidden too", 1, "C2", {"Bazina", "Bara", kHidden, kHiddenCount});
    row("les: free field seen", 1, "B2", {"", "volne uzemi", "", ""});
    row("les: impassable in the fog", 1, "E1", {"", "Nedobytne pole", "", ""});
    row("les: another team in the fog", 1, "D1", {"", "nezname uzemi", "", ""});
    row("les: louka in the fog", 1, "E2", {"", "nezname uzemi", "", ""});
    row("les: free field in the fog", 1, "E0", {"", "nezname uzemi", "", ""});
    row("les: owner who is no player shown", 1, "A2", {"Normalni", "Duch", beruska, "7"});
    // Jako louka: les's armies hidden, column A and E0 in the fog.
    row("louka: own army", 0, "C0", {"Skala", "Bara", beruska, "3"});
    row("louka: own far field", 0, "E2", {"Skala", "Bara", beruska, "1"});
    row("louka: les army hidden, unknown terrain", 0, "B1", {"?", "Ales", kHidden, kHiddenCount});
    row("louka: another team shown", 0, "D1", {"Normalni", "Olga", beruska, "4"});
    row("louka: les in the fog", 0, "A0", {"", "nezname uzemi", "", ""});
    row("louka: no player in the fog", 0, "A2", {"", "nezname uzemi", "", ""});
    row("louka: free field in the fog", 0, "E0", {"", "nezname uzemi", "", ""});
    row("louka: impassable seen", 0, "D0", {"", "Nedobytne pole", "", ""});
}

void FieldInspectorTest::ruleTable()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QStringList, panel);
    frmMain& w = *m_window;
    setUpSmallMap();
    ChooseViewMode(w, mode);
    MarkPanel(w);
    TypeName(w, name);
    QCOMPARE(Panel(w), panel);
}

void FieldInspectorTest::completeExampleAtEvent20_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("panel");
    const QString komar = QString::fromUtf8("Komár");
    const QString cvrcek = QString::fromUtf8("Cvrček");
    QTest::newRow("all: louka's mosquitoes") << 2 << "D3" << QStringList{"Normalni", cvrcek, komar, "5"};
    QTest::newRow("all: louka's empty command post") << 2 << "E3" << QStringList{"Normalni", cvrcek, "", "0"};
    QTest::newRow("all: les's converted rock") << 2 << "C2" << QStringList{"Skala", "Brouk", QString::fromUtf8("Beruška"), "2"};
    QTest::newRow("les: mosquitoes hidden") << 1 << "D3" << QStringList{"Normalni", cvrcek, kHidden, kHiddenCount};
    QTest::newRow("les: command post in the fog") << 1 << "E3" << QStringList{"", "nezname uzemi", "", ""};
    QTest::newRow("les: free corner seen") << 1 << "A0" << QStringList{"", "volne uzemi", "", ""};
    QTest::newRow("les: impassable in the fog") << 1 << "E2" << QStringList{"", "Nedobytne pole", "", ""};
    QTest::newRow("louka: les rock hidden") << 0 << "C2" << QStringList{"Skala", "Brouk", kHidden, kHiddenCount};
    QTest::newRow("louka: own mosquitoes") << 0 << "D3" << QStringList{"Normalni", cvrcek, komar, "5"};
    QTest::newRow("louka: free corner in the fog") << 0 << "A0" << QStringList{"", "nezname uzemi", "", ""};
}

void FieldInspectorTest::completeExampleAtEvent20()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QStringList, panel);
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    ChooseViewMode(w, mode);
    StepTo(w, 20);
    TypeName(w, name);
    QCOMPARE(Panel(w), panel);
}

void FieldInspectorTest::namesThatAreNoFieldLeaveThePanel_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("a lone letter") << "A";
    QTest::newRow("letter and a row with a tail") << "C1x";
    QTest::newRow("fractional row") << "A1.5";
    QTest::newRow("fractional row that rounds into the map") << "A.5";
    QTest::newRow("a blank first") << " A1";
    QTest::newRow("a digit first") << "1A";
    QTest::newRow("one column past the map") << "F0";
    QTest::newRow("the row after the last") << "A3";
    QTest::newRow("negative row") << "A-1";
    QTest::newRow("lower case is another column") << "a0";
    QTest::newRow("a row beyond 16 bits") << "A99999";
    QTest::newRow("hexadecimal row") << "A&H1";
}

void FieldInspectorTest::namesThatAreNoFieldLeaveThePanel()
{
    QFETCH(QString, text);
    frmMain& w = *m_window;
    setUpSmallMap();
    ChooseViewMode(w, 2);
    TypeName(w, "C0");
    const QStringList filled = Panel(w);
    QCOMPARE(filled, QStringList({"Skala", "Bara", QString::fromUtf8("Beruška"), "3"}));
    // Longer texts than a person can type reach the check too: set from code, with the
    // box's limit lifted.
    w.txtPolicko->setMaxLength(32767);
    w.txtPolicko->setText(text);
    QCOMPARE(w.txtPolicko->text(), text);
    QCOMPARE(Panel(w), filled);
}

void FieldInspectorTest::firstAndLastField()
{
    frmMain& w = *m_window;
    setUpSmallMap();
    ChooseViewMode(w, 2);
    TypeName(w, "A0");
    QCOMPARE(Panel(w), QStringList({"Normalni", "Ales", QString::fromUtf8("Beruška"), "2"}));
    TypeName(w, "E2");
    QCOMPARE(Panel(w), QStringList({"Skala", "Bara", QString::fromUtf8("Beruška"), "1"}));
}

void FieldInspectorTest::atMostThreeTypedCharacters()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, "wide.txt", WorldOnlyReplay(12, 12)));
    ChooseViewMode(w, 2);
    TypeName(w, "L110");
    QCOMPARE(w.txtPolicko->text(), QStringLiteral("L11"));
    QCOMPARE(Panel(w), QStringList({"", "volne uzemi", "", ""}));
}

void FieldInspectorTest::tileClickWritesTheNameAndFills()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, "eight.txt", WorldOnlyReplay(8, 3)));
    // Third column of the second row.
    ClickVisible(w.m(11));
    QCOMPARE(w.txtPolicko->text(), QStringLiteral("C1"));
    QCOMPARE(Panel(w), QStringList({"", "nezname uzemi", "", ""}));
    // Drawn once, the same click fills the panel with what the drawing knows.
    ChooseViewMode(w, 2);
    ClickVisible(w.m(11));
    QCOMPARE(w.txtPolicko->text(), QStringLiteral("C1"));
    QCOMPARE(Panel(w), QStringList({"", "volne uzemi", "", ""}));
    ClickVisible(w.m(8));
    QCOMPARE(w.txtPolicko->text(), QStringLiteral("H0"));
    ClickVisible(w.m(24));
    QCOMPARE(w.txtPolicko->text(), QStringLiteral("H2"));
}

void FieldInspectorTest::panelKeepsItsFillAcrossStepsAndViewModes()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    ChooseViewMode(w, 1);
    StepTo(w, 20);
    TypeName(w, "D3");
    const QStringList hidden = {"Normalni", QString::fromUtf8("Cvrček"), kHidden, kHiddenCount};
    QCOMPARE(Panel(w), hidden);
    ChooseViewMode(w, 2);
    QCOMPARE(Panel(w), hidden);
    ClickVisible(w.cmdBack);
    ClickVisible(w.cmdEnd);
    QCOMPARE(Panel(w), hidden);
    // Entering the name again shows the field at the end, in the mode now chosen.
    TypeName(w, "D3");
    QCOMPARE(Panel(w), QStringList({"Normalni", "Brouk", "", "0"}));
}

void FieldInspectorTest::everyNameIsUnknownUntilTheFirstDrawing()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    QVERIFY(w.o(2)->isChecked());
    for (const char* name : {"A0", "B1", "D2"}) {
        TypeName(w, QString::fromLatin1(name));
        // An impassable field is known to everyone, drawn or not.
        QCOMPARE(w.lblPVlastnik->text(), QString::fromLatin1(QByteArray(name) == "D2" ? "Nedobytne pole" : "nezname uzemi"));
    }
}

QTEST_MAIN(FieldInspectorTest)
#include "field_inspector_test.moc"
