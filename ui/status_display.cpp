// The event status display: what the event last applied did (lbl), which event it is
// (lblTah), when it happened (lblCas), the player list and panel, and the 24-hour clock.
//
// The order of the steps matters: the labels first, then the player list, then the
// clock, which reads the shown event itself; a failure on the way (an event that is not
// in the list) leaves what came before it done and goes to the caller.
#include "ui/frm_main.h"

// own
#include "ui/clock_geometry.h"
#include "ui/event_time_text.h"
#include "ui/toolkit/caption.h"

// Qt
#include <QColor>
#include <QLabel>
#include <QLocale>

using namespace quillmoor;

namespace {

QColor ToQColor(const ClockColour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace

void frmMain::change_info()
{
    lbl->setText(toolkit::Caption(m_world.ActionText));
    lblTah->setText(QStringLiteral("%1 (%2)").arg(CurrentEvent).arg(m_world.EventCount));
    lblCas->setText(EventTimeText(m_world.CurrentTime, QLocale::system()));
    refillPlayerList();

    // The clock: a ring of 24 dots, then the hour hand (whole hours, one turn a day), the
    // minute and the second hand, each on top of the one before.
    pHod->clear();
    pHod->DrawDial(kDialDivisions, kDialPen.width, ToQColor(kDialPen.colour));
    const DateTime time = m_world.Events[CurrentEvent].Time;
    pHod->DrawHand(static_cast<float>(time.Hour()), kHourHand.fullCircle, kHourHand.pen.width,
                   ToQColor(kHourHand.pen.colour));
    pHod->DrawHand(static_cast<float>(time.Minute()), kMinuteHand.fullCircle, kMinuteHand.pen.width,
                   ToQColor(kMinuteHand.pen.colour));
    pHod->DrawHand(static_cast<float>(time.Second()), kSecondHand.fullCircle, kSecondHand.pen.width,
                   ToQColor(kSecondHand.pen.colour));
}
