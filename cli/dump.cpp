#include "dump.h"

// own
#include "engine/engine.h"
#include "model/map_tiles.h"
#include "model/replay_loader.h"

namespace quillmoor::dump {

using nlohmann::json;

namespace {

json TimeJson(const DateTime& t)
{
    return t.ToIsoText();
}

json EventJson(int64_t index, const ReplayEvent& e)
{
    return {{"index", index},          {"Time", TimeJson(e.Time)}, {"Command", e.Command},
            {"Arg1", e.Arg1},          {"Arg2", e.Arg2},           {"Count", e.Count},
            {"Won", e.Won},            {"Survivors", e.Survivors}, {"PlayerName", e.PlayerName},
            {"ArmyType", e.ArmyType}};
}

// The pictures of every tile in one view mode, drawn on a copy so that the drawing's
// "" -> "N" and the fog flags never reach the world of the pass. The copy holds only what
// the drawing reads: copying the event list for every state would make a dump with
// --states quadratic in the length of the replay.
json TilesJson(const World& world, ViewMode mode)
{
    World copy;
    copy.MapCols = world.MapCols;
    copy.MapRows = world.MapRows;
    copy.Loaded = world.Loaded;
    copy.Cells = world.Cells;
    copy.Players = world.Players;
    return DrawTiles(copy, mode, copy.Cells.Last());
}

json StateJson(const World& world, const Options& options)
{
    json cells = json::array();
    for (const Cell& c : world.Cells)
        cells.push_back({{"Terrain", c.Terrain}, {"Owner", c.Owner}, {"ArmyType", c.ArmyType}, {"ArmyCount", c.ArmyCount}});
    json players = json::array();
    for (const Player& p : world.Players) {
        players.push_back({{"Name", p.Name},
                           {"Team", p.Team},
                           {"HQ", p.HQ},
                           {"Moves", p.Moves},
                           {"Nectar", p.Nectar},
                           {"NectarIncome", p.NectarIncome},
                           {"Territory", p.Territory},
                           {"Active", p.Active}});
    }
    json state = {{"Cells", cells}, {"Players", players}};
    if (options.tiles) {
        state["tiles"] = {{"all", TilesJson(world, ViewMode::All)},
                          {"les", TilesJson(world, ViewMode::AsLes)},
                          {"louka", TilesJson(world, ViewMode::AsLouka)}};
    }
    return state;
}

}  // namespace

json DumpReplay(const std::string& path, const Options& options)
{
    World world;
    std::vector<std::string> loadMessages;
    LoadReplay(world, path, [&](const std::string& t) { loadMessages.push_back(t); });

    json out = {{"file", path},
                {"load_messages", loadMessages},
                {"WorldName", world.WorldName},
                {"PlayerLimit", world.PlayerLimit},
                {"MapCols", world.MapCols},
                {"MapRows", world.MapRows},
                {"Speed", world.Speed},
                {"EventCount", world.EventCount},
                {"Loaded", world.Loaded}};

    // The records as loaded: "end" rewrites a record during the pass.
    json events = json::array();
    for (int64_t k = 1; k <= world.EventCount; ++k)
        events.push_back(EventJson(k, world.Events[k]));

    for (int64_t k = 1; k <= world.EventCount; ++k) {
        std::vector<std::string> messages;
        ApplyEvent(world, static_cast<int16_t>(k), [&](const std::string& t) { messages.push_back(t); });
        json& entry = events[static_cast<size_t>(k - 1)];
        entry["ActionText"] = world.ActionText;
        entry["CurrentTime"] = TimeJson(world.CurrentTime);
        entry["messages"] = messages;
        if (options.states)
            entry["state"] = StateJson(world, options);
    }
    out["events"] = std::move(events);
    out["final"] = StateJson(world, options);
    return out;
}

bool CheckReplays(const std::vector<std::string>& paths, std::ostream& out)
{
    bool clean = true;
    for (const std::string& path : paths) {
        World world;
        int64_t problems = 0;
        LoadReplay(world, path, [&](const std::string& t) {
            out << path << ": load: " << t << '\n';
            ++problems;
        });
        for (int64_t k = 1; k <= world.EventCount; ++k) {
            ApplyEvent(world, static_cast<int16_t>(k), [&](const std::string& t) {
                out << path << ": event " << k << ": " << t << '\n';
                ++problems;
            });
        }
        out << path << ": " << world.EventCount << " events, " << problems << " problems\n";
        clean = clean && problems == 0;
    }
    return clean;
}

}  // namespace quillmoor::dump
