// A chart of step values over the game as inline SVG: one step line per series with a
// marker at every change, each with a <title> that a pointer shows; a time axis in days
// and hours of the game, a value axis, and a legend below.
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

void WriteChart(std::ostream& out, const Chart& chart);

}  // namespace quillmoor::report
