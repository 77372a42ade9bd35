// The player panel in the frame "Hraci": the list of the players created so far and the
// chosen player's moves, nectar, command post and territory at the event shown.
//
// Entry k of cmbHraci (from 0) stands for Players[k + 1]; the placeholder player 0 is
// never listed. The list is rebuilt on every change_info and keeps its selection by
// index: the same index stays chosen while the new list is long enough, and nothing is
// chosen otherwise. The panel only reads the world.
#include "ui/frm_main.h"

// own
#include "model/player_panel.h"
#include "ui/toolkit/caption.h"

// Qt
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

using namespace quillmoor;

void frmMain::refillPlayerList()
{
    const int i0 = cmbHraci->currentIndex();
    QStringList entries;
    const int64_t last = m_world.Players.Last();
    for (int64_t k = 1; k <= last; ++k) {
        const Player& p = m_world.Players[k];
        entries.append(toolkit::Caption(PlayerListEntry(p)));
    }
    {
        // The list's own signals would enter the panel halfway through the rebuild (a
        // list that gets its first entry chooses it by itself); the panel is refreshed
        // once, below, for the final selection.
        const QSignalBlocker quiet(cmbHraci);
        cmbHraci->clear();
        // Names that differ only in the middle must not look alike in the drop-down: it
        // fits its entries when it opens (toolkit::FittedComboBox).
        cmbHraci->addItems(entries);
        // i0 = -1 leaves nothing chosen, as does a list now shorter than i0.
        cmbHraci->setCurrentIndex(i0 < cmbHraci->count() ? i0 : -1);
    }
    cmbHraci_Change();
}

void frmMain::cmbHraci_Typed()
{
    // A typed text names nobody: the list reports no selection, so the panel keeps its
    // texts and the next refill finds nothing chosen. Picking from the drop-down chooses.
    QLineEdit* edit = cmbHraci->lineEdit();
    if (cmbHraci->currentIndex() != -1) {
        const QString typed = edit->text();
        const int cursor = edit->cursorPosition();
        {
            const QSignalBlocker quiet(cmbHraci);
            cmbHraci->setCurrentIndex(-1);
        }
        // Leaving the choice empties the edit field: the typed text is put back (a text
        // set from code is no typing, so this handler is not entered again).
        edit->setText(typed);
        edit->setCursorPosition(cursor);
        // Still the user's typing: the field shows it as typed, never cut.
        edit->setModified(true);
    }
    cmbHraci_Change();
}

void frmMain::cmbHraci_Change()
{
    cmbHraci_Click();
}

void frmMain::cmbHraci_Click()
{
    const int index = cmbHraci->currentIndex();
    // Nothing chosen: the panel keeps its texts.
    if (index == -1)
        return;
    // A player whose command post has been taken shows "Uz nehraje" and three empty values.
    const PlayerPanelTexts texts = DescribePlayer(m_world, index + 1);
    lblMnozstviNektaru->setText(toolkit::Caption(texts.Nectar));
    lblPocetTahu->setText(toolkit::Caption(texts.Moves));
    lblVeleni->setText(toolkit::Caption(texts.Post));
    lblVelikostUzemi->setText(toolkit::Caption(texts.Territory));
}
