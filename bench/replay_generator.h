// A large, deterministic replay for benchmarks and tests: a 15 x 17 map (the largest),
// eight players in two teams, and a seeded mix of every command word, with lines one
// minute apart so that the loader inserts an "add_rounds" event every hour.
#pragma once

// std
#include <cstdint>
#include <string>

namespace quillmoor::bench {

// The replay as Windows-1250 bytes with CR LF line ends. The loader makes exactly
// eventCount events of it (eventCount at most 32767).
std::string GenerateReplay(int eventCount, uint32_t seed = 1);

// Writes GenerateReplay(eventCount) to a file in the temporary folder and returns its path.
std::string WriteGeneratedReplay(int eventCount, uint32_t seed = 1);

}  // namespace quillmoor::bench
