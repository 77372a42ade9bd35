// The event status display: what the event last applied did (lbl), which event it is
// (lblTah), when it happened (lblCas), the player list and panel, and the 24-hour clock.
//
// The order of the steps matters: the labels first, then the player list, then the
// clock, which reads the shown event itself; a failure on the way (an event that is not
// in the list) leaves what came before it done and goes to the caller.
#include "ui/frm_main.h"

// own
#include "ui/event_time_text.h"
#include "ui/toolkit/caption.h"

// Qt
#include <QLabel>
#include <QLocale>

using namespace quillmoor;

void frmMain::change_info()
{
    lbl->setText(toolkit::Caption(m_world.ActionText));
    lblTah->setText(QStringLiteral("%1 (%2)").arg(CurrentEvent).arg(m_world.EventCount));
    lblCas->setText(EventTimeText(m_world.CurrentTime, QLocale::system()));
    refillPlayerList();

    // The clock: the dial first, then the hands of the shown event's time, which is read
    // only now.
    pHod->showDial();
    const DateTime time = m_world.Events[CurrentEvent].Time;
    pHod->showHands(time.Hour(), time.Minute(), time.Second());
}
