/*
 * Draws step lines of game values over time as an SVG picture and lists the same values as an HTML
 * table. ComputeAxes turns the points into a rounded value range, a time range and tick steps;
 * WriteChart maps these to pixels and writes background, grid, labels, lines and legend in that
 * order, since later SVG elements cover earlier ones. WriteChartTable needs no axes and can be
 * called independently. Names and titles pass through Escape before they enter the markup.
 */
#include "chart.h"

// own
#include "page_text.h"

// std
#include <algorithm>
#include <array>
#include <cmath>

namespace quillmoor::report {

namespace {

constexpr int kWidth = 640;
// The left margin holds the value labels, which end 6 pixels before the plot; the axis height
// below holds the time labels.
constexpr int kLeft = 72;
constexpr int kRight = 24;
constexpr int kTop = 12;
constexpr int kPlotHeight = 220;
constexpr int kAxisHeight = 28;
constexpr int kLegendRow = 18;
constexpr int kLegendColumns = 3;
// 640 - 72 - 24 = 544 pixels, shared by the time scale and the legend columns.
constexpr int kPlotWidth = kWidth - kLeft - kRight;
// A time label whose tick is nearer the right edge than this ends at its tick.
constexpr int kEdgeLabel = 48;

// A step of the value axis of 1, 2 or 5 times a power of ten giving at most 6 steps.
int64_t ValueStep(int64_t span)
{
    // Candidates rise 1, 2, 5, 10, 20 and so on, and the first that fits wins. A span of 730 fails
    // at 100 (quotient 7) and gets 200 (quotient 3); a span of 0 gets 1, so the step is never
    // zero.
    int64_t power = 1;
    while (true) {
        for (const int64_t m : {1, 2, 5}) {
            if (span / (m * power) <= 5)
                return m * power;
        }
        power *= 10;
    }
}

// A step of the time axis giving at most 8 steps: minutes, hours, days.
int64_t TimeStep(int64_t span)
{
    static constexpr std::array<int64_t, 17> kSteps = {
        60, 300, 600, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 2 * 86400, 3 * 86400,
        7 * 86400, 14 * 86400, 30 * 86400, 91 * 86400, 365 * 86400};
    // The steps must stay in ascending order, as the first fit is taken. A span of 100000 seconds
    // gives 9 at 10800 and 4 at 21600, so ticks come every six hours.
    for (const int64_t s : kSteps) {
        if (span / s <= 8)
            return s;
    }
    // Longer spans get whole multiples of 365 days, rounded up by the + 1: 4000 days / 8 is 500
    // days, which becomes a step of 730 days.
    return (span / 8 / (365 * 86400) + 1) * 365 * 86400;
}

// Rounds a coordinate to a whole pixel: the chart is drawn at one pixel per unit.
long Px(double v)
{
    return std::lround(v);
}

}  // namespace

std::string ValueText(ValueKind kind, int64_t value)
{
    switch (kind) {
    case ValueKind::Fields:
        // Czech counts 1 to 4 fields as "pole", 0 and 5 on as "poli".
        return CzechNumber(value) + (value >= 1 && value <= 4 ? " pole" : " poli");
    case ValueKind::Nectar:
        return CzechNumber(value) + " ml";
    case ValueKind::Share:
        // Shares are counted in tenths of a percent and written with a decimal comma: 437 gives
        // "43,7 %".
        return std::to_string(value / 10) + "," + std::to_string(value % 10) + " %";
    }
    return {};
}

ChartAxes ComputeAxes(const Chart& chart)
{
    ChartAxes a;
    // The range only widens from the starting low and high of ChartAxes, so those two values stay
    // inside it whatever the points are.
    for (const ChartLine& line : chart.lines) {
        for (const StepPoint& p : line.points) {
            a.low = std::min(a.low, p.value);
            a.high = std::max(a.high, p.value);
        }
    }
    // Shares always span 0 to 100 % regardless of their points, so such charts can be compared by
    // eye. The step is then 200, a grid line every 20 %.
    if (chart.kind == ValueKind::Share) {
        a.low = 0;
        a.high = 1000;
    }
    a.valueStep = ValueStep(a.high - a.low);
    // Division truncates toward zero, so a negative low that is no multiple needs one more step
    // down. For -30 to 70 the step is 20, and low becomes -40.
    a.low = a.low / a.valueStep * a.valueStep - (a.low % a.valueStep < 0 ? a.valueStep : 0);
    // Rounds up to a multiple of the step: 70 with step 20 gives 89 / 20 = 4, so 80.
    a.high = (a.high + a.valueStep - 1) / a.valueStep * a.valueStep;

    a.first = chart.firstTime;
    // Keeps the time range at least 1 long, even for a single moment, because x divides by it.
    a.last = std::max(chart.lastTime, chart.firstTime + 1);
    a.timeStep = TimeStep(a.last - a.first);
    // Ticks at whole steps of game time, counted from the start of the game.
    const int64_t fromOrigin = a.first - chart.originTime;
    // The first multiple of the step not before the range: 5000 seconds after the origin with step
    // 3600 gives 7200. For a time before the origin truncation already rounds up, so nothing is
    // added.
    a.firstTick = chart.originTime + (fromOrigin / a.timeStep + (fromOrigin % a.timeStep > 0 ? 1 : 0)) * a.timeStep;
    return a;
}

void WriteChart(std::ostream& out, const Chart& chart)
{
    const ChartAxes axes = ComputeAxes(chart);
    const int64_t low = axes.low;
    const int64_t high = axes.high;
    const int64_t valueStep = axes.valueStep;
    const int64_t first = axes.first;
    const int64_t last = axes.last;
    // Maps first to pixel 72 and last to 616. Multiplying as double keeps the fraction until Px
    // rounds.
    const auto x = [&](int64_t t) { return Px(kLeft + static_cast<double>(t - first) * kPlotWidth / static_cast<double>(last - first)); };
    // SVG counts y downward, so the value is subtracted from the bottom edge: low lands at 232,
    // high at 12.
    const auto y = [&](int64_t v) {
        return Px(kTop + kPlotHeight - static_cast<double>(v - low) * kPlotHeight / static_cast<double>(high - low));
    };

    // Rounds up to full rows: 7 lines need 3, which makes the picture 320 pixels high.
    const int legendRows = static_cast<int>((chart.lines.size() + kLegendColumns - 1) / kLegendColumns);
    const int height = kTop + kPlotHeight + kAxisHeight + legendRows * kLegendRow + 6;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" << kWidth << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << kWidth << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<title>" << Escape(chart.title) << "</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";

    // Grid and axes.
    out << "<g stroke=\"#dddddd\" stroke-width=\"1\">";
    // Both ends are multiples of the step, so the last grid line falls exactly on the top edge.
    for (int64_t v = low; v <= high; v += valueStep)
        out << "<path d=\"M" << kLeft << ' ' << y(v) << "H" << kLeft + kPlotWidth << "\"/>";
    const int64_t timeStep = axes.timeStep;
    const int64_t firstTick = axes.firstTick;
    // Unlike the value range, the time range is not widened to whole steps, so the ticks may begin
    // after the left edge and stop before the right one.
    for (int64_t t = firstTick; t <= last; t += timeStep)
        out << "<path d=\"M" << x(t) << ' ' << kTop << "V" << kTop + kPlotHeight << "\"/>";
    out << "</g>\n<g fill=\"#333333\">";
    for (int64_t v = low; v <= high; v += valueStep) {
        const std::string label = chart.kind == ValueKind::Share ? std::to_string(v / 10) + " %" : CzechNumber(v);
        // The y of an SVG text is its baseline; the 4 pixels down centre the digits roughly on the
        // grid line.
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\">" << label << "</text>";
    }
    for (int64_t t = firstTick; t <= last; t += timeStep) {
        // A label near the right edge ends at its tick, so that it is not cut off.
        const long at = x(t);
        out << "<text x=\"" << at << "\" y=\"" << kTop + kPlotHeight + 16 << "\" text-anchor=\""
            << (at > kWidth - kEdgeLabel ? "end" : "middle") << "\">" << GameSpan(t - chart.originTime) << "</text>";
    }
    out << "</g>\n<path d=\"M" << kLeft << ' ' << kTop << "V" << kTop + kPlotHeight << "H" << kLeft + kPlotWidth
        << "\" fill=\"none\" stroke=\"#666666\"/>\n";

    // The lines: a step line to the last event shown, and a marker at every change.
    for (const ChartLine& line : chart.lines) {
        // front() needs a point. A line without any is not drawn but keeps its legend entry.
        if (line.points.empty())
            continue;
        const std::string name = Escape(line.name);
        const std::string label = line.team.empty() ? name : name + " (" + Escape(line.team) + ")";
        out << "<path fill=\"none\" stroke=\"" << line.colour << "\" stroke-width=\"2\"";
        if (!line.dash.empty())
            out << " stroke-dasharray=\"" << line.dash << "\"";
        out << " d=\"M" << x(line.points.front().time)
            << ' ' << y(line.points.front().value);
        // Horizontal first, then vertical: the old value holds until the moment of the event and
        // then jumps. The points must be in ascending time, or the path would run backwards.
        for (size_t i = 1; i < line.points.size(); ++i)
            out << 'H' << x(line.points[i].time) << 'V' << y(line.points[i].value);
        // The last value is carried on to the right edge.
        out << 'H' << x(last) << "\"><title>" << label << ": " << Escape(chart.title) << "</title></path>\n<g fill=\""
            << line.colour << "\">";
        for (const StepPoint& p : line.points)
            out << "<circle cx=\"" << x(p.time) << "\" cy=\"" << y(p.value) << "\" r=\"2.5\"><title>" << name << ": "
                << ValueText(chart.kind, p.value) << ", " << GameSpan(p.time - chart.originTime) << " (udalost " << p.event
                << ")</title></circle>";
        out << "</g>\n";
    }

    // The legend.
    const int legendTop = kTop + kPlotHeight + kAxisHeight;
    for (size_t i = 0; i < chart.lines.size(); ++i) {
        // Entries fill rows from left to right, with columns 544 / 3 = 181 pixels apart. The fifth
        // line (i = 4) lands in the second column of the second row, at x 253 and y 278.
        const long lx = kLeft + static_cast<long>(i % kLegendColumns) * (kPlotWidth / kLegendColumns);
        const long ly = legendTop + static_cast<long>(i / kLegendColumns) * kLegendRow;
        out << "<path d=\"M" << lx << ' ' << ly + 5 << "h24\" stroke=\"" << chart.lines[i].colour << "\" stroke-width=\"3\"";
        if (!chart.lines[i].dash.empty())
            out << " stroke-dasharray=\"" << chart.lines[i].dash << "\"";
        out << "/><text x=\"" << lx + 30 << "\" y=\"" << ly + 9 << "\" fill=\"#222222\">" << Escape(chart.lines[i].name)
            << (chart.lines[i].team.empty() ? "" : " (" + Escape(chart.lines[i].team) + ")")
            << "</text>\n";
    }
    out << "</svg>\n";
}

void WriteChartTable(std::ostream& out, const Chart& chart)
{
    out << "<details>\n<summary>Hodnoty grafu v tabulce</summary>\n<div class=\"scroll\"><table class=\"values\">\n"
           "<thead><tr><th scope=\"col\">Cas hry</th><th scope=\"col\">Udalost</th><th scope=\"col\">Hodnota</th></tr></thead>\n";
    // Each line gets its own table body under a heading across all three columns; a line without
    // points leaves just the heading.
    for (const ChartLine& line : chart.lines) {
        out << "<tbody>\n<tr><th colspan=\"3\" scope=\"rowgroup\">" << Escape(line.name)
            << (line.team.empty() ? "" : " (" + Escape(line.team) + ")") << "</th></tr>\n";
        for (const StepPoint& p : line.points)
            out << "<tr><td>" << GameSpan(p.time - chart.originTime) << "</td><td>" << p.event << "</td><td>"
                << ValueText(chart.kind, p.value) << "</td></tr>\n";
        out << "</tbody>\n";
    }
    out << "</table></div>\n</details>\n";
}

}  // namespace quillmoor::report
