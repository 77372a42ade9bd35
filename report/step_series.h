// A value that changes in steps over the game (a player's fields or nectar, a team's
// share of the held fields), kept as the points where it changes, and reduced for a chart.
//
// Reduction works on buckets of time: the span of the chart is cut into equal buckets and
// each bucket keeps its first and last change and the changes that reach its lowest and
// its highest value. Every peak and every trough of the steps thus stays on the chart at
// the chart's resolution, however many changes the bucket held. The same reduction keeps
// the memory of a series bounded while the pass runs: past kCompactAt points the series
// is reduced to kFineBuckets buckets and goes on.
#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmoor::report {

struct StepPoint {
    int64_t event = 0;  // the event after which the value holds
    int64_t time = 0;   // seconds since the zero date-time
    int64_t value = 0;
    friend bool operator==(const StepPoint&, const StepPoint&) = default;
};

class StepSeries {
public:
    static constexpr int kFineBuckets = 1024;
    static constexpr size_t kCompactAt = 8 * kFineBuckets;

    // The times of the points lie in [first, last]; a point outside is put in the nearest
    // bucket.
    StepSeries(int64_t firstTime, int64_t lastTime) : m_first(firstTime), m_last(lastTime) {}

    // Records the value after an event; nothing when it equals the value before. Inline:
    // the pass calls it for every series after every event, and most values stay.
    void add(int64_t event, int64_t time, int64_t value)
    {
        if (m_points.empty() || m_points.back().value != value)
            append({event, time, value});
    }

    bool empty() const { return m_points.empty(); }
    const std::vector<StepPoint>& points() const { return m_points; }

    // At most maxPoints points (at least 4 are always allowed): the series itself when it
    // has no more, otherwise its reduction to maxPoints / 4 buckets, in event order.
    std::vector<StepPoint> reduced(size_t maxPoints) const;

private:
    void append(const StepPoint& point);
    int fineBucket(int64_t time) const;
    std::vector<StepPoint> reduce(size_t buckets) const;

    int64_t m_first;
    int64_t m_last;
    std::vector<StepPoint> m_points;  // in event order
};

}  // namespace quillmoor::report
