// The window's behaviour for the browser page: the same handlers as frmMain (opening,
// the four steps, the slide-show, the view modes, the field inspector, the player panel),
// on a world of its own, with every text, picture number and enabled state decided here.
// The page's script only shows what state() describes and sends the user's actions back.
//
// Message boxes cannot stop the code in a browser: the boxes of one handler are kept in
// the order the window would show them, and the page shows them one after another before
// it takes the next action, as the window's modal boxes do. While a box is open the page
// sends no slide-show tick either.
#pragma once

// own
#include "model/map_tiles.h"
#include "model/world.h"

// std
#include <cstdint>
#include <string>
#include <vector>

namespace quillmoor::web {

// The event time as the window shows it on a Czech desktop (QLocale "cs_CZ"): the short
// date "dd.MM.yy", a blank and the long time "H:mm:ss" without its zone; at exactly
// midnight the date alone.
std::string CzechEventTimeText(const DateTime& time);

// The inner height of the clock face, pHod: 975 twips with a 3-D border at 96 dots per
// inch.
inline constexpr double kClockInnerHeight = 61;

class PageView {
public:
    // mnuOtevritItem_Click after its dialog: the chosen file's bytes.
    void open(std::string bytes);
    // The step row and the slide-show row (cmdSBegin and cmdSEnd run begin and end).
    void begin();
    void back();
    void forward();
    void end();
    // The position after event n, rebuilt from event 1 as cmdEnd_Click does, without the
    // boxes of the events on the way: where a page that carries its replay starts.
    void goTo(int64_t n);
    // cmdRZ, cmdZ, cmdD, cmdRD: a show in a direction at an interval in milliseconds.
    void useTimer(bool forward, int interval);
    // One tick of tSlide.
    void tick();
    // cmdS.
    void stop();
    // ov_Click: true for "Ovladat po tazich", false for "Slide-show".
    void chooseRowMode(bool steps);
    // o_Click.
    void chooseViewMode(ViewMode mode);
    // m_Click: tile k (the field's cell index).
    void clickTile(int64_t k);
    // txtPolicko_Change with the text now in the box.
    void typeField(const std::string& text);
    // cmbHraci_Click: entry index of the list, -1 for none.
    void choosePlayer(int index);

    // Everything the page shows, as one JSON document (see web/page/replay.js), with the
    // boxes of the actions since the last call, which it hands over once.
    std::string state();

private:
    void UpdateButtons();
    void change_info();
    void Zobraz();
    void refillPlayerList();
    void cmbHraci_Click();
    void RefreshAr();
    void showNoReplay();
    void message(const std::string& text) { m_messages.push_back(text); }
    MessageSink sink();
    template <typename Body>
    void handler(Body&& body);

    World m_world;
    bool m_open = false;
    int16_t CurrentEvent = 0;
    bool SlideForward = false;
    bool AtBegin = false;
    bool AtEnd = false;
    // Enabled states of the button groups and of cmdS.
    bool m_backEnabled = false;
    bool m_forwardEnabled = false;
    bool m_stopEnabled = false;
    bool m_stepRow = true;
    ViewMode m_mode = ViewMode::All;
    // tSlide: enabled, its interval, and how often it was started (each start restarts
    // the count to the next tick).
    bool m_timerOn = false;
    int m_interval = 0;
    int64_t m_timerStarts = 0;
    // The grid and what the labels show.
    int64_t m_cols = 0;
    int64_t m_tileCount = 0;
    std::vector<int> m_tiles;
    std::vector<std::string> m_fieldNames;
    std::vector<std::string> m_columnLabels;
    std::vector<std::string> m_rowLabels;
    std::string m_description;
    std::string m_counter = "0";
    std::string m_time;
    bool m_clockShown = false;
    int m_clockHour = 0, m_clockMinute = 0, m_clockSecond = 0;
    std::vector<std::string> m_players;
    int m_selected = -1;
    std::string m_moves, m_nectar, m_post, m_territory;
    std::string m_fieldText;
    std::string m_fieldTerrain, m_fieldOwner, m_fieldArmyType, m_fieldArmyCount;
    bool m_fieldEnabled = false;
    std::vector<std::string> m_messages;
};

}  // namespace quillmoor::web
