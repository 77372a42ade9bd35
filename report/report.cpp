#include "report.h"

// own
#include "chart.h"
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "cli/tool_input.h"
#include "digest.h"
#include "engine/engine.h"
#include "model/version.h"
#include "page_sections.h"
#include "page_text.h"
#include "pictures.h"
#include "report_pass.h"
#include "summary/game_summary.h"

// std
#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

namespace quillmoor::report {

ReportOutcome WriteReport(const std::string& path, const Options& options, std::ostream& out)
{
    World world;
    std::vector<std::string> loadMessages;
    const LoadOutcome loaded = cli::LoadForTool(world, path, loadMessages);  // out of memory ends the run
    const int64_t count = world.EventCount;
    if (const std::string why = cli::NotShown(loaded, loadMessages, count, options.at, options.atText); !why.empty()) {
        return {loaded.unreadable ? ReportOutcome::Status::Unreadable : ReportOutcome::Status::AtOutsideEvents,
                "quillmoor-report: " + cli::TerminalText(path) + ": " + why};
    }
    return WritePage(world, {path, loadMessages, loaded.line, options.at.value_or(count)}, out);
}

ReportOutcome WritePage(World& world, const PageInput& input, std::ostream& out)
{
    const int64_t last = std::clamp<int64_t>(input.last, 0, world.EventCount);
    const std::string& path = input.name;
    // The time axis spans the events shown.
    int64_t firstTime = 0;
    int64_t lastTime = 0;
    for (int64_t k = 1; k <= last; ++k) {
        const int64_t t = world.Events[k].Time.SecondsSinceZero();
        firstTime = k == 1 ? t : std::min(firstTime, t);
        lastTime = k == 1 ? t : std::max(lastTime, t);
    }

    GameSummaryRecorder recorder(world);
    Pass pass(recorder, firstTime, lastTime);
    pass.loadMessages(input.loadMessages, input.loadLine);
    ApplyEvents(world, 1, last, pass.sink(), pass);
    const GameSummary summary = recorder.finish(world);
    // Game time 0 is the start of the game; without one, the first event.
    const DateTime origin = summary.start.value_or(last >= 1 ? world.Events[1].Time : DateTime());

    // The policy lets the page use its own style sheet, named by its hash, and its data:
    // pictures, and nothing else: no script, no other style, no fetch, no frame, whatever a
    // replay's texts might smuggle in.
    const std::array<uint8_t, 32> styleHash = Sha256(kStyle);
    out << "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'sha256-"
        << Base64(styleHash.data(), styleHash.size())
        << "'; img-src data:; base-uri 'none'; form-action 'none'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"quillmoor-report "
        << kVersion << "\">\n<title>" << Escape(ShortText(world.WorldName.empty() ? std::string("Hra") : world.WorldName))
        << " - prubeh hry</title>\n<link rel=\"icon\" href=\"" << PngDataUri(kPictures[kIconPicture]) << "\">\n<style>"
        << kStyle << "</style>\n</head>\n<body>\n<header>\n<h1>"
        << Escape(ShortText(world.WorldName.empty() ? std::string("Svet bez jmena") : world.WorldName))
        << "</h1>\n<p class=\"sub\">Prehled hry</p>\n";
    Chart frame;
    frame.firstTime = firstTime;
    frame.lastTime = lastTime;
    frame.originTime = origin.SecondsSinceZero();
    WriteHeadline(out, summary);
    out << "</header>\n<main>\n";
    WriteResult(out, summary, path);
    WritePlayers(out, summary);
    WriteChartSection(out, world, pass, frame);
    WriteMapSection(out, world, last);
    WriteTimeline(out, pass.keyEvents(), summary, origin);
    out << "</main>\n<footer><p class=\"note\">Vytvoril quillmoor-report " << kVersion << ".</p></footer>\n</body>\n</html>\n";

    out.flush();
    if (!out)
        return {ReportOutcome::Status::WriteFailed, cli::WriteFailure("quillmoor-report", errno)};
    return {};
}

}  // namespace quillmoor::report
