// A large, deterministic replay for the tests and the benchmarks: a 15 x 17 map (the largest),
// eight players in two teams, and a seeded mix of every command word, with lines one
// minute apart so that the loader inserts an "add_rounds" event every hour.
#pragma once

// std
#include <cstdint>
#include <string>

namespace quillmoor::support {

// The replay as Windows-1250 bytes with CR LF line ends. The loader makes exactly
// eventCount events of it (eventCount at most 32767).
std::string GenerateReplay(int eventCount, uint32_t seed = 1);

// GenerateReplay(eventCount, seed) written to a file of its own in the temporary folder
// (TMPDIR), removed again when the object goes.
class GeneratedReplayFile {
public:
    explicit GeneratedReplayFile(int eventCount, uint32_t seed = 1);
    ~GeneratedReplayFile();
    GeneratedReplayFile(const GeneratedReplayFile&) = delete;
    GeneratedReplayFile& operator=(const GeneratedReplayFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace quillmoor::support
