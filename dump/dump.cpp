#include "dump/dump.h"

// own
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "cli/tool_input.h"
#include "dump/json_writer.h"
#include "engine/engine.h"
#include "model/map_tiles.h"
#include "model/replay_loader.h"

// std
#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace quillmoor::dump {

namespace {

DumpOutcome OutOfMemory(const std::string& path)
{
    return {DumpOutcome::Status::OutOfMemory, cli::OutOfMemoryText("quillmoor-dump", cli::TerminalText(path))};
}

// The check's lines on the output, stopped at the first write that fails, whose reason is
// kept: later writes would find the stream failed already and errno long overwritten.
class CheckedOutput {
public:
    explicit CheckedOutput(std::ostream& out) : m_out(out) {}

    void line(const std::string& text)
    {
        if (m_failed)
            return;
        errno = 0;
        m_out << text << '\n';
        if (!m_out) {
            m_failed = true;
            m_error = errno;
        }
    }
    bool failed() const { return m_failed; }
    int error() const { return m_error; }

private:
    std::ostream& m_out;
    bool m_failed = false;
    int m_error = 0;
};

// The record as the loader made it: everything but what the pass writes. playerName is
// the record's PlayerName as loaded (see DumpReplay).
void WriteRecord(JsonWriter& w, int64_t index, const ReplayEvent& e, const std::string& playerName)
{
    static const JsonShape kRecord{"index", "Time",      "Command",    "Arg1",     "Arg2", "Count",
                                   "Won",   "Survivors", "PlayerName", "ArmyType", "line", "inserted"};
    w.members(kRecord, index, e.Time.ToIsoText(), e.Word(), e.Arg1(), e.Arg2(), e.Count, e.Won, e.Survivors, playerName,
              e.ArmyType(), e.SourceLine, e.Inserted);
}

void WriteTexts(JsonWriter& w, const std::vector<std::string>& texts)
{
    w.beginArray();
    for (const std::string& t : texts)
        w.string(t);
    w.endArray();
}

// Opens the document and writes what it says before the events: the file, the loader's
// messages, and the world values as the load left them.
void WriteHeader(JsonWriter& w, const std::string& path, const std::vector<std::string>& loadMessages, const World& world)
{
    static const JsonShape kFile{"file"};
    static const JsonShape kWorld{"WorldName", "PlayerLimit", "MapCols", "MapRows", "Speed", "EventCount", "Loaded"};
    w.beginObject();
    w.members(kFile, path);
    w.key("load_messages");
    WriteTexts(w, loadMessages);
    w.members(kWorld, world.WorldName, world.PlayerLimit, world.MapCols, world.MapRows, world.Speed, world.EventCount,
              world.Loaded);
}

// Writes STATE: the fields and the players, and with tiles the pictures of the three view
// modes. The pictures are drawn on a scratch world kept from state to state, so that the
// drawing's "" -> "N" and the fog flags never reach the world of the pass. The scratch
// holds only what the drawing reads: copying the event list for every state would make
// a dump with --states quadratic in the length of the replay. One copy serves the three
// modes, as the window's one world does: each drawing marks every field's fog afresh,
// and a field whose "" became "N" draws the same picture either way.
class StateWriter {
    inline static const JsonShape kCell{"Terrain", "Owner", "ArmyType", "ArmyCount"};
    inline static const JsonShape kPlayer{"Name", "Team", "HQ", "Moves", "Nectar", "NectarIncome", "Territory", "Active"};

public:
    StateWriter(JsonWriter& w, bool tiles) : m_w(w), m_tiles(tiles) {}

    void write(const World& world)
    {
        m_w.beginObject();
        m_w.key("Cells");
        m_w.beginArray();
        for (const Cell& c : world.Cells)
            m_w.object(kCell, c.Terrain, c.Owner, c.ArmyType, c.ArmyCount);
        m_w.endArray();
        m_w.key("Players");
        m_w.beginArray();
        for (const Player& p : world.Players)
            m_w.object(kPlayer, p.Name, p.Team, p.HQ, p.Moves, p.Nectar, p.NectarIncome, p.Territory, p.Active);
        m_w.endArray();
        if (m_tiles) {
            m_scratch.MapCols = world.MapCols;
            m_scratch.MapRows = world.MapRows;
            m_scratch.Loaded = world.Loaded;
            m_scratch.Cells = world.Cells;
            m_scratch.Players = world.Players;
            m_w.key("tiles");
            m_w.beginObject();
            writeTiles("all", ViewMode::All);
            writeTiles("les", ViewMode::AsLes);
            writeTiles("louka", ViewMode::AsLouka);
            m_w.endObject();
        }
        m_w.endObject();
    }

private:
    // A mode that cannot be drawn (a command post whose field name does not read) gets the
    // failure's description, the text the viewer's box shows, in place of its pictures: the
    // document stays whole, as for any other problem inside a replay. The other modes are
    // drawn as usual.
    void writeTiles(const char* name, ViewMode mode)
    {
        m_w.key(name);
        std::vector<int> images;
        try {
            images = DrawTiles(m_scratch, mode, m_scratch.Cells.Last());
        } catch (const Failure& f) {
            m_w.string(f.description());
            return;
        }
        m_w.integers(images);
    }

    JsonWriter& m_w;
    bool m_tiles;
    World m_scratch;
};

// The dump's pass: an event's entry is its record, written before the event is applied,
// then what the event showed, its messages and with --states the world after it. The pass
// ends once the output has failed.
class DumpPass : public EventObserver {
public:
    // state is null without --states.
    DumpPass(JsonWriter& w, const World& world, StateWriter* state, bool lines)
        : m_w(w),
          m_state(state),
          m_lines(lines),
          // The records go out as loaded. The pass changes one field of one of them: "end"
          // writes the winning team into the PlayerName of the last record, which may come
          // before the pass reaches it.
          m_lastRecord(world.Events.Last()),
          m_lastPlayerName(m_lastRecord >= 0 ? world.Events[m_lastRecord].PlayerName().str() : std::string())
    {
    }

    MessageSink sink()
    {
        return [this](const std::string& t) { m_messages.push_back(t); };
    }

    void beforeEvent(const World& world, int16_t index) override
    {
        m_w.beginObject();
        const ReplayEvent& record = world.Events[index];
        WriteRecord(m_w, index, record, index == m_lastRecord ? m_lastPlayerName : record.PlayerName().str());
        m_messages.clear();
    }

    void afterEvent(const World& world, int16_t) override
    {
        static const JsonShape kShown{"ActionText", "CurrentTime"};
        m_w.members(kShown, world.ActionText, world.CurrentTime.ToIsoText());
        m_w.key("messages");
        WriteTexts(m_w, m_messages);
        if (m_state) {
            m_w.key("state");
            m_state->write(world);
        }
        m_w.endObject();
        if (m_lines)
            m_w.endLine();
    }

    bool stopped() const override { return m_w.failed(); }

private:
    JsonWriter& m_w;
    StateWriter* m_state;
    bool m_lines;
    int64_t m_lastRecord;
    std::string m_lastPlayerName;
    std::vector<std::string> m_messages;
};

DumpOutcome WriteDump(const std::string& path, const Options& options, std::ostream& out)
{
    World world;
    std::vector<std::string> loadMessages;
    const LoadOutcome loaded = cli::LoadForTool(world, path, loadMessages);
    const int64_t count = world.EventCount;
    if (const std::string why = cli::NotShown(loaded, loadMessages, count, options.at, options.atText); !why.empty()) {
        return {loaded.unreadable ? DumpOutcome::Status::Unreadable : DumpOutcome::Status::AtOutsideEvents,
                "quillmoor-dump: " + cli::TerminalText(path) + ": " + why};
    }
    const int64_t last = options.at.value_or(count);
    const bool lines = options.layout == Layout::Lines;

    JsonWriter w(out, options.layout == Layout::Indented);
    WriteHeader(w, path, loadMessages, world);
    if (lines) {
        w.endObject();
        w.endLine();
    } else {
        w.key("events");
        w.beginArray();
    }

    StateWriter state(w, options.tiles);
    DumpPass pass(w, world, options.states ? &state : nullptr, lines);
    ApplyEvents(world, 1, last, pass.sink(), pass);

    if (lines) {
        w.beginObject();
    } else {
        w.endArray();
    }
    w.key("final");
    state.write(world);
    w.endObject();
    w.endLine();
    if (!w.flush())
        return {DumpOutcome::Status::WriteFailed, cli::WriteFailure("quillmoor-dump", w.error())};
    return {};
}

// "1 event", "2 events", "0 events".
std::string Counted(int64_t n, const char* noun)
{
    return std::to_string(n) + ' ' + noun + (n == 1 ? "" : "s");
}

// The check's pass: the event being applied, which its messages name, and the end of the
// pass once the output has failed.
class CheckPass : public EventObserver {
public:
    explicit CheckPass(const CheckedOutput& out) : m_out(out) {}
    void beforeEvent(const World&, int16_t index) override { m_event = index; }
    void afterEvent(const World&, int16_t) override {}
    bool stopped() const override { return m_out.failed(); }
    int16_t event() const { return m_event; }

private:
    const CheckedOutput& m_out;
    int16_t m_event = 0;
};

// Checks one file, writing its lines; the number of problems it showed.
int64_t CheckReplay(const std::string& path, CheckedOutput& out)
{
    const std::string shown = cli::TerminalText(path);
    World world;
    std::vector<std::string> loadMessages;
    const LoadOutcome loaded = cli::LoadForTool(world, path, loadMessages);
    // A file saved as UTF-8 is still read as the format says; the note tells why its names
    // and figures may look wrong. It is no problem of the replay and changes no status.
    if (loaded.utf8Suspected)
        out.line(shown + ": note: the file reads as UTF-8, replays are Windows-1250");
    for (const std::string& t : loadMessages) {
        std::string line = shown;
        if (!loaded.unreadable)
            line += ':' + std::to_string(loaded.line);
        out.line(line + ": load: " + t);
    }
    int64_t problems = static_cast<int64_t>(loadMessages.size());

    // An event the loader inserted carries the line it was inserted before (the closing
    // "end" the line of its attack), which holds another command: the line says so.
    CheckPass pass(out);
    const MessageSink report = [&](const std::string& t) {
        const int16_t k = pass.event();
        const ReplayEvent& e = world.Events[k];
        const std::string inserted = e.Inserted ? " (inserted " + e.Word() + ")" : std::string();
        out.line(shown + ':' + std::to_string(e.SourceLine) + ": event " + std::to_string(k) + inserted + ": " + t);
        ++problems;
    };
    ApplyEvents(world, 1, world.EventCount, report, pass);
    out.line(shown + ": " + Counted(world.EventCount, "event") + ", " + Counted(problems, "problem"));
    return problems;
}

}  // namespace

DumpOutcome DumpReplay(const std::string& path, const Options& options, std::ostream& out)
{
    try {
        return WriteDump(path, options, out);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Made once the run's world is gone, so the message has the memory it needs.
    return OutOfMemory(path);
}

DumpOutcome CheckReplays(const std::vector<std::string>& paths, std::ostream& out)
{
    CheckedOutput output(out);
    bool clean = true;
    for (const std::string& path : paths) {
        try {
            clean = CheckReplay(path, output) == 0 && clean;
        } catch (const std::bad_alloc&) {
            return OutOfMemory(path);
        } catch (const std::length_error&) {
            return OutOfMemory(path);
        }
        if (output.failed())
            return {DumpOutcome::Status::WriteFailed, cli::WriteFailure("quillmoor-dump", output.error())};
    }
    return {clean ? DumpOutcome::Status::Written : DumpOutcome::Status::ProblemsFound, {}};
}

}  // namespace quillmoor::dump
