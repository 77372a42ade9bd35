// Shared helpers of the core tests: building worlds and replay files in memory.
#pragma once

// own
#include "model/failure.h"
#include "model/world.h"

// std
#include <string>
#include <vector>

namespace quillmoor::test {

// Collects the texts of message boxes instead of showing them.
struct Messages {
    std::vector<std::string> texts;
    MessageSink sink()
    {
        return [this](const std::string& t) { texts.push_back(t); };
    }
};

// Writes a replay file under the test's temporary folder (under TMPDIR, removed when the
// test ends). The content is UTF-8 here and
// is written in Windows-1250, lines ended by CR LF unless the text has its own ends.
std::string WriteReplay(const std::string& name, const std::string& utf8Content);
// Writes the bytes exactly as given.
std::string WriteBytes(const std::string& name, const std::string& bytes);
// The test's temporary folder itself, for files that are not written (a FIFO).
std::string TempFolder();

// A loaded world for a map of cols x rows, every field of terrain "N", no players but the
// placeholder, no events but the blank element 0.
World MakeWorld(int cols, int rows);

}  // namespace quillmoor::test
