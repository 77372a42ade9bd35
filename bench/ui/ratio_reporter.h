// A console reporter for benchmarks that compare the window's work with a bare baseline in
// one run: the usual table, then the ratio of the two runs' real time per iteration.
#pragma once

// benchmark
#include <benchmark/benchmark.h>

// std
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillmoor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints "{label}: {measured / baseline}" once both runs are in.
    RatioReporter(std::string measured, std::string baseline, std::string label)
        : ConsoleReporter(OO_Tabular)
        , m_measured(std::move(measured))
        , m_baseline(std::move(baseline))
        , m_label(std::move(label))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the ratio is of the medians, which a busy machine disturbs
        // least; otherwise of the means over every iteration.
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = perIteration;
            } else if (run.run_type == Run::RT_Iteration) {
                Total& total = m_totals[run.run_name.function_name];
                total.seconds += run.real_accumulated_time;
                total.iterations += static_cast<double>(run.iterations);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> perIteration;
        for (const auto& [name, total] : m_totals)
            perIteration[name] = total.seconds / total.iterations;
        if (m_medians.count(m_measured) && m_medians.count(m_baseline))
            perIteration = m_medians;
        const auto measured = perIteration.find(m_measured);
        const auto baseline = perIteration.find(m_baseline);
        if (measured != perIteration.end() && baseline != perIteration.end() && baseline->second > 0)
            std::printf("%s: %.2f\n", m_label.c_str(), measured->second / baseline->second);
    }

private:
    struct Total {
        double seconds = 0;
        double iterations = 0;
    };

    std::string m_measured;
    std::string m_baseline;
    std::string m_label;
    std::map<std::string, Total> m_totals;
    std::map<std::string, double> m_medians;
};

}  // namespace quillmoor::bench
