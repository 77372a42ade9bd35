#include "dump.h"

// own
#include "engine/engine.h"
#include "json_writer.h"
#include "model/map_tiles.h"
#include "model/replay_loader.h"

// std
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillmoor::dump {

namespace {

// Loads path, or standard input for "-". A replay is a few megabytes at the most, so
// standard input is read whole before the loader sees it.
LoadOutcome Load(World& world, const std::string& path, const MessageSink& message)
{
    if (path != "-")
        return LoadReplay(world, path, message);
    std::string bytes;
    char chunk[1 << 16];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0)
        bytes.append(chunk, n);
    if (std::ferror(stdin)) {
        message(std::string("standard input could not be read: ") + std::strerror(errno));
        return {.failed = true, .unreadable = true, .line = 1};
    }
    return LoadReplayFromBytes(world, std::move(bytes), message);
}

// The record as the loader made it: everything but what the pass writes. playerName is
// the record's PlayerName as loaded (see DumpReplay).
void WriteRecord(JsonWriter& w, int64_t index, const ReplayEvent& e, const std::string& playerName)
{
    static const JsonShape kRecord{"index", "Time",      "Command",    "Arg1",     "Arg2", "Count",
                                   "Won",   "Survivors", "PlayerName", "ArmyType", "line", "inserted"};
    w.members(kRecord, index, e.Time.ToIsoText(), e.Command, e.Arg1, e.Arg2, e.Count, e.Won, e.Survivors, playerName,
              e.ArmyType, e.SourceLine, e.Inserted);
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
    void writeTiles(const char* name, ViewMode mode)
    {
        m_w.key(name);
        m_w.integers(DrawTiles(m_scratch, mode, m_scratch.Cells.Last()));
    }

    JsonWriter& m_w;
    bool m_tiles;
    World m_scratch;
};

}  // namespace

DumpOutcome DumpReplay(const std::string& path, const Options& options, std::ostream& out)
{
    World world;
    std::vector<std::string> loadMessages;
    const LoadOutcome loaded = Load(world, path, [&](const std::string& t) { loadMessages.push_back(t); });
    if (loaded.unreadable) {
        const std::string reason = loadMessages.empty() ? std::string("cannot be read") : loadMessages.front();
        return {DumpOutcome::Status::Unreadable, "quillmoor-dump: " + path + ": " + reason};
    }
    const int64_t count = world.EventCount;
    if (options.at && (*options.at < 1 || *options.at > count)) {
        const std::string events = count == 0 ? "the replay has no events" : "the events are 1.." + std::to_string(count);
        return {DumpOutcome::Status::AtOutsideEvents,
                "quillmoor-dump: " + path + ": --at " + std::to_string(*options.at) + " is outside the list: " + events};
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

    // The records go out as loaded. The pass changes one field of one of them: "end" writes
    // the winning team into the PlayerName of the last record, which may come before the
    // pass reaches it.
    const int64_t lastRecord = world.Events.Last();
    const std::string lastPlayerName = lastRecord >= 0 ? world.Events[lastRecord].PlayerName : std::string();

    StateWriter state(w, options.tiles);
    std::vector<std::string> messages;
    const MessageSink collect = [&](const std::string& t) { messages.push_back(t); };
    for (int64_t k = 1; k <= last && !w.failed(); ++k) {
        w.beginObject();
        const ReplayEvent& record = world.Events[k];
        WriteRecord(w, k, record, k == lastRecord ? lastPlayerName : record.PlayerName);
        messages.clear();
        ApplyEvents(world, k, k, collect);
        static const JsonShape kShown{"ActionText", "CurrentTime"};
        w.members(kShown, world.ActionText, world.CurrentTime.ToIsoText());
        w.key("messages");
        WriteTexts(w, messages);
        if (options.states) {
            w.key("state");
            state.write(world);
        }
        w.endObject();
        if (lines)
            w.endLine();
    }

    if (lines) {
        w.beginObject();
    } else {
        w.endArray();
    }
    w.key("final");
    state.write(world);
    w.endObject();
    w.endLine();
    if (!w.flush()) {
        const std::string reason = w.error() != 0 ? std::strerror(w.error()) : "write error";
        return {DumpOutcome::Status::WriteFailed, "quillmoor-dump: cannot write the output: " + reason};
    }
    return {};
}

LoadOutcome LoadForDump(World& world, const std::string& path, const MessageSink& message)
{
    return Load(world, path, message);
}

bool CheckReplays(const std::vector<std::string>& paths, std::ostream& out)
{
    bool clean = true;
    for (const std::string& path : paths) {
        World world;
        std::vector<std::string> loadMessages;
        const LoadOutcome loaded = Load(world, path, [&](const std::string& t) { loadMessages.push_back(t); });
        for (const std::string& t : loadMessages) {
            out << path;
            if (!loaded.unreadable)
                out << ':' << loaded.line;
            out << ": load: " << t << '\n';
        }
        int64_t problems = static_cast<int64_t>(loadMessages.size());

        int64_t k = 0;
        const MessageSink report = [&](const std::string& t) {
            out << path << ':' << world.Events[k].SourceLine << ": event " << k << ": " << t << '\n';
            ++problems;
        };
        for (k = 1; k <= world.EventCount; ++k)
            ApplyEvents(world, k, k, report);
        out << path << ": " << world.EventCount << " events, " << problems << " problems\n";
        clean = clean && problems == 0;
    }
    return clean;
}

}  // namespace quillmoor::dump
