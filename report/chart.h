// A chart of step values over the game as inline SVG: one step line per series with a
// marker at every change, each with a <title> that a pointer shows; a time axis in days
// and hours of the game, a value axis, and a legend below. The SVG scales to the width of
// its box (its viewBox); the same values stand in a table beside it.
#pragma once

// own
#include "step_series.h"

// std
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quillmoor::report {

enum class ValueKind {
    Fields,  // a number of fields
    Nectar,  // millilitres
    Share,   // tenths of a percent, 0..1000
};

struct ChartLine {
    std::string name;    // the titles' name of the series
    std::string team;    // shown beside the name in the legend and the line's title; "" for none
    std::string colour;  // "#rrggbb"
    std::string dash;    // stroke-dasharray; "" for a solid line
    std::vector<StepPoint> points;  // in event order, reduced already
};

struct Chart {
    std::string title;
    ValueKind kind = ValueKind::Fields;
    std::vector<ChartLine> lines;
    int64_t firstTime = 0;   // the time axis: first and last event shown
    int64_t lastTime = 0;
    int64_t originTime = 0;  // game time 0: the start of the game
};

// The value as a title shows it: "5 poli", "1 250 ml", "60,0 %".
std::string ValueText(ValueKind kind, int64_t value);

// The axes of a chart: the value axis from low to high in steps of valueStep (low and high
// whole steps, 0 and 1 always inside), the time axis from first to last (at least one
// second long) with ticks at firstTick and every timeStep after it up to last, counted
// in whole steps of game time from originTime.
struct ChartAxes {
    int64_t low = 0;
    int64_t high = 1;
    int64_t valueStep = 1;
    int64_t first = 0;
    int64_t last = 1;
    int64_t firstTick = 0;
    int64_t timeStep = 60;
};
ChartAxes ComputeAxes(const Chart& chart);

void WriteChart(std::ostream& out, const Chart& chart);

// The values of the chart's points as a table, folded away in a <details>: what a pointer
// shows on the markers, for readers without one.
void WriteChartTable(std::ostream& out, const Chart& chart);

}  // namespace quillmoor::report
