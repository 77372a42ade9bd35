// Memory as the core spends it, counted in bytes: this executable replaces the global
// operator new with one that keeps the live and the peak number of bytes allocated, and
// can refuse any allocation past a budget, as a machine out of memory does. Its own
// executable, so that no other test runs on the counting allocator.
// own
#include "dump/dump.h"
#include "dump/summary_output.h"
#include "engine/engine.h"
#include "model/replay_loader.h"
#include "report/report.h"
#include "replay_generator.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <streambuf>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};
std::atomic<int64_t> g_budget{-1};  // the most bytes that may be live; -1 for no limit

// Every block carries its size in front, so that delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size)
{
    const int64_t budget = g_budget.load();
    if (budget >= 0 && g_live.load() + static_cast<int64_t>(size) > budget)
        throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    const int64_t live = g_live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void Free(void* p) noexcept
{
    if (p == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    g_live.fetch_sub(static_cast<int64_t>(*reinterpret_cast<size_t*>(block)));
    std::free(block);
}

}  // namespace

// Every form that hands out or takes back a plain block, the nothrow ones too: a library
// that asks for its buffer through the nothrow form (std::stable_sort's, in newer
// GoogleTest's sorting of the tests) gets it from here as well, and the plain delete that
// frees it must find the header this allocator put in front. Left to the default, the
// nothrow form comes from the C++ runtime or AddressSanitizer and the delete below frees
// a block it did not make.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace quillmoor {
namespace {

// A folder of its own under TMPDIR, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-memory-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes head, then makes the file `size` bytes long: the rest is a hole that reads as
    // zero bytes and takes no disk.
    std::string File(const std::string& name, const std::string& head, int64_t size = 0) const
    {
        const std::string path = (m_path / name).string();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << head;
        }
        if (size > static_cast<int64_t>(head.size()))
            std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
        return path;
    }

private:
    std::filesystem::path m_path;
};

// Sets a budget of `extra` bytes above what is live now, and lifts it again on every way out.
class Budget {
public:
    explicit Budget(int64_t extra) { g_budget = g_live.load() + extra; }
    ~Budget() { g_budget = -1; }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;
};

// Running out of memory is shown as the platform's text, in the loader's and the engine's
// box alike, and told apart from a problem of the replay. Each row refuses memory past a
// budget while the loader reads a line of 4 MB, or while an event describes a world whose
// name is 4 MB long.
TEST(OutOfMemory, ShownAsThePlatformsTextAndToldApart)
{
    TempFolder folder;
    const std::string name(4 << 20, 'n');
    const std::string longLine =
        folder.File("long-line.txt", ";W;1;1;1;1\r\n2003-1-1-9-0-0;create_world;" + name + "\r\n");
    const std::string longName =
        folder.File("long-name.txt", ";" + name + ";1;1;1;1\r\n2003-1-1-9-0-0;create_world;N\r\n");

    {
        World world;
        std::vector<std::string> texts;
        LoadOutcome outcome;
        {
            Budget budget(1 << 20);
            outcome = LoadReplay(world, longLine, [&](const std::string& t) { texts.push_back(t); });
        }
        EXPECT_EQ(texts, std::vector<std::string>{"Chyba pri nacitani replaye - Out of memory"});
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(outcome.outOfMemory);
        EXPECT_FALSE(outcome.unreadable);
    }
    {
        World world;
        std::vector<std::string> texts;
        const LoadOutcome outcome = LoadReplay(world, longName, [&](const std::string& t) { texts.push_back(t); });
        ASSERT_FALSE(outcome.failed);
        EXPECT_FALSE(outcome.outOfMemory);
        Applied applied = Applied::Done;
        {
            Budget budget(1 << 20);
            applied = ApplyEvent(world, 1, [&](const std::string& t) { texts.push_back(t); });
        }
        EXPECT_EQ(applied, Applied::OutOfMemory);
        EXPECT_EQ(texts, std::vector<std::string>{"Chyba pri provadeni tahu - Out of memory"});
        // With the memory back, the same event applies.
        texts.clear();
        EXPECT_EQ(ApplyEvent(world, 1, [&](const std::string& t) { texts.push_back(t); }), Applied::Done);
        EXPECT_TRUE(texts.empty());
    }
}

// Running out of memory ends a pass, with or without an observer: the event's box is
// shown once and the pass leaves with std::bad_alloc, where going on would show one box
// more for every event left (each of the three describes the 4 MB world name) and tell
// an observer of events that were never applied.
TEST(OutOfMemory, EndsThePassWithOrWithoutAnObserver)
{
    struct Seen final : EventObserver {
        void beforeEvent(const World&, int16_t index) override { before.push_back(index); }
        void afterEvent(const World&, int16_t index) override { after.push_back(index); }
        std::vector<int16_t> before;
        std::vector<int16_t> after;
    };
    TempFolder folder;
    const std::string event = "2003-1-1-9-0-0;create_world;N\r\n";
    const std::string path =
        folder.File("long-name.txt", ";" + std::string(4 << 20, 'n') + ";1;1;1;1\r\n" + event + event + event);
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "observer" : "no observer");
        World world;
        std::vector<std::string> texts;
        const MessageSink sink = [&](const std::string& t) { texts.push_back(t); };
        ASSERT_FALSE(LoadReplay(world, path, sink).failed);
        ASSERT_EQ(world.EventCount, 3);
        Seen seen;
        bool ended = false;
        try {
            Budget budget(1 << 20);
            if (watched)
                ApplyEvents(world, 1, world.EventCount, sink, seen);
            else
                ApplyEvents(world, 1, world.EventCount, sink);
        } catch (const std::bad_alloc&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(texts, std::vector<std::string>{"Chyba pri provadeni tahu - Out of memory"});
        if (watched) {
            EXPECT_EQ(seen.before, std::vector<int16_t>{1});
            EXPECT_TRUE(seen.after.empty());
        }
    }
}

// A long line costs its own length: a file of one line of 256 MB after the header, read
// by the loader, needs at most 1.3 times the file at its peak (the line once, the chunk
// the file is read in, the loader's own few records). A line grown by doubling, or by a
// reserve() that doubles past what is asked, needs twice the file or more.
// The same file as standard input (the dump tool's "-" with a file redirected to it) is
// bounded alike.
// The nothrow forms count through the same allocator: a block from them is counted live
// and freed by the plain delete (as std::stable_sort frees its buffer), and past the
// budget they answer null instead of throwing.
TEST(CountingAllocator, NothrowFormsCountAndRefuseAlike)
{
    const int64_t before = g_live.load();
    void* one = ::operator new(100, std::nothrow);
    void* many = ::operator new[](60, std::nothrow);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(g_live.load(), before + 160);
    ::operator delete(one);
    ::operator delete[](many);
    EXPECT_EQ(g_live.load(), before);
    {
        Budget budget(1000);
        EXPECT_EQ(::operator new(2000, std::nothrow), nullptr);
    }
    std::vector<int> values{5, 3, 9, 1, 7, 3};
    std::stable_sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 3, 3, 5, 7, 9}));
    EXPECT_EQ(g_live.load(), before + static_cast<int64_t>(values.capacity() * sizeof(int)));
}

TEST(LineMemory, ALongLineCostsItsOwnLength)
{
    TempFolder folder;
    constexpr int64_t kSize = int64_t{256} << 20;
    const std::string path = folder.File("one-line.txt", ";W;1;1;1;1\r\n", kSize);
    for (const bool standardInput : {false, true}) {
        SCOPED_TRACE(standardInput ? "standard input" : "file");
        World world;
        std::vector<std::string> texts;
        const MessageSink sink = [&](const std::string& t) { texts.push_back(t); };
        const int saved = ::dup(STDIN_FILENO);
        if (standardInput) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
            std::clearerr(stdin);
        }
        const int64_t before = g_live.load();
        g_peak = before;
        if (standardInput)
            LoadReplayFromStandardInput(world, sink);
        else
            LoadReplay(world, path, sink);
        const int64_t peak = g_peak.load() - before;
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        std::clearerr(stdin);
        // The line was read whole (it holds no time, so the load fails at it).
        EXPECT_EQ(texts, std::vector<std::string>{"Chyba pri nacitani replaye - Subscript out of range"});
        EXPECT_GE(peak, kSize - 64);
        EXPECT_LE(peak, kSize * 13 / 10) << "peak " << peak << " bytes for a file of " << kSize;
    }
}

// Counts what is written to it and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    int64_t bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
};

struct Cost {
    int64_t written = 0;
    int64_t peak = 0;  // bytes allocated at the peak, above what was live before
};

// --check, or --summary with or without --csv, or the report's page, on one file.
enum class Mode { Check, Summary, Csv, Report };
Cost RunTool(Mode mode, const std::string& path)
{
    CountingBuffer counted;
    std::ostream out(&counted);
    std::ostringstream err;
    const int64_t before = g_live.load();
    g_peak = before;
    if (mode == Mode::Check) {
        dump::CheckReplays({path}, out);
    } else if (mode == Mode::Report) {
        const report::ReportOutcome outcome = report::WriteReport(path, {}, out);
        EXPECT_EQ(outcome.status, report::ReportOutcome::Status::Written) << outcome.message;
    } else {
        dump::SummarizeReplays({path}, {std::nullopt, "", mode == Mode::Csv, false}, out, err);
    }
    out.flush();
    EXPECT_EQ(err.str(), "");
    return {counted.bytes, g_peak.load() - before};
}

const char* ModeName(Mode mode)
{
    switch (mode) {
    case Mode::Check: return "--check";
    case Mode::Summary: return "--summary";
    case Mode::Csv: return "--csv";
    case Mode::Report: return "the report";
    }
    return "";
}

// A name of 1 MB used many times over: an attacker taking the posts of 16,380 players, an
// owner of 254 fields, the world of 8,190 players' rows. Per use the summary once wrote the
// whole name again (16 GB for the attacker, 8 GB of CSV for the world). Now:
// - the long name costs --summary and --csv one whole copy more than a name of one letter
//   does, and at most 68 bytes ("'", 64 bytes, "…") per further use;
// - for a replay of S bytes they write at most 4 x S + 64 kB, and 512 bytes per player: the
//   record of a player (some 450 bytes of keys and figures in the JSON) comes from a
//   "create_hq" line of some 40 bytes, so a replay of nothing but players gives ten times
//   its size whatever its names are;
// - the report's page is at most 2 x S + 2 MB (the game's player, which the page carries,
//   is some 2 MB);
// - all three need at most 1.5 times the memory --check needs on the same file: the
//   report's pass, page and packed replay as well.
TEST(OutputBounds, ALongNameIsWrittenOnceAndHeldOnce)
{
    using support::LongName;
    constexpr size_t kLength = size_t{1} << 20;
    constexpr int64_t kSlack = 64 << 10;
    const struct {
        const char* name;
        LongName kind;
        int players;
    } rows[] = {{"attacker", LongName::Attacker, 16380}, {"owner", LongName::Owner, 0}, {"world", LongName::World, 8190}};
    for (const auto& row : rows) {
        const std::string bytes = support::GenerateLongNameReplay(row.kind, kLength, row.players);
        const support::GeneratedReplayFile file(std::string("long-") + row.name, bytes);
        const support::GeneratedReplayFile brief(std::string("short-") + row.name,
                                                 support::GenerateLongNameReplay(row.kind, 1, row.players));
        const auto size = static_cast<int64_t>(bytes.size());
        const Cost check = RunTool(Mode::Check, file.path());
        for (const Mode mode : {Mode::Summary, Mode::Csv, Mode::Report}) {
            SCOPED_TRACE(std::string(row.name) + " " + ModeName(mode));
            const Cost cost = RunTool(mode, file.path());
            std::printf("%s, %s: %lld bytes written, peak %lld bytes (%.2f x --check's)\n", row.name, ModeName(mode),
                        static_cast<long long>(cost.written), static_cast<long long>(cost.peak),
                        static_cast<double>(cost.peak) / static_cast<double>(check.peak));
            EXPECT_LE(cost.peak, check.peak * 3 / 2) << "--check needs " << check.peak;
            if (mode == Mode::Report) {
                EXPECT_LE(cost.written, 2 * size + (int64_t{2} << 20)) << "for a replay of " << size << " bytes";
                continue;
            }
            const Cost shortName = RunTool(mode, brief.path());
            const int64_t players = std::max(row.players, 1) + 2;
            EXPECT_LE(cost.written, 4 * size + kSlack + 512 * players) << "for a replay of " << size << " bytes";
            EXPECT_LE(cost.written - shortName.written, static_cast<int64_t>(kLength) + kSlack + 68 * players);
        }
    }
}

// Memory in proportion to the file, however its texts are used: a text the file holds once
// is stored once, whichever fields, players and events hold it afterwards. For each
// replay of S bytes, loading it and applying every event needs at most 3 x S + 16 MB at
// the peak. Each row is a file that, with a text copied per use, needs far more:
// - a name of 4 MB owning all 255 fields (a copy per field is 1 GB);
// - a fighter of a name of 1 MB whose attacks capture the 16,380 players founding their
//   command post on the field attacked;
// - a world name of 1 MB in a whole small game.
TEST(HostileReplays, TheCoreNeedsMemoryInProportionToTheFile)
{
    const std::string longWorld = [] {
        std::string game = support::GenerateSmallGame(1);
        const std::string header = ";Generovany svet;";
        return ";" + std::string(1 << 20, 'w') + ";" + game.substr(header.size());
    }();
    struct Row {
        const char* name;
        std::string bytes;
        int64_t events;
    };
    const Row rows[] = {
        {"long-owner", support::GenerateLongOwnerReplay(size_t{4} << 20), 258},
        {"long-fighter", support::GenerateCaptureReplay(16380, size_t{1} << 20), 2 * 16380 + 6},
        {"long-world", longWorld, -1},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.File(std::string(row.name) + ".txt", row.bytes);
        const auto size = static_cast<int64_t>(row.bytes.size());
        int64_t peak = 0;
        int64_t messages = 0;
        {
            const int64_t before = g_live.load();
            g_peak = before;
            World world;
            const MessageSink sink = [&](const std::string&) { ++messages; };
            const LoadOutcome outcome = LoadReplay(world, path, sink);
            ASSERT_FALSE(outcome.failed);
            if (row.events >= 0) {
                EXPECT_EQ(world.EventCount, row.events);
            }
            ApplyEvents(world, 1, world.EventCount, sink);
            peak = g_peak.load() - before;
            // The texts are the file's: the last field of the map holds the name of 4 MB,
            // the world its name of 1 MB.
            if (row.events == 258) {
                EXPECT_EQ(world.Cells[255].Owner.size(), (size_t{4} << 20) + 1);
            }
            if (row.events < 0) {
                EXPECT_EQ(world.WorldName.size(), size_t{1} << 20);
            }
        }
        EXPECT_LE(peak, 3 * size + (int64_t{16} << 20)) << "peak " << peak << " bytes for a file of " << size;
        std::printf("%s: %lld bytes, peak %lld bytes (%.2f x the file), %lld messages\n", row.name,
                    static_cast<long long>(size), static_cast<long long>(peak),
                    static_cast<double>(peak) / static_cast<double>(size), static_cast<long long>(messages));
    }
}

}  // namespace
}  // namespace quillmoor
