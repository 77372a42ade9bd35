// The one failure type of the core. Every routine that cannot go on raises a Failure
// carrying the description text that the message boxes show after their prefix
// ("Chyba pri nacitani replaye - ", "Chyba pri provadeni tahu - ").
#pragma once

// std
#include <functional>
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
inline constexpr const char* kFileReadError = "File could not be read";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kInvalidArgument = "Invalid procedure call or argument";
}  // namespace desc

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
};

[[noreturn]] void Raise(const char* description);

// How the loader and the engine show a message box: the window shows it modally,
// the dump tool collects the text. Returns once the box is closed.
using MessageSink = std::function<void(const std::string& text)>;

}  // namespace quillmoor
