// The open dialog under a system locale that is not Czech (the test is run with LANG set
// to en_US.UTF-8 and to C.UTF-8): its folder view is Czech throughout, as on a Czech
// system: the headers, each file's size, type and time of change; and at the dialog's
// size no column is cut, the size, type and time are shown whole. The dialog is the real
// one, read through its views as a person sees them. With QM_SCREENSHOT_DIR set, the
// screen with the dialog open is saved there as file-dialog-<locale>.png (under Xvfb, the
// X11 platform).
// own
#include "ui/toolkit/application.h"
#include "ui/toolkit/file_dialog.h"
#include "ui_test_support.h"

// Qt
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace quillmoor;
using namespace quillmoor::toolkit;

namespace {

// The files of the folder the dialog is shown (beside a folder): a replay, a long name, and
// a file of megabytes without an extension, each changed at a time of its own.
struct Sample {
    const char* name;
    int bytes;
    QDateTime changed;
};

const Sample kSamples[] = {
    {"hra.txt", 218, QDateTime(QDate(2026, 12, 19), QTime(10, 15))},
    {"dlouha-hra-mlynskeho-rybnika-od-jara-do-podzimu.txt", 8310, QDateTime(QDate(2025, 3, 2), QTime(7, 5))},
    {"zaznam", 1536000, QDateTime(QDate(2024, 1, 31), QTime(23, 59))},
};

}  // namespace

class FileDialogLocaleTest : public QObject {
    Q_OBJECT
public:
    // As the viewer's main(): the process is prepared before the application is made.
    static void initMain() { PrepareProcess(); }

private slots:
    void initTestCase()
    {
        uitest::QuietOffscreenSizeHintNotice();
        QVERIFY2(QLocale::system().language() != QLocale::Czech, "run under a locale that is not Czech");
        PrepareToolkit(*qApp);
        QVERIFY2(!QCoreApplication::translate("QFileDialog", "Open").startsWith(QLatin1String("Open")),
                 "Qt's Czech translation (qtbase_cs) is not installed");
    }

    void folderViewIsCzechAndWhole()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const Sample& sample : kSamples) {
            QFile file(folder.filePath(QString::fromLatin1(sample.name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(sample.bytes, 'x')), qint64(sample.bytes));
            // Written out first: a write after the time is set would set it anew.
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(sample.changed, QFileDevice::FileModificationTime));
            file.close();
            QCOMPARE(QFileInfo(file.fileName()).lastModified(), sample.changed);
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("slozka")));
        const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
        const QLocale system = QLocale::system();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "the file dialog is not open as a modal dialog");
            // Closed whatever the checks find, back in the folder it started in.
            const auto close = qScopeGuard([dialog] {
                dialog->setDirectory(QDir::currentPath());
                dialog->reject();
            });
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->setDirectory(folder.path());
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            QVERIFY(view->isVisible());
            QAbstractItemModel* shown = view->model();
            const auto rowOf = [&](const QString& name) {
                for (int row = 0; row < shown->rowCount(view->rootIndex()); ++row) {
                    if (shown->index(row, 0, view->rootIndex()).data().toString() == name)
                        return row;
                }
                return -1;
            };
            // Every sample listed with its type, the columns fitted to them.
            QTRY_VERIFY_WITH_TIMEOUT(
                std::all_of(std::begin(kSamples), std::end(kSamples),
                            [&](const Sample& s) {
                                const int row = rowOf(QString::fromLatin1(s.name));
                                return row >= 0 && !shown->index(row, 2, view->rootIndex()).data().toString().isEmpty();
                            }),
                30000);

            // The headers in Czech, as Qt's translation writes them.
            const char* headers[] = {"Name", "Size", "Type", "Date Modified"};
            for (int column = 0; column < 4; ++column) {
                const QString header = shown->headerData(column, Qt::Horizontal).toString();
                QVERIFY2(header != QLatin1String(headers[column]), qPrintable(header));
            }
            const QMimeDatabase mimes;
            for (const Sample& sample : kSamples) {
                const QString name = QString::fromLatin1(sample.name);
                const int row = rowOf(name);
                const auto text = [&](int column) { return shown->index(row, column, view->rootIndex()).data().toString(); };
                QCOMPARE(text(1), czech.formattedDataSize(sample.bytes));
                const QMimeType type = mimes.mimeTypeForFile(folder.filePath(name), QMimeDatabase::MatchExtension);
                QCOMPARE(text(2), type.comment());
                const QDateTime changed = QFileInfo(folder.filePath(name)).lastModified();
                QCOMPARE(text(3), czech.toString(changed, QLocale::ShortFormat));
                // Where the system's locale writes them otherwise, that is not what shows.
                if (system.formattedDataSize(sample.bytes) != czech.formattedDataSize(sample.bytes))
                    QVERIFY(text(1) != system.formattedDataSize(sample.bytes));
                QVERIFY(text(3) != system.toString(changed, QLocale::ShortFormat));
            }
            // A folder: no size, its type in Czech.
            const int folderRow = rowOf(QStringLiteral("slozka"));
            QVERIFY(folderRow >= 0);
            QCOMPARE(shown->index(folderRow, 1, view->rootIndex()).data().toString(), QString());
            const QString folderType = shown->index(folderRow, 2, view->rootIndex()).data().toString();
            // The dialog's own word: the MIME database has it in Czech on some releases only.
            QCOMPARE(folderType, QString::fromUtf8("složka"));
            // The type of a text file in Czech, whatever the system's language.
            const QString textType = shown->index(rowOf(QStringLiteral("hra.txt")), 2, view->rootIndex()).data().toString();
            QVERIFY2(textType != QLatin1String("plain text document"), qPrintable(textType));

            // No column cut: each as wide as its header and its texts, all within the view.
            QHeaderView* header = view->header();
            const QAbstractItemView* items = view;
            // A name too long for what the screen leaves is shortened, with the dialog as
            // wide as the screen.
            const int screenWidth = dialog->screen()->availableGeometry().width();
            const auto cut = [&] {
                QStringList columns;
                for (int column = 0; column < header->count(); ++column) {
                    if (header->sectionSize(column) < std::max(items->sizeHintForColumn(column), header->sectionSizeHint(column))
                        && (column > 0 || dialog->frameGeometry().width() < screenWidth))
                        columns << shown->headerData(column, Qt::Horizontal).toString();
                }
                if (header->length() > view->viewport()->width())
                    columns << QStringLiteral("%1 of %2 pixels in view").arg(view->viewport()->width()).arg(header->length());
                return columns;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(cut().isEmpty(), qPrintable(QStringLiteral("cut: ") + cut().join(QStringLiteral(", "))),
                                      10000);
            // And it is on the screen, all of it.
            QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));

            const QString shots = qEnvironmentVariable("QM_SCREENSHOT_DIR");
            if (!shots.isEmpty()) {
                // What the checks read, drawn and handed to the screen before it is taken.
                QCoreApplication::processEvents();
                dialog->repaint();
                const QString locale = qEnvironmentVariable("LANG").section(QLatin1Char('.'), 0, 0);
                QVERIFY(dialog->screen()->grabWindow(0).save(
                    QDir(shots).filePath(QStringLiteral("file-dialog-%1.png").arg(locale))));
            }
            checked = true;
        });
        QCOMPARE(ChooseFileToOpen(nullptr), QString());
        QVERIFY(checked);
        // The user's locale again once the dialog has closed.
        QCOMPARE(QLocale().language(), system.language());
    }
};

QTEST_MAIN(FileDialogLocaleTest)
#include "file_dialog_locale_test.moc"
