// Writes the long fair replay of the tests (no forged attack, no failing event: opening and
// rebuilding it shows no message box) to a file, for the end-to-end test, which drives the
// real window from a shell: write_generated_replay PATH [EVENTS] (32767 events unless
// given). The caller owns and removes the file.

// own
#include "replay_generator.h"

// std
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: write_generated_replay PATH [EVENTS]\n";
        return 2;
    }
    const int events = argc == 3 ? std::atoi(argv[2]) : 32767;
    if (events < 1 || events > 32767) {
        std::cerr << "write_generated_replay: EVENTS must be 1..32767\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << quillmoor::support::GenerateFairReplay(events);
    out.close();
    if (!out) {
        std::cerr << "write_generated_replay: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
