// Writes the generated test replay (tests/support/replay_generator.h) to standard output,
// for the command-line tests and for measuring the dump tool on the largest replay:
//   generate_replay [EVENTS [SEED]]      EVENTS defaults to 32767
//   generate_replay --capture PLAYERS    the capture storm
//   generate_replay --trade PLAYERS      PLAYERS players, then as many trades
//   generate_replay --long attacker|owner|world BYTES   a name of BYTES used many times
#include "replay_generator.h"

// std
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    namespace support = quillmoor::support;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--capture" || mode == "--trade" || mode == "--long") {
        const long count = argc > 2 ? std::strtol(argv[argc - 1], nullptr, 10) : 0;
        const std::string kind = argc > 3 ? argv[2] : "";
        std::string bytes;
        if (mode == "--capture" && count > 0 && count <= 16380)
            bytes = support::GenerateCaptureReplay(static_cast<int>(count));
        else if (mode == "--trade" && count > 0 && count <= 16382)
            bytes = support::GenerateTradeReplay(static_cast<int>(count));
        else if (mode == "--long" && count > 0 && (kind == "attacker" || kind == "owner" || kind == "world"))
            bytes = support::GenerateLongNameReplay(kind == "attacker" ? support::LongName::Attacker
                                                    : kind == "owner"  ? support::LongName::Owner
                                                                       : support::LongName::World,
                                                    static_cast<size_t>(count));
        if (bytes.empty()) {
            std::cerr << "generate_replay: see the usage at the top of generate_replay.cpp\n";
            return 2;
        }
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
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
