// The command line of both tools: CLI11 declares the options and reads the arguments, and
// a wrong call is told in the tools' own words, the same in each. CLI11's texts name its
// internals ("--at: At Most 1 required but received 2", "--at: 1 required N missing"),
// so the rules every tool shares are checked here: an option that takes a value given
// none ("--at needs the number of an event: --at N") or twice ("--at is given more than
// once"), an --at that is no number, options the tool does not have.
#pragma once

// third party
#include <CLI/CLI.hpp>

// std
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmoor::cli {

// A wrong call, said in the tool's own words: raised by a tool's rules while read() runs.
class WrongCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    CommandLine(const std::string& tool, const std::string& description, const std::string& footer);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The options of the tool's own, declared in the order its help lists them.
    CLI::App& app() { return m_app; }

    // An option that takes a value, once: missing is the wrong call when it is given none.
    CLI::Option* addValue(const std::string& names, std::string& value, const std::string& description,
                          const std::string& typeName, const std::string& missing);
    // --at N: the number of an event, checked by read() (event_number.h).
    void addAt(const std::string& description);
    void addVersion();

    // Reads the arguments, then decide (the tool's own rules, which raise WrongCall) unless
    // the call asks for the help or the version: "" for a call to run, or else the wrong
    // call, for wrong().
    std::string read(int argc, char** argv, const std::function<void()>& decide);

    bool help() const { return m_help; }
    bool version() const { return m_version; }
    const std::optional<int64_t>& at() const { return m_at; }
    const std::string& atText() const { return m_atText; }
    std::string helpText() const { return m_app.help(); }

    // "TOOL: PROBLEM", a blank line and the help on standard error; the status of a wrong
    // call, 2.
    int wrong(const std::string& problem) const;

private:
    struct ValueOption {
        CLI::Option* option;
        std::string shown;    // the name a message gives it: the first of names
        std::string missing;
    };
    void checkShared();

    CLI::App m_app;
    std::string m_tool;
    std::vector<ValueOption> m_values;
    CLI::Option* m_atOption = nullptr;
    std::string m_atText;
    std::optional<int64_t> m_at;
    bool m_help = false;
    bool m_version = false;
};

}  // namespace quillmoor::cli
