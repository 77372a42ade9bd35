// Bytes as a replay, summarized as quillmoor-dump --summary and --summary --csv write it:
// no crash, no hang, no undefined behaviour, and output that other programs can read
// whatever the names hold: the JSON one line per file, every CSV record one line with as
// many fields as the header (control characters never break a record).
// own
#include "dump/summary_output.h"

// std
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The fields of each CR LF record outside quotes; aborts on a bare CR or LF there.
std::vector<size_t> FieldCounts(std::string_view csv)
{
    std::vector<size_t> counts;
    size_t fields = 1;
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (quoted) {
            continue;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            counts.push_back(fields);
            fields = 1;
            ++i;
        } else if (c == '\r' || c == '\n') {
            std::abort();
        }
    }
    if (quoted)
        std::abort();
    return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The replay as a file in memory: the tool reads files by name, and nothing is left
    // behind on the disk.
    static const int fd = ::memfd_create("replay", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    for (const bool csv : {false, true}) {
        std::ostringstream out;
        std::ostringstream err;
        const bool written = quillmoor::dump::SummarizeReplays({path}, {std::nullopt, {}, csv, false}, out, err);
        const std::string text = out.str();
        if (!written) {
            if (!text.empty() && !csv)
                std::abort();  // a file not written leaves no JSON line
            continue;
        }
        if (!csv) {
            if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1)
                std::abort();
            continue;
        }
        const std::vector<size_t> counts = FieldCounts(text);
        if (counts.empty())
            std::abort();
        for (size_t n : counts)
            if (n != counts.front())
                std::abort();
    }
    return 0;
}
