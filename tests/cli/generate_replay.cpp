// Writes the generated test replay (tests/support/replay_generator.h) to standard output,
// for the command-line tests and for measuring the dump tool on the largest replay:
//   generate_replay [EVENTS [SEED]]      EVENTS defaults to 32767
#include "replay_generator.h"

// std
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const long events = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 32767;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    if (events < 0 || events > 32767) {
        std::cerr << "generate_replay: EVENTS must be 0..32767\n";
        return 2;
    }
    const std::string bytes = quillmoor::support::GenerateReplay(static_cast<int>(events), static_cast<uint32_t>(seed));
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}
