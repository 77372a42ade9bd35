// A console reporter for benchmarks that compare the window's work with a bare baseline in
// one run: the usual table, then the ratio of two runs' real time per iteration, for each
// pair asked for. A run is named by its function and its arguments: "BM_Step/16000".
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
    RatioReporter(std::string measured, std::string baseline, std::string label) : ConsoleReporter(OO_Tabular)
    {
        AddRatio(std::move(measured), std::move(baseline), std::move(label));
    }

    void AddRatio(std::string measured, std::string baseline, std::string label)
    {
        m_ratios.push_back({std::move(measured), std::move(baseline), std::move(label)});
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
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[name] = perIteration;
            } else if (run.run_type == Run::RT_Iteration) {
                Total& total = m_totals[name];
                total.seconds += run.real_accumulated_time;
                total.iterations += static_cast<double>(run.iterations);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> means;
        for (const auto& [name, total] : m_totals)
            means[name] = total.seconds / total.iterations;
        for (const Ratio& ratio : m_ratios) {
            const std::map<std::string, double>& perIteration =
                m_medians.count(ratio.measured) && m_medians.count(ratio.baseline) ? m_medians : means;
            const auto measured = perIteration.find(ratio.measured);
            const auto baseline = perIteration.find(ratio.baseline);
            if (measured != perIteration.end() && baseline != perIteration.end() && baseline->second > 0)
                std::printf("%s: %.2f\n", ratio.label.c_str(), measured->second / baseline->second);
        }
    }

private:
    struct Total {
        double seconds = 0;
        double iterations = 0;
    };

    struct Ratio {
        std::string measured;
        std::string baseline;
        std::string label;
    };

    std::vector<Ratio> m_ratios;
    std::map<std::string, Total> m_totals;
    std::map<std::string, double> m_medians;
};

}  // namespace quillmoor::bench
