// The report's pass: the fields and the nectar of every charted player and the teams' share
// of the held fields as the charts get them, against the same values found afresh from the
// whole world after every event.
#include "report/report_pass.h"
#include "replay_generator.h"

// own
#include "engine/engine.h"
#include "model/replay_loader.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quillmoor::report {
namespace {

// Beside the pass, every charted player's values after every event: the fields whose owner
// is the player (FieldHolder over the whole map) and its nectar, kept where they change.
class Recount : public EventObserver {
public:
    explicit Recount(Pass& pass) : m_pass(pass) {}
    void beforeEvent(const World& world, int16_t index) override { m_pass.beforeEvent(world, index); }
    void afterEvent(const World& world, int16_t index) override
    {
        m_pass.afterEvent(world, index);
        const int64_t players = std::max<int64_t>(world.Players.Last(), 0);
        if (players < m_players) {
            fields.clear();
            nectar.clear();
        }
        m_players = players;
        const auto charted = static_cast<size_t>(std::min<int64_t>(players, kChartPlayers));
        fields.resize(charted);
        nectar.resize(charted);
        const int64_t t = world.Events[index].Time.SecondsSinceZero();
        for (size_t i = 0; i < charted; ++i) {
            int64_t held = 0;
            for (int64_t j = 1; j <= world.Cells.Last(); ++j)
                held += FieldHolder(world, world.Cells[j].Owner) == static_cast<int64_t>(i + 1) ? 1 : 0;
            add(fields[i], {index, t, held});
            add(nectar[i], {index, t, world.Players[static_cast<int64_t>(i + 1)].Nectar});
        }
        // The teams' share: the fields of every player of les and of louka, counted afresh.
        int64_t les = 0;
        int64_t louka = 0;
        for (int64_t j = 1; j <= world.Cells.Last(); ++j) {
            const int64_t holder = FieldHolder(world, world.Cells[j].Owner);
            if (holder <= 0)
                continue;
            les += world.Players[holder].Team == "les" ? 1 : 0;
            louka += world.Players[holder].Team == "louka" ? 1 : 0;
        }
        if (les + louka > 0)
            add(lesShare, {index, t, (les * 1000 + (les + louka) / 2) / (les + louka)});
    }
    std::vector<std::vector<StepPoint>> fields;
    std::vector<std::vector<StepPoint>> nectar;
    std::vector<StepPoint> lesShare;

private:
    static void add(std::vector<StepPoint>& points, const StepPoint& point)
    {
        if (points.empty() || points.back().value != point.value)
            points.push_back(point);
    }
    Pass& m_pass;
    int64_t m_players = 0;
};

TEST(ReportPass, ChartedValuesAreThoseOfTheWorldAfterEveryEvent)
{
    // Random games (attacks, captures, purchases, sales, trades, conversions, granted
    // moves), trades between two charted players and between two that are not, a
    // capture of many, and a new world in the middle of a list.
    const std::string t = "2004-1-1-10-0-0;";
    const std::string twoWorlds = ";M;2;3;1;3\r\n" + t + "create_world;NNN\r\n" + t + "create_hq;A;les;A0\r\n" + t +
                                  "create_hq;B;louka;B0\r\n" + t + "start\r\n" + t + "trade;A;B;7\r\n" + t +
                                  "create_world;NNN\r\n" + t + "create_hq;B;les;C0\r\n" + t + "start\r\n" + t +
                                  "trade;B;Nikdo;3\r\n" + t + "attack;C0;B0;0;1;0\r\n";
    // Players that hold no field when they are added: one named like an earlier one, one
    // whose command post is outside the map.
    const std::string unheld = ";M;2;3;1;3\r\n" + t + "create_world;NNN\r\n" + t + "create_hq;A;les;A0\r\n" + t +
                               "create_hq;A;louka;B0\r\n" + t + "create_hq;C;les;Z9\r\n" + t + "create_hq;D;louka;C0\r\n" +
                               t + "start\r\n" + t + "trade;D;A;9\r\n";
    const std::vector<std::pair<std::string, std::string>> replays = {
        {"random 1", support::GenerateReplay(1500, 1)},     {"random 7", support::GenerateReplay(1500, 7)},
        {"random 12", support::GenerateReplay(1500, 12)},   {"trades of 20", support::GenerateTradeReplay(20)},
        {"trades of 30", support::GenerateTradeReplay(30)}, {"capture of 40", support::GenerateCaptureReplay(40)},
        {"two worlds", twoWorlds},                          {"added, holding nothing", unheld},
    };
    for (const auto& [name, bytes] : replays) {
        World world;
        LoadReplayFromBytes(world, bytes, {});
        GameSummaryRecorder summary(world);
        Pass pass(summary, 0, 1);
        Recount recount(pass);
        ApplyEvents(world, 1, world.EventCount, pass.sink(), recount);
        ASSERT_EQ(pass.fields().size(), recount.fields.size()) << name;
        for (size_t i = 0; i < recount.fields.size(); ++i) {
            EXPECT_EQ(pass.fields()[i].points(), recount.fields[i]) << name << ", player " << i + 1;
            EXPECT_EQ(pass.nectar()[i].points(), recount.nectar[i]) << name << ", player " << i + 1;
        }
        EXPECT_EQ(pass.lesShare().points(), recount.lesShare) << name;
    }
}

}  // namespace
}  // namespace quillmoor::report
