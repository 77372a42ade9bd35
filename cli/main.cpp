// quillmoor-dump: the viewer's core run headless on replay files.
//
//   quillmoor-dump [--states] [--tiles] FILE    one JSON document on stdout, exit 0
//   quillmoor-dump --check FILE...              the problems of each file; exit 1 if any
//   quillmoor-dump --help                       usage; a wrong call exits 2
#include "dump.h"

// std
#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"Runs Quillmoor replays headless: prints a replay as JSON, or checks replays for problems."};
    app.name("quillmoor-dump");
    quillmoor::dump::Options options;
    bool check = false;
    std::vector<std::string> files;
    app.add_flag("--states", options.states, "Include the world after every event");
    app.add_flag("--tiles", options.tiles, "Include the tile pictures of the three view modes in every state");
    app.add_flag("--check", check, "Check the files: one line per problem and a summary per file");
    app.add_option("FILE", files, "Replay files (one without --check)")->required();

    try {
        app.parse(argc, argv);
        if (check && (options.states || options.tiles))
            throw CLI::ValidationError("--check", "takes no --states or --tiles");
        if (!check && files.size() != 1)
            throw CLI::ValidationError("FILE", "exactly one file without --check");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "quillmoor-dump: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    if (check)
        return quillmoor::dump::CheckReplays(files, std::cout) ? 0 : 1;
    const auto json = quillmoor::dump::DumpReplay(files.front(), options);
    std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}
