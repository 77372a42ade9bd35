// The event status display: what the event last applied did and which event it is.
#include "ui/frm_main.h"

// own
#include "ui/toolkit/caption.h"

// Qt
#include <QLabel>

void frmMain::change_info()
{
    lbl->setText(quillmoor::toolkit::Caption(m_world.ActionText));
    lblTah->setText(QStringLiteral("%1 (%2)").arg(CurrentEvent).arg(m_world.EventCount));
}
