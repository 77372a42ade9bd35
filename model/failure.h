// The one failure type of the core. Every routine that cannot go on raises a Failure
// carrying the description text that the message boxes show after their prefix
// ("Chyba pri nacitani replaye - ", "Chyba pri provadeni tahu - ").
#pragma once

// std
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace quillmoor {

// The descriptions, one per cause. Use these constants, never a literal elsewhere.
namespace desc {
inline constexpr const char* kSubscriptOutOfRange = "Subscript out of range";
inline constexpr const char* kTypeMismatch = "Type mismatch";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEndOfFile = "Input past end of file";
inline constexpr const char* kFileAccessError = "File could not be opened for reading";
inline constexpr const char* kPathIsDirectory = "Path is a folder, not a file";
inline constexpr const char* kNotRegularFile = "Path is not a regular file";
inline constexpr const char* kFileReadError = "File could not be read";
inline constexpr const char* kFileTooLarge = "File is larger than 1 GiB";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kInvalidArgument = "Invalid procedure call or argument";
inline constexpr const char* kOutOfMemory = "Out of memory";
}  // namespace desc

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
};

// A replay file that cannot be opened or read at all, told apart from a broken replay.
class FileFailure : public Failure {
public:
    using Failure::Failure;
};

[[noreturn]] void Raise(const char* description);
[[noreturn]] void RaiseFileFailure(const char* description);

// What CatchFailure caught: the description a box shows after its prefix, and whether it
// was the machine that ran out of memory rather than anything in the replay (a tool then
// reports its own failure instead of a problem of the file).
struct CaughtFailure {
    std::string description;
    bool outOfMemory = false;
};

// Runs body and catches what it raises: the description of a Failure; "Out of memory" for
// an allocation that failed or a size no string or list can reach, never the library's
// own text; the text of any other standard exception. Empty when body finished. The
// callers show the box outside the catch, so a box that throws cannot mask the failure.
template <typename Body>
std::optional<CaughtFailure> CatchFailure(Body&& body)
{
    try {
        body();
        return std::nullopt;
    } catch (const Failure& f) {
        return CaughtFailure{f.description()};
    } catch (const std::bad_alloc&) {
        return CaughtFailure{desc::kOutOfMemory, true};
    } catch (const std::length_error&) {
        return CaughtFailure{desc::kOutOfMemory, true};
    } catch (const std::exception& e) {
        return CaughtFailure{e.what()};
    }
}

// Runs one step and passes over its failure, for the few rules that say so (the sale of
// units, the move-cost distance): the next step runs with the values as they were.
template <typename Step>
void PassingOverFailure(Step step)
{
    try {
        step();
    } catch (const Failure&) {
    }
}

// How the loader and the engine show a message box: the window shows it modally,
// the dump tool collects the text. Returns once the box is closed.
using MessageSink = std::function<void(const std::string& text)>;

}  // namespace quillmoor
