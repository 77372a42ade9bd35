// Navigation: the four step handlers, the slide-show with its timer, the switch between
// the step row and the slide-show row, and the enabling of the buttons.
//
// Moving forward applies the next event to the world as it stands; every other move
// rebuilds the position from event 1, since the engine keeps no snapshots. Every move
// ends with change_info and Zobraz, in that order.
//
// The buttons fall into a backward group (cmdBack, cmdBegin, cmdSBegin, cmdZ, cmdRZ) and a
// forward group (cmdForw, cmdEnd, cmdSEnd, cmdD, cmdRD); cmdS belongs to neither, and only
// useTimer, cmdS_Click and the opening change it. Enabling never touches visibility: a
// hidden button keeps its state for when its row is shown again.
//
// The slide-show's ticks reach tSlide_Timer through RunHandler like any click, so a tick
// that arrives while a step's message box (or any other handler) is open does nothing.
#include "ui/frm_main.h"

// own
#include "engine/engine.h"

// Qt
#include <QPushButton>
#include <QRadioButton>

// std
#include <cstdint>

using namespace quillmoor;

namespace {

// The slide-show's two speeds: one event a second, or one every five seconds.
constexpr int16_t kFastInterval = 1000;
constexpr int16_t kSlowInterval = 5000;

}  // namespace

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

void frmMain::cmdBegin_Click()
{
    CurrentEvent = 1;
    UpdateButtons();
    // Event 1 lays the world out afresh, whatever was shown before.
    ApplyEvent(m_world, 1, messageSink());
    change_info();
    Zobraz();
}

void frmMain::cmdBack_Click()
{
    if (CurrentEvent > 0)
        CurrentEvent = static_cast<int16_t>(CurrentEvent - 1);
    ApplyEvents(m_world, 1, CurrentEvent, messageSink());
    UpdateButtons();
    change_info();
    Zobraz();
}

void frmMain::cmdForw_Click()
{
    if (CurrentEvent < m_world.EventCount)
        CurrentEvent = static_cast<int16_t>(CurrentEvent + 1);
    UpdateButtons();
    ApplyEvent(m_world, CurrentEvent, messageSink());
    change_info();
    Zobraz();
}

void frmMain::cmdEnd_Click()
{
    // EventCount is read once: the rebuild runs to the last event as the list stood.
    const int16_t n = m_world.EventCount;
    ApplyEvents(m_world, 1, n, messageSink());
    CurrentEvent = n;
    UpdateButtons();
    change_info();
    Zobraz();
}

void frmMain::cmdSBegin_Click()
{
    // A running show goes on from the first event.
    cmdBegin_Click();
}

void frmMain::cmdSEnd_Click()
{
    cmdEnd_Click();
}

void frmMain::cmdRZ_Click()
{
    useTimer(false, kFastInterval);
}

void frmMain::cmdZ_Click()
{
    useTimer(false, kSlowInterval);
}

void frmMain::cmdD_Click()
{
    useTimer(true, kSlowInterval);
}

void frmMain::cmdRD_Click()
{
    useTimer(true, kFastInterval);
}

void frmMain::useTimer(bool forward, int16_t interval)
{
    SlideForward = forward;
    cmdS->setEnabled(true);
    // Setting the interval and enabling restart the count: the next tick is a full
    // interval away, also when a show was running already.
    tSlide.SetInterval(interval);
    tSlide.SetEnabled(true);
    // The first step happens at once.
    tSlide_Timer();
}

void frmMain::tSlide_Timer()
{
    UpdateButtons();
    // The show stops on the tick after the one that reached the end, so the first or last
    // event stays on screen for one more interval.
    if (SlideForward && AtEnd) {
        cmdS_Click();
        return;
    }
    if (!SlideForward && AtBegin) {
        cmdS_Click();
        return;
    }
    if (SlideForward)
        cmdForw_Click();
    else
        cmdBack_Click();
}

void frmMain::cmdS_Click()
{
    tSlide.SetEnabled(false);
    cmdS->setEnabled(false);
    UpdateButtons();
}

void frmMain::ov_Click(int)
{
    // A running show stops; cmdS keeps its enabled state for when the row is back.
    tSlide.SetEnabled(false);
    for (QPushButton* b : {cmdBack, cmdForw, cmdBegin, cmdEnd})
        b->setVisible(ov(0)->isChecked());
    for (QPushButton* b : {cmdSBegin, cmdRD, cmdD, cmdS, cmdZ, cmdRZ, cmdSEnd})
        b->setVisible(!ov(0)->isChecked());
}
