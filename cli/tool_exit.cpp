/*
 * Turns the end of a run into a line on standard error and an exit status; the text builders add
 * no newline, the functions that print do.
 */
#include "cli/tool_exit.h"

// std
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

namespace quillmoor::cli {

std::string WriteFailure(std::string_view tool, int error)
{
    return std::string(tool) + ": cannot write the output: " + std::strerror(error != 0 ? error : EIO);
}

int FinishOutput(std::string_view tool, int status)
{
    // Cleared so that a failure without a system call's reason reaches WriteFailure as 0, told
    // there as EIO, not as a stale errno.
    errno = 0;
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << WriteFailure(tool, errno) << '\n';
    return 1;
}

std::string OutOfMemoryText(std::string_view tool)
{
    return std::string(tool).append(": out of memory");
}

std::string OutOfMemoryText(std::string_view tool, std::string_view shownFile)
{
    return std::string(tool).append(": ").append(shownFile).append(": out of memory");
}

int RunTool(std::string_view tool, int (*run)(int, char**), int argc, char** argv)
{
    try {
        // bad_alloc needs the first handler: it is a std::exception too.
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << OutOfMemoryText(tool) << '\n';
    } catch (const std::exception& e) {
        std::cerr << tool << ": " << e.what() << '\n';
    }
    return 1;
}

}  // namespace quillmoor::cli
