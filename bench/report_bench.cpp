// quillmoor-report's page of the generated 32767-event replay, next to --check on the same
// file in the same run, the yardstick of the goal: the page in at most 2 x the time of
// --check, and at most 1 MB (the counter page_bytes). The output goes to a sink that
// only counts its bytes.
#include "dump.h"
#include "replay_generator.h"
#include "report.h"

// third party
#include <benchmark/benchmark.h>

// std
#include <ostream>
#include <streambuf>
#include <string>

namespace {

constexpr int kEvents = 32767;

const std::string& ReplayPath()
{
    static const quillmoor::support::GeneratedReplayFile file(kEvents);
    return file.path();
}

class CountingBuffer : public std::streambuf {
public:
    int64_t bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
};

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
