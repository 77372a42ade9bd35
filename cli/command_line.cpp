#include "cli/command_line.h"

// own
#include "cli/event_number.h"
#include "cli/terminal_text.h"

// std
#include <iostream>
#include <string_view>

namespace quillmoor::cli {

namespace {

// The arguments CLI11 did not take: options the tool does not have.
std::string UnknownOptions(const std::vector<std::string>& extras)
{
    std::string names;
    for (const std::string& e : extras)
        names += (names.empty() ? "" : ", ") + TerminalText(e);
    return (extras.size() == 1 ? "unknown option " : "unknown options ") + names;
}

}  // namespace

CommandLine::CommandLine(const std::string& tool, const std::string& description, const std::string& footer)
    : m_app(description), m_tool(tool)
{
    m_app.name(tool);
    m_app.footer(footer);
    // Unknown options are collected, to be named in the tool's own message.
    m_app.allow_extras();
}

CLI::Option* CommandLine::addValue(const std::string& names, std::string& value, const std::string& description,
                                   const std::string& typeName, const std::string& missing)
{
    // Taken as given however often, so that a repeated option is told in words of our own.
    CLI::Option* option = m_app.add_option(names, value, description)
                              ->type_name(typeName)
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    m_values.push_back({option, names.substr(0, names.find(',')), missing});
    return option;
}

void CommandLine::addAt(const std::string& description)
{
    m_atOption = addValue("--at", m_atText, description, "N", "--at needs the number of an event: --at N");
}

void CommandLine::addVersion() { m_app.add_flag("--version", m_version, "Print the version and exit"); }

void CommandLine::checkShared()
{
    if (!m_app.remaining().empty())
        throw WrongCall(UnknownOptions(m_app.remaining()));
    for (const ValueOption& v : m_values)
        if (v.option->count() > 1)
            throw WrongCall(v.shown + " is given more than once");
    if (m_atOption != nullptr && m_atOption->count() > 0) {
        if (const std::string problem = ParseEventNumber(m_atText, m_at); !problem.empty())
            throw WrongCall("--at " + problem);
    }
}

std::string CommandLine::read(int argc, char** argv, const std::function<void()>& decide)
{
    try {
        m_app.parse(argc, argv);
        if (m_version)
            return {};
        checkShared();
        decide();
    } catch (const CLI::CallForHelp&) {
        m_help = true;
    } catch (const CLI::ArgumentMismatch& e) {
        // An option that takes a value was given none: CLI11 names it first.
        for (const ValueOption& v : m_values)
            if (std::string_view(e.what()).starts_with(v.option->get_name() + ":"))
                return v.missing;
        return e.what();
    } catch (const CLI::ParseError& e) {
        return e.what();
    } catch (const WrongCall& e) {
        return e.what();
    }
    return {};
}

int CommandLine::wrong(const std::string& problem) const
{
    std::cerr << m_tool << ": " << problem << "\n\n" << m_app.help();
    return 2;
}

}  // namespace quillmoor::cli
