// Bytes as a replay, and the report's page of it: load them, write the page of every
// event, and check that the page is sound (support/page_check.h: well-formed UTF-8 with
// no control characters, character references, every element closed in order). Any
// input must give such a page, or run out of memory cleanly.
#include "page_check.h"
#include "report/report.h"

// own
#include "model/replay_loader.h"
#include "model/world.h"

// std
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quillmoor;
    World world;
    std::vector<std::string> messages;
    const LoadOutcome loaded = LoadReplayFromBytes(world, std::string(reinterpret_cast<const char*>(data), size),
                                                   [&](const std::string& text) { messages.push_back(text); });
    // The input's first bytes also name the file, as a stranger's file name may be anything.
    const std::string name(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    std::ostringstream out;
    try {
        report::WritePage(world, {name, messages, loaded.line, world.EventCount, loaded.utf8Suspected}, out);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (const std::string problem = support::PageProblem(out.str()); !problem.empty()) {
        std::fprintf(stderr, "unsound page: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
