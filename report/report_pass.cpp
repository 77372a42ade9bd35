#include "report_pass.h"

// own
#include "page_text.h"

// std
#include <algorithm>

namespace quillmoor::report {

Pass::Pass(GameSummaryRecorder& summary, int64_t firstTime, int64_t lastTime)
    : m_summary(summary), m_tracker(summary), m_first(firstTime), m_last(lastTime), m_les(firstTime, lastTime), m_louka(firstTime, lastTime)
{
}

MessageSink Pass::sink()
{
    return m_summary.sink([this](const std::string& t) { m_messages.push_back(t); });
}

void Pass::loadMessages(const std::vector<std::string>& texts, int64_t line)
{
    m_summary.loadMessages(texts, line);
    for (const std::string& t : texts)
        addProblem(0, line, DateTime(), t);
}

void Pass::beforeEvent(const World& world, int16_t index)
{
    m_messages.clear();
    m_tracker.beforeEvent(world, index);
}

void Pass::afterEvent(const World& world, int16_t index)
{
    m_tracker.afterEvent(world, index);  // and the summary's
    const int64_t k = index;
    const ReplayEvent& event = world.Events[k];

    // Players are only ever appended (create_hq) or all removed (create_world).
    const auto count = static_cast<size_t>(std::max<int64_t>(world.Players.Last(), 0));
    if (count < m_players) {
        m_fields.clear();
        m_nectar.clear();
        m_shown.clear();
    }
    const size_t before = m_players;
    bool added = false;
    while (m_fields.size() < std::min(count, kChartPlayers)) {
        m_fields.emplace_back(m_first, m_last);
        m_nectar.emplace_back(m_first, m_last);
        m_shown.push_back({kNone, kNone});  // no value yet: the first is always recorded
        added = true;
    }
    m_players = count;

    // A charted player's values after the event, compared with the last ones recorded,
    // kept beside the others, through pointers taken once: most events change none of
    // them. The charted players are players 1 to m_fields.size() of the world.
    const int64_t t = event.Time.SecondsSinceZero();
    const size_t charted = m_fields.size();
    const Player* players = charted > 0 ? &world.Players[1] : nullptr;
    const int32_t* held = m_tracker.heldCounts().data();
    const size_t heldSize = m_tracker.heldCounts().size();
    Shown* shown = m_shown.data();
    const auto look = [&](size_t i) {
        const int64_t fields = i + 1 < heldSize ? held[i + 1] : 0;
        const int64_t nectar = players[i].Nectar;
        if (fields != shown[i].fields) {
            m_fields[i].add(k, t, fields);
            shown[i].fields = fields;
        }
        if (nectar != shown[i].nectar) {
            m_nectar[i].add(k, t, nectar);
            shown[i].nectar = nectar;
        }
    };
    // Only a few charted players can differ when the tracker names the few whose fields
    // changed and the event changes the nectar of a few known ones: those the summary
    // watched for a trade, a purchase, a sale, a conversion, a move or an attack, or for a
    // new player its own (a "create_hq" changes no other player). Anything else (the
    // start, granted moves, a new world) may change every one.
    const bool newPlayer = event.Kind() == Command::CreateHq && count == before + 1;
    if (m_tracker.changedFew() && (newPlayer || (!added && m_summary.watchesEveryChange()))) {
        const auto lookAt = [&](int64_t p) {
            if (p >= 1 && p <= static_cast<int64_t>(charted))
                look(static_cast<size_t>(p - 1));
        };
        for (const int64_t p : m_tracker.changed())
            lookAt(p);
        if (newPlayer) {
            lookAt(static_cast<int64_t>(count));
        } else {
            for (size_t w = 0; w < m_summary.watchedPlayers(); ++w)
                lookAt(m_summary.watchedPlayer(w));
        }
    } else {
        for (size_t i = 0; i < charted; ++i)
            look(i);
    }
    // The share changes only with the fields the two teams hold.
    if (m_tracker.lesHeld() != m_lesHeld || m_tracker.loukaHeld() != m_loukaHeld) {
        m_lesHeld = m_tracker.lesHeld();
        m_loukaHeld = m_tracker.loukaHeld();
        if (const auto les = m_tracker.lesShare()) {
            m_les.add(k, t, *les);
            m_louka.add(k, t, 1000 - *les);
        }
    }

    if (!m_summary.captured().empty())
        addEvent(k, event.SourceLine, event.Time, kCapture, world.ActionText);
    if (event.Kind() == Command::EndHoldFire)
        addEvent(k, event.SourceLine, event.Time, "Konec ochranne lhuty", world.ActionText);
    if (event.Kind() == Command::End)
        addEvent(k, event.SourceLine, event.Time, "Konec hry", world.ActionText);
    for (const std::string& m : m_messages)
        addProblem(k, event.SourceLine, event.Time, m);
}

void Pass::addEvent(int64_t event, int64_t line, DateTime time, const char* kind, std::string_view text)
{
    // Only the lines the timeline shows are kept, the others counted.
    size_t end = 0;
    for (size_t shown = 0; shown < kDescriptionLines && end != std::string_view::npos; ++shown) {
        end = text.find("\r\n", end);
        if (end != std::string_view::npos && shown + 1 < kDescriptionLines)
            end += 2;
    }
    int64_t more = 0;
    if (end != std::string_view::npos) {
        for (size_t at = end; at != std::string_view::npos; at = text.find("\r\n", at + 2))
            ++more;
    }
    KeyEvent& added = m_events.emplace_back();
    added.event = event;
    added.line = line;
    added.time = time;
    added.kind = kind;
    // Each line as long as the timeline shows it (ShortText): the capture by an attacker
    // of a name of megabytes names him in its first line.
    text = text.substr(0, end);
    for (size_t from = 0;;) {
        const size_t at = text.find("\r\n", from);
        added.text += ShortText(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        added.text += "\r\n";
        from = at + 2;
    }
    added.moreLines = more;
    added.lastEvent = event;
    added.lastLine = line;
}

void Pass::addProblem(int64_t event, int64_t line, DateTime time, const std::string& text)
{
    const auto [at, added] = m_problemAt.try_emplace(text, m_events.size());
    if (added) {
        addEvent(event, line, time, "Problem", text);
        return;
    }
    KeyEvent& first = m_events[at->second];
    ++first.count;
    first.lastEvent = event;
    first.lastLine = line;
}

}  // namespace quillmoor::report
