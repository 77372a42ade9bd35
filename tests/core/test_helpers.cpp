#include "test_helpers.h"

// own
#include "model/code_page.h"

// std
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quillmoor::test {

namespace {

std::filesystem::path TempDir()
{
    auto dir = std::filesystem::temp_directory_path() / ("quillmoor-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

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
    return WriteBytes(name, EncodeCp1250(withEnds));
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
