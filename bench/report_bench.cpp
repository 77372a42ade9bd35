// quillmoor-report's page of the generated 32767-event replay, next to --check on the same
// file in the same run, the yardstick of the goal: the page in at most 2 x the time of
// --check, and at most 1 MB (the counter page_bytes). The output goes to a sink that
// only counts its bytes.
#include "counted_output.h"
#include "dump/dump.h"
#include "replay_generator.h"
#include "report/report.h"

// own
#include "engine/engine.h"
#include "model/replay_loader.h"

// third party
#include <benchmark/benchmark.h>

// std
#include <ostream>
#include <string>
#include <vector>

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

// The page of a loaded world (WritePage) of many players: the capture storm (every player
// on one post, taken by the first attack) and the trades among the last players of a long
// list. Each iteration loads the replay afresh, as the tool does; the yardstick is
// --check's pass over the same world.
template <bool kPage>
void PlayersReplay(benchmark::State& state, std::string (*generate)(int))
{
    const std::string bytes = generate(static_cast<int>(state.range(0)));
    int64_t pageBytes = 0;
    for (auto _ : state) {
        quillmoor::World world;
        std::vector<std::string> messages;
        const quillmoor::LoadOutcome loaded = quillmoor::LoadReplayFromBytes(
            world, bytes, [&](const std::string& text) { messages.push_back(text); });
        if constexpr (kPage) {
            CountingBuffer sink;
            std::ostream out(&sink);
            quillmoor::report::WritePage(world, {"storm.txt", messages, loaded.line, world.EventCount, loaded.utf8Suspected}, out);
            pageBytes = sink.bytes;
        } else {
            quillmoor::ApplyEvents(world, 1, world.EventCount, [](const std::string&) {});
        }
    }
    state.counters["replay_bytes"] = static_cast<double>(bytes.size());
    if (kPage)
        state.counters["page_bytes"] = static_cast<double>(pageBytes);
}

void BM_CheckCaptureStorm(benchmark::State& state) { PlayersReplay<false>(state, quillmoor::support::GenerateCaptureReplay); }
void BM_ReportCaptureStorm(benchmark::State& state) { PlayersReplay<true>(state, quillmoor::support::GenerateCaptureReplay); }
void BM_CheckTrades(benchmark::State& state) { PlayersReplay<false>(state, quillmoor::support::GenerateTradeReplay); }
void BM_ReportTrades(benchmark::State& state) { PlayersReplay<true>(state, quillmoor::support::GenerateTradeReplay); }
BENCHMARK(BM_CheckCaptureStorm)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCaptureStorm)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTrades)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportTrades)->Arg(16380)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
