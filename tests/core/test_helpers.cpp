#include "test_helpers.h"

// own
#include "cp1250_text.h"

// third party
#include <gtest/gtest.h>

// std
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace quillmoor::test {

namespace {

// One folder per test under TMPDIR, made at the first file a test writes and removed when
// that test ends, pass or fail (gtest_discover_tests runs each test in a process of its
// own, and a listener covers a run of several tests in one process too).
std::filesystem::path& FolderSlot()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path TempDir()
{
    std::filesystem::path& folder = FolderSlot();
    if (folder.empty()) {
        const std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-tests-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder = name.data();
    }
    return folder;
}

class RemoveFolderAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::filesystem::path& folder = FolderSlot();
        if (folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
};

// Registered before main runs the tests; the listener list owns the listener.
[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveFolderAtTestEnd);
    return true;
}();

}  // namespace

std::string TempFolder()
{
    return TempDir().string();
}

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    const auto path = TempDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path.string();
}

std::string WriteReplay(const std::string& name, const std::string& utf8Content)
{
    std::string withEnds;
    for (char ch : utf8Content) {
        if (ch == '\n')
            withEnds += "\r\n";
        else
            withEnds.push_back(ch);
    }
    return WriteBytes(name, support::EncodeCp1250(withEnds));
}

World MakeWorld(int cols, int rows)
{
    World w;
    w.MapCols = static_cast<uint8_t>(cols);
    w.MapRows = static_cast<uint8_t>(rows);
    w.Events.ResetBlank(0);
    w.Players.ResetBlank(0);
    w.Cells.ResetBlank(cols * rows);
    for (int64_t k = 1; k <= w.Cells.Last(); ++k)
        w.Cells[k].Terrain = "N";
    w.Loaded = true;
    return w;
}

}  // namespace quillmoor::test
