// What the command-line benchmarks share: the generated 32767-event replay as a file of
// their own, made once per run, and an output that only counts the bytes written to it.
#pragma once

// own
#include "replay_generator.h"

// std
#include <cstdint>
#include <streambuf>
#include <string>

namespace quillmoor::bench {

constexpr int kEvents = 32767;

inline const std::string& ReplayPath()
{
    static const support::GeneratedReplayFile file(kEvents);
    return file.path();
}

// Swallows the output, counting it.
class CountingBuffer : public std::streambuf {
public:
    int64_t bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
};

}  // namespace quillmoor::bench
