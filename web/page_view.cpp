// The window's handlers for the page (see page_view.h). Each one follows its namesake in
// ui/: the same order of steps, the same texts; only the widgets are replaced by the
// values the page shows.
#include "web/page_view.h"

// own
#include "dump/json_writer.h"
#include "engine/engine.h"
#include "model/cell_address.h"
#include "model/cell_name_check.h"
#include "model/field_info.h"
#include "model/player_panel.h"
#include "model/replay_loader.h"
#include "ui/clock_geometry.h"

// std
#include <sstream>

namespace quillmoor::web {

namespace {

// The slide-show's two speeds: one event a second, or one every five seconds.
constexpr int kFastInterval = 1000;
constexpr int kSlowInterval = 5000;

// Keeps only the last two decimal digits and pads with a zero: 7 gives "07", 124 gives "24". The
// value must not be negative, because the remainders would then fall below '0'.
std::string TwoDigits(int value)
{
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// Core texts join their lines with CR LF; the page breaks lines at LF alone.
std::string Caption(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when an LF follows it, so "a\r\nb" becomes "a\nb" while a lone CR,
        // or one at the very end, is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

void Texts(dump::JsonWriter& w, const std::vector<std::string>& texts)
{
    w.beginArray();
    for (const std::string& t : texts)
        w.string(t);
    w.endArray();
}

void Point(dump::JsonWriter& w, ClockPoint p)
{
    w.beginArray();
    w.integer(p.x);
    w.integer(p.y);
    w.endArray();
}

// Writes two members and no braces, so the caller must have an object open; Point(), by contrast,
// writes a complete value.
void Pen(dump::JsonWriter& w, const ClockPen& pen)
{
    w.key("width");
    w.integer(pen.width);
    w.key("colour");
    w.string("rgb(" + std::to_string(pen.colour.red) + "," + std::to_string(pen.colour.green) + "," +
             std::to_string(pen.colour.blue) + ")");
}

}  // namespace

std::string CzechEventTimeText(const DateTime& time)
{
    std::string text = TwoDigits(time.Day()) + "." + TwoDigits(time.Month()) + "." + TwoDigits(time.Year() % 100);
    if (time.Hour() == 0 && time.Minute() == 0 && time.Second() == 0)
        return text;
    // The hour is not padded, the minutes and seconds are: 9:05:07 on 5 March 2024 gives "05.03.24
    // 9:05:07", and one second past midnight still shows "0:00:01".
    return text + " " + std::to_string(time.Hour()) + ":" + TwoDigits(time.Minute()) + ":" + TwoDigits(time.Second());
}

MessageSink PageView::sink()
{
    // The sink holds a bare pointer to this view, so it must not be kept longer than the view
    // lives or be used after the view is moved.
    return [this](const std::string& text) { message(text); };
}

// A failure that leaves a handler is shown with its description, as the window's
// handlers do; the page stays usable.
template <typename Body>
void PageView::handler(Body&& body)
{
    // Handlers nest (useTimer, tick, forward), and the innermost one catches the failure. The rest
    // of that body is skipped, what it had already set stays set, and the outer handler goes on as
    // if the call had returned normally.
    if (const auto failure = CatchFailure(body))
        message(failure->description);
}

void PageView::open(std::string bytes)
{
    handler([&] {
        LoadReplayFromBytes(m_world, std::move(bytes), sink());
        CurrentEvent = 1;
        ApplyEvent(m_world, CurrentEvent, sink());
        // A load that left no event: applying event 1 has said that there is none.
        if (m_world.EventCount < 1) {
            showNoReplay();
            return;
        }
        m_open = true;
        // The grid must exist before any drawing, since Zobraz() passes m_tileCount on. Opening
        // does not draw: the plain tiles stay until a step, goTo() or chooseViewMode() calls
        // Zobraz().
        RefreshAr();
        m_fieldEnabled = true;
        change_info();
        UpdateButtons();
        m_stopEnabled = false;
    });
}

// Puts back the empty page after a load without events. The view mode and the chosen row survive,
// and so do the collected messages, which tell the user why the page is empty.
void PageView::showNoReplay()
{
    m_open = false;
    // Must come before UpdateButtons(): with 0 of 0 events its first and last tests hold, which
    // turns both directions off.
    CurrentEvent = 0;
    m_timerOn = false;
    m_description.clear();
    m_time.clear();
    m_counter = "0";
    m_clockShown = false;
    UpdateButtons();
    m_stopEnabled = false;
    m_fieldText.clear();
    m_fieldEnabled = false;
    m_players.clear();
    m_selected = -1;
    m_cols = 0;
    m_tileCount = 0;
    m_tiles.clear();
    m_fieldNames.clear();
    m_columnLabels.clear();
    m_rowLabels.clear();
    for (std::string* value : {&m_moves, &m_nectar, &m_post, &m_territory, &m_fieldTerrain, &m_fieldOwner,
                               &m_fieldArmyType, &m_fieldArmyCount})
        value->clear();
}

void PageView::RefreshAr()
{
    // The grid as the window builds it: every tile the plain picture until the first
    // drawing, the column letters above, the row numbers to the left.
    m_cols = m_world.MapCols;
    const int64_t rows = m_world.MapRows;
    // The tile count also bounds clickTile(), so m_tiles and m_fieldNames must both have exactly
    // this many entries.
    m_tileCount = m_cols * rows;
    m_tiles.assign(static_cast<size_t>(m_tileCount), tile::kFreeLand);
    m_fieldNames.clear();
    // Cells count from 1 but the vector from 0, so cell k is at k - 1. A column without a letter
    // still gets an empty name, or all later names would shift.
    for (int64_t k = 1; k <= m_tileCount; ++k)
        m_fieldNames.push_back(HasColumnLetter(CellPlaceOf(m_world, k).column) ? CellName(m_world, k) : std::string());
    m_columnLabels.clear();
    for (int64_t c = 0; c < m_cols; ++c)
        m_columnLabels.push_back(HasColumnLetter(c) ? ColumnLetter(c) : std::string());
    m_rowLabels.clear();
    for (int64_t r = 0; r < rows; ++r)
        m_rowLabels.push_back(std::to_string(r));
}

// Derives the button states and the AtBegin and AtEnd flags from CurrentEvent, so it has to run
// after each change of it. The tests are not exclusive: with 5 events, event 1 allows only
// forward, event 3 both, event 5 only back; with a single event both are off.
void PageView::UpdateButtons()
{
    const int16_t count = m_world.EventCount;
    if (CurrentEvent == count) {
        m_forwardEnabled = false;
        AtEnd = true;
    }
    if (CurrentEvent > 1) {
        m_backEnabled = true;
        AtBegin = false;
    }
    if (CurrentEvent < count) {
        m_forwardEnabled = true;
        AtEnd = false;
    }
    if (CurrentEvent < 2) {
        m_backEnabled = false;
        AtBegin = true;
    }
}

// Reads texts the world holds after an event was applied, so the world must already stand at
// CurrentEvent, which must be a valid index into Events. At event 3 of 12 the counter reads "3
// (12)".
void PageView::change_info()
{
    m_description = Caption(m_world.ActionText);
    m_counter = std::to_string(CurrentEvent) + " (" + std::to_string(m_world.EventCount) + ")";
    m_time = CzechEventTimeText(m_world.CurrentTime);
    refillPlayerList();
    // The clock reads the shown event itself, last.
    const DateTime time = m_world.Events[CurrentEvent].Time;
    m_clockShown = true;
    m_clockHour = time.Hour();
    m_clockMinute = time.Minute();
    m_clockSecond = time.Second();
}

void PageView::refillPlayerList()
{
    const int i0 = m_selected;
    m_players.clear();
    const int64_t last = m_world.Players.Last();
    for (int64_t k = 1; k <= last; ++k) {
        m_players.push_back(PlayerListEntry(m_world.Players[k]));
    }
    // The selection is kept by position, not by player. With entry 2 selected and only two players
    // left, 2 < 2 fails and the selection becomes -1.
    m_selected = i0 < static_cast<int64_t>(m_players.size()) ? i0 : -1;
    cmbHraci_Click();
}

void PageView::cmbHraci_Click()
{
    // Without a selection the four panel texts keep their last values; only showNoReplay() empties
    // them.
    if (m_selected == -1)
        return;
    // List entries count from 0, the world's players from 1.
    const PlayerPanelTexts texts = DescribePlayer(m_world, m_selected + 1);
    m_moves = texts.Moves;
    m_nectar = texts.Nectar;
    m_post = texts.Post;
    m_territory = texts.Territory;
}

void PageView::Zobraz()
{
    m_tiles = DrawTiles(m_world, m_mode, m_tileCount);
}

void PageView::begin()
{
    handler([&] {
        if (!m_open || !m_backEnabled)
            return;
        CurrentEvent = 1;
        UpdateButtons();
        ApplyEvent(m_world, 1, sink());
        change_info();
        Zobraz();
    });
}

void PageView::back()
{
    handler([&] {
        if (!m_open || !m_backEnabled)
            return;
        if (CurrentEvent > 0)
            CurrentEvent = static_cast<int16_t>(CurrentEvent - 1);
        // Events are not undone one by one: going back from event 5 replays events 1 to 4. The
        // boxes of those events go to the sink again.
        ApplyEvents(m_world, 1, CurrentEvent, sink());
        UpdateButtons();
        change_info();
        Zobraz();
    });
}

void PageView::forward()
{
    handler([&] {
        if (!m_open || !m_forwardEnabled)
            return;
        if (CurrentEvent < m_world.EventCount)
            CurrentEvent = static_cast<int16_t>(CurrentEvent + 1);
        // The buttons are set before the event is applied, so they match the new CurrentEvent even
        // if applying it fails.
        UpdateButtons();
        ApplyEvent(m_world, CurrentEvent, sink());
        change_info();
        Zobraz();
    });
}

void PageView::end()
{
    handler([&] {
        if (!m_open || !m_forwardEnabled)
            return;
        const int16_t n = m_world.EventCount;
        ApplyEvents(m_world, 1, n, sink());
        // The number moves only after the whole replay has succeeded; a failure in it leaves the
        // old number and buttons.
        CurrentEvent = n;
        UpdateButtons();
        change_info();
        Zobraz();
    });
}

void PageView::goTo(int64_t n)
{
    handler([&] {
        // The upper bound also makes the cast below lossless, since the event count is handled as
        // an int16_t throughout. The button states are not asked, so the current event may be
        // rebuilt too.
        if (!m_open || n < 1 || n > m_world.EventCount)
            return;
        // The empty sink drops the events' own messages; a failure is still reported through the
        // handler.
        ApplyEvents(m_world, 1, n, [](const std::string&) {});
        CurrentEvent = static_cast<int16_t>(n);
        UpdateButtons();
        change_info();
        Zobraz();
    });
}

void PageView::useTimer(bool forward, int interval)
{
    handler([&] {
        // Only the enabled start buttons reach here: the forward ones while the list goes
        // on, the backward ones after the first event.
        if (!m_open || (forward ? !m_forwardEnabled : !m_backEnabled))
            return;
        // A request with any interval other than the two known ones changes nothing, so a show
        // already running goes on.
        if (interval != kFastInterval && interval != kSlowInterval)
            return;
        SlideForward = forward;
        m_stopEnabled = true;
        m_interval = interval;
        m_timerOn = true;
        // Lets the page notice a new start even when the interval is the same as before.
        ++m_timerStarts;
        // The first step is taken at once, not after one interval. The timer must already be on,
        // because tick() returns otherwise.
        tick();
    });
}

void PageView::tick()
{
    handler([&] {
        if (!m_timerOn)
            return;
        // Refreshes AtBegin and AtEnd, which the tests below rely on. In a forward show from event
        // 1 of 3, the first two ticks reach events 2 and 3 and the third one stops.
        UpdateButtons();
        // The show stops on the tick after the one that reached the end.
        if (SlideForward && AtEnd) {
            stop();
            return;
        }
        if (!SlideForward && AtBegin) {
            stop();
            return;
        }
        if (SlideForward)
            forward();
        else
            back();
    });
}

void PageView::stop()
{
    handler([&] {
        m_timerOn = false;
        m_stopEnabled = false;
        UpdateButtons();
    });
}

void PageView::chooseRowMode(bool steps)
{
    // A running show stops; cmdS keeps its enabled state for when the row is back.
    m_timerOn = false;
    // The step and show handlers do not test this flag; it only tells the page which row to show.
    m_stepRow = steps;
}

void PageView::chooseViewMode(ViewMode mode)
{
    handler([&] {
        // The field panel is not described again here; the new mode reaches it with the next valid
        // field name.
        m_mode = mode;
        Zobraz();
    });
}

void PageView::clickTile(int64_t k)
{
    handler([&] {
        if (k < 1 || k > m_tileCount)
            return;
        // A click that writes the same name again refills the panel too.
        m_fieldText = m_fieldNames[static_cast<size_t>(k - 1)];
        // The argument is m_fieldText itself, so typeField() assigns the string to itself, which
        // leaves it unchanged.
        typeField(m_fieldText);
    });
}

void PageView::typeField(const std::string& text)
{
    handler([&] {
        if (!m_fieldEnabled)
            return;
        // Stored before the check, so that the page gets half-typed text back as it was entered.
        m_fieldText = text;
        // A lone letter, and any other text that is no field of the map, leaves the panel
        // as it is.
        if (!IsValidCellName(m_world, text))
            return;
        const FieldInfo info = DescribeField(m_world, CellIndex(m_world, text), m_mode);
        // A description without terrain leaves the earlier terrain text standing, while the other
        // three values are replaced.
        if (info.Terrain)
            m_fieldTerrain = *info.Terrain;
        m_fieldOwner = info.Owner.str();
        m_fieldArmyType = info.ArmyType;
        m_fieldArmyCount = info.ArmyCount;
    });
}

void PageView::choosePlayer(int index)
{
    handler([&] {
        // The size is cast to a signed type because -1, which clears the selection, would turn
        // into a huge number in an unsigned comparison.
        if (!m_open || index < -1 || index >= static_cast<int64_t>(m_players.size()))
            return;
        m_selected = index;
        cmbHraci_Click();
    });
}

std::string PageView::state()
{
    std::ostringstream text;
    {
        // The writer lives only in this block and is flushed at its end, so the stream is complete
        // before text.str() reads it.
        dump::JsonWriter w(text, false);
        w.beginObject();
        w.key("open");
        w.boolean(m_open);
        w.key("columns");
        w.integer(m_cols);
        w.key("columnLabels");
        Texts(w, m_columnLabels);
        w.key("rowLabels");
        Texts(w, m_rowLabels);
        w.key("fields");
        Texts(w, m_fieldNames);
        w.key("tiles");
        w.integers(m_tiles);
        w.key("counter");
        w.string(m_counter);
        w.key("description");
        w.string(m_description);
        w.key("time");
        w.string(m_time);
        w.key("clock");
        if (m_clockShown) {
            const ClockDrawing d = ClockFaceGeometry(kClockInnerHeight, m_clockHour, m_clockMinute, m_clockSecond);
            w.beginObject();
            w.key("size");
            w.integer(static_cast<int64_t>(kClockInnerHeight));
            w.key("centre");
            Point(w, d.centre);
            w.key("dots");
            w.beginArray();
            for (ClockPoint p : d.dialDots)
                Point(w, p);
            w.endArray();
            // Computed from the pen width alone, so one list of pixels serves all the dial dots.
            w.key("dotPixels");
            w.beginArray();
            for (ClockPoint p : DotFootprint(kDialPen.width))
                Point(w, p);
            w.endArray();
            Pen(w, kDialPen);
            w.key("hands");
            w.beginArray();
            // The hands carry no name in the document; the page can tell them apart only by this
            // order: hour, minute, second.
            const std::pair<ClockPoint, ClockPen> hands[] = {
                {d.hourEnd, kHourHand.pen}, {d.minuteEnd, kMinuteHand.pen}, {d.secondEnd, kSecondHand.pen}};
            for (const auto& [end, pen] : hands) {
                w.beginObject();
                w.key("end");
                Point(w, end);
                Pen(w, pen);
                w.endObject();
            }
            w.endArray();
            w.endObject();
        } else {
            w.null();
        }
        w.key("buttons");
        w.beginObject();
        w.key("back");
        w.boolean(m_backEnabled);
        w.key("forward");
        w.boolean(m_forwardEnabled);
        w.key("stop");
        w.boolean(m_stopEnabled);
        w.endObject();
        w.key("stepRow");
        w.boolean(m_stepRow);
        w.key("mode");
        // The enumerator's number goes out, so reordering ViewMode changes what the page receives.
        w.integer(static_cast<int>(m_mode));
        w.key("timer");
        w.beginObject();
        w.key("on");
        w.boolean(m_timerOn);
        w.key("interval");
        w.integer(m_interval);
        w.key("starts");
        w.integer(m_timerStarts);
        w.endObject();
        w.key("players");
        Texts(w, m_players);
        w.key("selected");
        w.integer(m_selected);
        w.key("panel");
        // These texts, like those under "field", are known only by their position, so the order
        // must match what the page expects.
        Texts(w, {m_moves, m_nectar, m_post, m_territory});
        w.key("fieldEnabled");
        w.boolean(m_fieldEnabled);
        w.key("fieldText");
        w.string(m_fieldText);
        w.key("field");
        Texts(w, {m_fieldTerrain, m_fieldOwner, m_fieldArmyType, m_fieldArmyCount});
        w.key("messages");
        w.beginArray();
        for (const std::string& m : m_messages)
            w.string(Caption(m));
        w.endArray();
        w.endObject();
        w.flush();
    }
    // Cleared only once the document is finished; a second call straight after gives an empty list
    // of messages.
    m_messages.clear();
    return text.str();
}

}  // namespace quillmoor::web
