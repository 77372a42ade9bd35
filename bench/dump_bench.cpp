// Benchmarks of quillmoor-dump's streaming pass on the generated 32767-event replay, the
// output going to a sink that only counts its bytes. Each case reports its time per event
// (per_event) and its output rate, next to --check on the same file in the same run, the
// yardstick of the goals: --states --tiles at most 100 x --check, --at LAST --tiles at most
// 2 x --check, --summary at most 1.5 x --check, also on many players.
#include "counted_output.h"
#include "dump/dump.h"
#include "replay_generator.h"
#include "dump/summary_output.h"

// third party
#include <benchmark/benchmark.h>

// std
#include <optional>
#include <ostream>
#include <string>

namespace {

using quillmoor::bench::CountingBuffer;
using quillmoor::bench::kEvents;
using quillmoor::bench::ReplayPath;

void Report(benchmark::State& state, int64_t bytes)
{
    state.SetBytesProcessed(bytes);
    state.counters["per_event"] = benchmark::Counter(static_cast<double>(kEvents) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

quillmoor::dump::Options Make(bool states, bool tiles, std::optional<int64_t> at = std::nullopt,
                              quillmoor::dump::Layout layout = quillmoor::dump::Layout::Indented)
{
    quillmoor::dump::Options options;
    options.states = states;
    options.tiles = tiles;
    options.at = at;
    options.layout = layout;
    return options;
}

void Dump(benchmark::State& state, const quillmoor::dump::Options& options)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        const auto outcome = quillmoor::dump::DumpReplay(ReplayPath(), options, out);
        if (outcome.status != quillmoor::dump::DumpOutcome::Status::Written)
            state.SkipWithError(outcome.message.c_str());
        bytes += sink.bytes;
    }
    Report(state, bytes);
}

void BM_Check(benchmark::State& state)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        benchmark::DoNotOptimize(quillmoor::dump::CheckReplays({ReplayPath()}, out));
        bytes += sink.bytes;
    }
    Report(state, bytes);
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

void BM_DumpEvents(benchmark::State& state)
{
    Dump(state, Make(false, false));
}
BENCHMARK(BM_DumpEvents)->Unit(benchmark::kMillisecond);

void BM_DumpAtLastTiles(benchmark::State& state)
{
    Dump(state, Make(false, true, kEvents));
}
BENCHMARK(BM_DumpAtLastTiles)->Unit(benchmark::kMillisecond);

void BM_DumpStates(benchmark::State& state)
{
    Dump(state, Make(true, false));
}
BENCHMARK(BM_DumpStates)->Unit(benchmark::kMillisecond);

void BM_DumpStatesTiles(benchmark::State& state)
{
    Dump(state, Make(true, true));
}
BENCHMARK(BM_DumpStatesTiles)->Unit(benchmark::kMillisecond);

void BM_DumpStatesTilesJsonLines(benchmark::State& state)
{
    Dump(state, Make(true, true, std::nullopt, quillmoor::dump::Layout::Lines));
}
BENCHMARK(BM_DumpStatesTilesJsonLines)->Unit(benchmark::kMillisecond);

// --summary, the JSON line and the CSV table; the errors go where the output goes.
void Summary(benchmark::State& state, bool csv)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        if (!quillmoor::dump::SummarizeReplays({ReplayPath()}, {std::nullopt, {}, csv}, out, out))
            state.SkipWithError("the summary was not written");
        bytes += sink.bytes;
    }
    Report(state, bytes);
}

void BM_Summary(benchmark::State& state)
{
    Summary(state, false);
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond);

void BM_SummaryCsv(benchmark::State& state)
{
    Summary(state, true);
}
BENCHMARK(BM_SummaryCsv)->Unit(benchmark::kMillisecond);

// --check and --summary on the capture storm (Arg 0: 16,380 players on one post, taken by
// every attack) and on 16,380 trades (Arg 1): the summary and its CSV at most 1.5 x --check
// on both.
const std::string& PlayersPath(int64_t which)
{
    static const quillmoor::support::GeneratedReplayFile capture("bench-capture",
                                                                 quillmoor::support::GenerateCaptureReplay(16380));
    static const quillmoor::support::GeneratedReplayFile trade("bench-trade", quillmoor::support::GenerateTradeReplay(16380));
    return which == 0 ? capture.path() : trade.path();
}

void BM_CheckPlayers(benchmark::State& state)
{
    const std::string& path = PlayersPath(state.range(0));
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        benchmark::DoNotOptimize(quillmoor::dump::CheckReplays({path}, out));
    }
}
BENCHMARK(BM_CheckPlayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The JSON line or the CSV table of a replay of many players.
void SummaryPlayers(benchmark::State& state, bool csv)
{
    const std::string& path = PlayersPath(state.range(0));
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        if (!quillmoor::dump::SummarizeReplays({path}, {std::nullopt, {}, csv}, out, out))
            state.SkipWithError("the summary was not written");
    }
}

void BM_SummaryPlayers(benchmark::State& state) { SummaryPlayers(state, false); }
void BM_SummaryCsvPlayers(benchmark::State& state) { SummaryPlayers(state, true); }
BENCHMARK(BM_SummaryPlayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryCsvPlayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
