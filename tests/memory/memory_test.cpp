// Memory as the core spends it, counted in bytes: this executable replaces the global
// operator new with one that keeps the live and the peak number of bytes allocated, and
// can refuse any allocation past a budget, as a machine out of memory does. Its own
// executable, so that no other test runs on the counting allocator.
// own
#include "replay_generator.h"
#include "engine/engine.h"
#include "model/replay_loader.h"

// third party
#include <gtest/gtest.h>

// std
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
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

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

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

// A long line costs its own length: a file of one line of 256 MB after the header, read
// by the loader, needs at most 1.3 times the file at its peak (the line once, the chunk
// the file is read in, the loader's own few records). A line grown by doubling, or by a
// reserve() that doubles past what is asked, needs twice the file or more.
// The same file as standard input (the dump tool's "-" with a file redirected to it) is
// bounded alike.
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
