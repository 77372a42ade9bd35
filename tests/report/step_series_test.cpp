// The reduction of a chart's series: what is kept of a long series of steps, and that a
// series stays small however many changes it is given.
#include "report/step_series.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillmoor::report {
namespace {

std::vector<int64_t> Values(const std::vector<StepPoint>& points)
{
    std::vector<int64_t> v;
    for (const StepPoint& p : points)
        v.push_back(p.value);
    return v;
}

TEST(StepSeries, KeepsOnlyChanges)
{
    StepSeries s(0, 100);
    for (const int64_t v : {5, 5, 7, 7, 7, 5, 5})
        s.add(static_cast<int64_t>(s.points().size()) + 1, 10, v);
    EXPECT_EQ(Values(s.points()), (std::vector<int64_t>{5, 7, 5}));
    // A series within the limit is drawn as it is.
    EXPECT_EQ(s.reduced(2000), s.points());
}

// Each bucket keeps its first and last change and those to its lowest and highest value:
// a spike of one event inside a long quiet run survives the reduction.
TEST(StepSeries, ReductionKeepsEveryExtremeOfABucket)
{
    const int64_t events = 100000;
    StepSeries s(0, events - 1);
    for (int64_t k = 0; k < events; ++k) {
        int64_t v = k % 2;  // a change at every event
        if (k == 31337)
            v = 900;  // the one peak
        if (k == 77777)
            v = -900;  // the one trough
        s.add(k + 1, k, v);
    }
    // Bounded while gathering, however many changes there were.
    EXPECT_LE(s.points().size(), StepSeries::kCompactAt);
    for (const size_t limit : {size_t{2000}, size_t{250}, size_t{4}}) {
        const std::vector<StepPoint> r = s.reduced(limit);
        EXPECT_LE(r.size(), limit);
        EXPECT_TRUE(std::is_sorted(r.begin(), r.end(), [](auto& a, auto& b) { return a.event < b.event; }));
        const std::vector<int64_t> v = Values(r);
        EXPECT_NE(std::find(v.begin(), v.end(), 900), v.end()) << limit;
        EXPECT_NE(std::find(v.begin(), v.end(), -900), v.end()) << limit;
        // The first and the last change always stay: the line starts and ends right.
        EXPECT_EQ(r.front(), s.points().front());
        EXPECT_EQ(r.back(), s.points().back());
    }
}

// Points at times outside the span (a replay whose times go back) land in the end buckets.
TEST(StepSeries, TimesOutsideTheSpan)
{
    StepSeries s(1000, 2000);
    for (int64_t k = 0; k < 5000; ++k)
        s.add(k + 1, k % 3 == 0 ? -50000 : 1000 + k % 2000, k);
    const std::vector<StepPoint> r = s.reduced(100);
    EXPECT_LE(r.size(), 100u);
    EXPECT_EQ(r.back().value, 4999);
}

}  // namespace
}  // namespace quillmoor::report
