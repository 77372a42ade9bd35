// The report's one pass through the events: beside the game's summary, which it passes
// every event on to (through the field tracker), it gathers what the charts and the
// timeline need: the fields each charted player holds and its nectar, the two teams'
// share of the held fields (both as summary/field_tracking.h counts them), and the key
// events with their descriptions, a capture being the summary's captured().
// Holds no state of the world.
#pragma once

// own
#include "step_series.h"
#include "summary/field_tracking.h"
#include "summary/game_summary.h"

// std
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmoor::report {

// The charts of the players draw at most this many players, the first by index; the
// players' table lists every one. A chart of more lines is no longer read by anyone.
inline constexpr size_t kChartPlayers = 24;

inline constexpr const char* kCapture = "Dobyti veleni";

// The lines of a description the timeline shows; the rest are counted (the capture of a
// post lists every player who ever stood on it, thousands of lines).
inline constexpr size_t kDescriptionLines = 40;

// One entry of the timeline.
struct KeyEvent {
    int64_t event = 0;  // 0 for the loader's message
    int64_t line = 0;
    DateTime time;
    std::string kind;   // kCapture, "Konec ochranne lhuty", "Konec hry", "Problem"
    std::string text;   // its first kDescriptionLines lines, each cut as ShortText cuts, joined by "\r\n"
    int64_t moreLines = 0;  // the lines of the description after those
    // A problem that repeats word for word is one entry, where it first showed: how often
    // it showed, and where the last time.
    int64_t count = 1;
    int64_t lastEvent = 0;
    int64_t lastLine = 0;
};

class Pass : public EventObserver {
public:
    Pass(GameSummaryRecorder& summary, int64_t firstTime, int64_t lastTime);

    // The summary counts every message as a problem; the timeline lists each.
    MessageSink sink();
    void loadMessages(const std::vector<std::string>& texts, int64_t line);

    void beforeEvent(const World& world, int16_t index) override;
    void afterEvent(const World& world, int16_t index) override;

    const std::vector<KeyEvent>& keyEvents() const { return m_events; }
    const std::vector<StepSeries>& fields() const { return m_fields; }
    const std::vector<StepSeries>& nectar() const { return m_nectar; }
    const StepSeries& lesShare() const { return m_les; }
    const StepSeries& loukaShare() const { return m_louka; }

private:
    GameSummaryRecorder& m_summary;
    FieldTracker m_tracker;
    std::vector<std::string> m_messages;  // of the event being applied
    int64_t m_first;
    int64_t m_last;
    size_t m_players = 0;  // the players of the world at the last event
    std::vector<StepSeries> m_fields;  // element i: player i + 1
    std::vector<StepSeries> m_nectar;
    StepSeries m_les;
    StepSeries m_louka;
    // The last values recorded of each charted player (element i: player i + 1), and the
    // teams' fields when their share was last recorded.
    static constexpr int64_t kNone = INT64_MIN;  // no value recorded: no count or nectar is one
    struct Shown {
        int64_t fields;
        int64_t nectar;
    };
    std::vector<Shown> m_shown;
    int64_t m_lesHeld = 0;
    int64_t m_loukaHeld = 0;
    void addEvent(int64_t event, int64_t line, DateTime time, const char* kind, std::string_view text);
    void addProblem(int64_t event, int64_t line, DateTime time, const std::string& text);

    std::vector<KeyEvent> m_events;
    std::unordered_map<std::string, size_t> m_problemAt;  // a problem's text: its entry
};

}  // namespace quillmoor::report
