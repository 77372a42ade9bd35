#include "step_series.h"

// std
#include <algorithm>

namespace quillmoor::report {

void StepSeries::append(const StepPoint& point)
{
    m_points.push_back(point);
    if (m_points.size() > kCompactAt)
        m_points = reduce(kFineBuckets);
}

int StepSeries::fineBucket(int64_t time) const
{
    if (m_last <= m_first || time <= m_first)
        return 0;
    if (time >= m_last)
        return kFineBuckets - 1;
    // Wide arithmetic: the span of a game fits easily, times kFineBuckets too.
    return static_cast<int>((time - m_first) * kFineBuckets / (m_last - m_first + 1));
}

std::vector<StepPoint> StepSeries::reduce(size_t buckets) const
{
    // Coarse buckets are made of whole fine buckets, so reducing a reduced series again
    // keeps the same points as reducing the whole one would.
    struct Kept {
        int64_t first = -1, last = -1, low = -1, high = -1;  // positions in m_points
    };
    std::vector<Kept> kept(buckets);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const size_t b = static_cast<size_t>(fineBucket(m_points[i].time)) * buckets / kFineBuckets;
        Kept& k = kept[b];
        const auto pos = static_cast<int64_t>(i);
        if (k.first < 0) {
            k.first = k.last = k.low = k.high = pos;
            continue;
        }
        k.last = pos;
        if (m_points[i].value < m_points[static_cast<size_t>(k.low)].value)
            k.low = pos;
        if (m_points[i].value > m_points[static_cast<size_t>(k.high)].value)
            k.high = pos;
    }
    std::vector<int64_t> positions;
    positions.reserve(4 * buckets);
    for (const Kept& k : kept) {
        if (k.first >= 0)
            positions.insert(positions.end(), {k.first, k.low, k.high, k.last});
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<StepPoint> out;
    out.reserve(positions.size());
    for (const int64_t p : positions)
        out.push_back(m_points[static_cast<size_t>(p)]);
    return out;
}

std::vector<StepPoint> StepSeries::reduced(size_t maxPoints) const
{
    if (m_points.size() <= maxPoints)
        return m_points;
    return reduce(std::clamp<size_t>(maxPoints / 4, 1, kFineBuckets));
}

}  // namespace quillmoor::report
