// The chart's axes: whole steps of 1, 2 or 5 around every value, and time ticks at whole
// steps of game time counted from the start of the game.
#include "report/chart.h"

// third party
#include <gtest/gtest.h>

namespace quillmoor::report {
namespace {

Chart ChartOf(ValueKind kind, std::vector<int64_t> values, int64_t first, int64_t last, int64_t origin)
{
    Chart chart;
    chart.kind = kind;
    chart.firstTime = first;
    chart.lastTime = last;
    chart.originTime = origin;
    ChartLine line;
    for (size_t i = 0; i < values.size(); ++i)
        line.points.push_back({static_cast<int64_t>(i + 1), first, values[i]});
    chart.lines.push_back(line);
    return chart;
}

TEST(ChartAxes, ValueAxisHoldsEveryValueInWholeSteps)
{
    const struct {
        ValueKind kind;
        std::vector<int64_t> values;
        int64_t low, high, step;
    } cases[] = {
        {ValueKind::Fields, {}, 0, 1, 1},            // an empty chart still has an axis
        {ValueKind::Fields, {0, 0}, 0, 1, 1},
        {ValueKind::Fields, {7}, 0, 8, 2},
        {ValueKind::Fields, {-3, 12}, -5, 15, 5},    // below zero: the step under the lowest
        {ValueKind::Fields, {-5, 5}, -6, 6, 2},
        {ValueKind::Nectar, {500, 12345}, 0, 15000, 5000},
        {ValueKind::Share, {0, 250}, 0, 1000, 200},  // a share spans 0..100 % always
    };
    for (const auto& c : cases) {
        const ChartAxes a = ComputeAxes(ChartOf(c.kind, c.values, 0, 100, 0));
        EXPECT_EQ(a.low, c.low);
        EXPECT_EQ(a.high, c.high);
        EXPECT_EQ(a.valueStep, c.step);
        EXPECT_EQ((a.high - a.low) % a.valueStep, 0);
        for (const int64_t v : c.values)
            EXPECT_TRUE(a.low <= v && v <= a.high) << v;
    }
}

TEST(ChartAxes, TimeTicksCountFromTheStartOfTheGame)
{
    const struct {
        int64_t first, last, origin;
        int64_t timeStep, firstTick, shownLast;
    } cases[] = {
        {0, 0, 0, 60, 0, 1},                       // one moment: the axis is a second long
        {0, 108000, 0, 21600, 0, 108000},          // 30 h: ticks every 6 h
        {0, 108000, -1000, 21600, 20600, 108000},  // the game began before the first event
        {5000, 9000, 5000, 600, 5000, 9000},
        {0, 400 * 86400, 0, 91 * 86400, 0, 400 * 86400},
        {100, 3700, 7000, 600, 400, 3700},         // events before the start: ticks below 0 h
    };
    for (const auto& c : cases) {
        const ChartAxes a = ComputeAxes(ChartOf(ValueKind::Fields, {1}, c.first, c.last, c.origin));
        EXPECT_EQ(a.timeStep, c.timeStep) << c.last;
        EXPECT_EQ(a.firstTick, c.firstTick) << c.last;
        EXPECT_EQ(a.last, c.shownLast);
        EXPECT_GE(a.firstTick, a.first);
        EXPECT_LT(a.firstTick - a.first, a.timeStep);
        EXPECT_EQ((a.firstTick - c.origin) % a.timeStep, 0);
    }
}

}  // namespace
}  // namespace quillmoor::report
