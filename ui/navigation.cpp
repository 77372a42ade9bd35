// Navigation: the enabling of the step and slide-show buttons, and the slide-show tick.
//
// The buttons fall into a backward group (cmdBack, cmdBegin, cmdSBegin, cmdZ, cmdRZ) and a
// forward group (cmdForw, cmdEnd, cmdSEnd, cmdD, cmdRD); cmdS belongs to neither.
// Enabling never touches visibility: a hidden button keeps its state for when its row is
// shown again.
#include "ui/frm_main.h"

// Qt
#include <QPushButton>

void frmMain::UpdateButtons()
{
    const int16_t count = m_world.EventCount;
    // Four tests in this order, each on the current values.
    if (CurrentEvent == count) {
        for (QPushButton* b : {cmdForw, cmdEnd, cmdSEnd, cmdD, cmdRD})
            b->setEnabled(false);
        AtEnd = true;
    }
    if (CurrentEvent > 1) {
        for (QPushButton* b : {cmdBack, cmdBegin, cmdSBegin, cmdZ, cmdRZ})
            b->setEnabled(true);
        AtBegin = false;
    }
    if (CurrentEvent < count) {
        for (QPushButton* b : {cmdForw, cmdEnd, cmdSEnd, cmdD, cmdRD})
            b->setEnabled(true);
        AtEnd = false;
    }
    if (CurrentEvent < 2) {
        for (QPushButton* b : {cmdBack, cmdBegin, cmdSBegin, cmdZ, cmdRZ})
            b->setEnabled(false);
        AtBegin = true;
    }
}

void frmMain::tSlide_Timer()
{
    // The slide-show does not step yet: a tick does nothing.
}
