// Benchmarks of the core on the generated 32767-event replay:
// - LoadReplay against a bare pass that only reads the same file's lines and splits them
//   at ";" (goal: load / bare pass <= 2.0, printed at the end), each iteration in fresh
//   memory: the allocator hands every freed page back, so the pages a load writes are
//   faulted in again as they are for a replay opened once;
// - applying every event once against that replay's LoadReplay (goal: apply-all / load <= 1.0);
// - applying every event of the capture storm (P players on one command post, captured by
//   each of P attacks) beside the apply-all of the generated replay;
// - quillmoor-dump --check on the generated replay, and on N players followed by N trades
//   between the last two (goal at N = 16000: at most 3 x the generated replay's);
// - quillmoor-dump --check over a hundred example-size files (goal: well under a second).
// own
#include "dump/dump.h"
#include "ui/ratio_reporter.h"
#include "replay_generator.h"
#include "engine/engine.h"
#include "model/line_reader.h"
#include "model/replay_loader.h"

// third party
#include <benchmark/benchmark.h>

// std
#include <filesystem>
#include <malloc.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& ReplayPath()
{
    static const quillmoor::support::GeneratedReplayFile file(32767);
    return file.path();
}

// While it lives, every block of 64 KiB and more is mapped for itself and unmapped when
// freed (glibc would otherwise raise the limit after the first free and keep the pages),
// and the heap is handed back after each iteration: each iteration's pages are fresh.
// Afterwards blocks up to 32 MiB come from the heap again, as they do in a process that
// has freed a few large blocks, so the later benchmarks run as they always did.
class FreshMemory {
public:
    FreshMemory()
    {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        malloc_trim(0);
    }
    ~FreshMemory() { mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); }
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
};

void BM_LoadReplay(benchmark::State& state)
{
    const FreshMemory fresh;
    for (auto _ : state) {
        {
            quillmoor::World world;
            quillmoor::LoadReplay(world, ReplayPath(), [](const std::string&) {});
            if (world.EventCount != 32767)
                state.SkipWithError("the generated replay does not load to 32767 events");
            benchmark::DoNotOptimize(world.Events.Last());
        }
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadReplay)->Unit(benchmark::kMillisecond);

void BM_BareLinePass(benchmark::State& state)
{
    const FreshMemory fresh;
    for (auto _ : state) {
        {
            quillmoor::LineReader reader(ReplayPath());
            std::string_view line;
            std::vector<std::string_view> fields;
            size_t count = 0;
            while (reader.ReadLine(line)) {
                quillmoor::SplitFields(line, ';', fields);
                count += fields.size();
            }
            benchmark::DoNotOptimize(count);
        }
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareLinePass)->Unit(benchmark::kMillisecond);

void BM_ApplyAllEvents(benchmark::State& state)
{
    quillmoor::World world;
    quillmoor::LoadReplay(world, ReplayPath(), [](const std::string&) {});
    size_t messages = 0;
    for (auto _ : state) {
        // Event 1 is "create_world", so every pass starts from the same fresh map.
        quillmoor::ApplyEvents(world, 1, world.EventCount, [&](const std::string&) { ++messages; });
        benchmark::DoNotOptimize(world.ActionText.data());
    }
    state.counters["messages_per_pass"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ApplyAllEvents)->Unit(benchmark::kMillisecond);

// P = 16000 gives 32006 events, about as many as the generated replay.
void BM_ApplyAllCaptureEvents(benchmark::State& state)
{
    quillmoor::World world;
    quillmoor::LoadReplayFromBytes(world, quillmoor::support::GenerateCaptureReplay(static_cast<int>(state.range(0))),
                                   [](const std::string&) {});
    for (auto _ : state) {
        quillmoor::ApplyEvents(world, 1, world.EventCount, [](const std::string&) {});
        benchmark::DoNotOptimize(world.ActionText.data());
    }
    state.counters["events"] = world.EventCount;
}
BENCHMARK(BM_ApplyAllCaptureEvents)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

void CheckOne(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(quillmoor::dump::CheckReplays({path}, out));
    }
}

void BM_CheckGeneratedReplay(benchmark::State& state)
{
    CheckOne(state, ReplayPath());
}
BENCHMARK(BM_CheckGeneratedReplay)->Unit(benchmark::kMillisecond);

// N = 16000 gives 32003 events.
void BM_CheckTradeReplay(benchmark::State& state)
{
    const int players = static_cast<int>(state.range(0));
    const quillmoor::support::GeneratedReplayFile file("trades-" + std::to_string(players),
                                                       quillmoor::support::GenerateTradeReplay(players));
    CheckOne(state, file.path());
}
BENCHMARK(BM_CheckTradeReplay)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A hundred files of the size of the examples: the four examples, twenty-five times over,
// in a folder of this run under TMPDIR that the benchmark removes again.
std::vector<std::string> HundredFiles(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    std::vector<std::string> files;
    const char* names[] = {"complete-game.txt", "rules-tour.txt", "typical-problems.txt", "broken-halfway.txt"};
    for (int copy = 0; copy < 25; ++copy) {
        for (const char* name : names) {
            const fs::path target = dir / (std::to_string(copy) + "-" + name);
            fs::copy_file(fs::path(QM_SOURCE_DIR) / "examples" / name, target, fs::copy_options::overwrite_existing);
            files.push_back(target.string());
        }
    }
    return files;
}

void BM_CheckHundredFiles(benchmark::State& state)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillmoor-check-bench-" + std::to_string(::getpid()));
    const std::vector<std::string> files = HundredFiles(dir);
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(quillmoor::dump::CheckReplays(files, out));
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_CheckHundredFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quillmoor::bench::RatioReporter reporter("BM_LoadReplay", "BM_BareLinePass", "load / bare line pass");
    reporter.AddRatio("BM_ApplyAllEvents", "BM_LoadReplay", "apply all / load");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
