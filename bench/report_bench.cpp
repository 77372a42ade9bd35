// quillmoor-report's page of the generated 32767-event replay, next to --check on the same
// file in the same run, the yardstick of the goal: the page in at most 2 x the time of
// --check, and at most 1 MB (the counter page_bytes). The output goes to a sink that
// only counts its bytes.
#include "counted_output.h"
#include "dump.h"
#include "report.h"

// third party
#include <benchmark/benchmark.h>

// std
#include <ostream>
#include <string>

namespace {

using quillmoor::bench::CountingBuffer;
using quillmoor::bench::kEvents;
using quillmoor::bench::ReplayPath;

void BM_Check(benchmark::State& state)
{
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        benchmark::DoNotOptimize(quillmoor::dump::CheckReplays({ReplayPath()}, out));
    }
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

void BM_Report(benchmark::State& state)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        const auto outcome = quillmoor::report::WriteReport(ReplayPath(), {}, out);
        if (outcome.status != quillmoor::report::ReportOutcome::Status::Written)
            state.SkipWithError(outcome.message.c_str());
        bytes = sink.bytes;
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
