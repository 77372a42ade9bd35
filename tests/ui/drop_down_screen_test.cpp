// The player list's drop-down in a real window (the X11 platform under Xvfb), as it is
// drawn: each entry that the room right of the list allows is drawn whole, its pixels as
// wide as its text, with no "…"; an entry wider than the screen leaves shows its start and
// holds the whole entry in its tooltip; the drop-down stays on the screen. With
// QM_SCREENSHOT_DIR set, the screen with the drop-down open is saved there as
// drop-down-long-names.png.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui_test_support.h"

// Qt
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

using namespace quillmoor;
using namespace quillmoor::uitest;


class DropDownScreenTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_expectNoMessages = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real window (the X11 platform)");
    }

    // With a name wider than the screen the drop-down takes all the room there is; without
    // one it is as wide as its widest entry, whose every pixel must then be inside it.
    void longNamesAreDrawnWhole_data()
    {
        QTest::addColumn<bool>("withHugeName");
        QTest::newRow("widest entry sets the width") << false;
        QTest::newRow("a name wider than the screen") << true;
    }

    void longNamesAreDrawnWhole()
    {
        QFETCH(bool, withHugeName);
        frmMain& w = *m_window;
        // The list at the window's place of a person's screen: left, near the top.
        w.move(96, 40);
        const QString names[] = {
            QString::fromUtf8("Mravenec Obrovský"),
            // 71 letters.
            QString::fromUtf8("Mravenec Velký Přeborník Luk a Strání od Potoka pod Starým Dubem Mlýnsk"),
            QString::fromUtf8("Cvrček"),
            // Far wider than the screen: its start, the whole name in the tooltip.
            withHugeName ? QString(400, QLatin1Char('W')) : QString::fromUtf8("Mravenec Obrovský"),
        };
        // Fourteen players on a 4 x 4 map: more than the drop-down shows at once, so it
        // has its scroll bar, which takes room from the entries.
        std::vector<std::string> lines = {";Dlouha jmena;14;4;4;3", "2003-10-03-09-00-00;create_world;NNNNNNNNNNNNNNNN"};
        for (int i = 0; i < 14; ++i) {
            const std::string name = i < 4 ? names[i].toStdString() : "Hrac " + std::to_string(i);
            const std::string hq = std::string(1, static_cast<char>('A' + i % 4)) + std::to_string(i / 4);
            lines.push_back("2003-10-03-09-" + std::to_string(10 + i) + "-00;create_hq;" + name + ";les;" + hq);
        }
        OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, QStringLiteral("dlouha.txt"), lines));
        StepTo(w, 15);
        QComboBox* list = w.cmbHraci;
        QCOMPARE(list->count(), 14);
        QCOMPARE(names[1].size(), 71);

        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The drop-down stays on the list's screen.
        const QRect screen = list->screen()->availableGeometry();
        QVERIFY2(screen.contains(view->window()->frameGeometry()),
                 qPrintable(QStringLiteral("drop-down at %1,%2 %3 x %4")
                                .arg(view->window()->x()).arg(view->window()->y())
                                .arg(view->window()->width()).arg(view->window()->height())));

        QCOMPARE(EntriesNotDrawnWhole(list), QStringList());
        // The name wider than the screen shows its start, the whole name in its tooltip.
        if (withHugeName) {
            QCOMPARE(list->itemData(3, Qt::ToolTipRole).toString(), list->itemText(3));
            const QRect rect = view->visualRect(view->model()->index(3, 0)).intersected(view->viewport()->rect());
            const auto [first, last] = InkColumns(view->viewport()->grab().toImage().copy(rect));
            QVERIFY(last - first + 1 < QFontMetrics(view->font()).horizontalAdvance(list->itemText(3)));
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list->itemData(i, Qt::ToolTipRole), QVariant());
        const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!folder.isEmpty() && !withHugeName)
            QVERIFY(list->screen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("drop-down-long-names.png"))));
        list->hidePopup();
    }
};

QTEST_MAIN(DropDownScreenTest)
#include "drop_down_screen_test.moc"
