// The sections of the report's page, each written whole to out: the result, the players'
// table, the charts, the map in the three view modes and the timeline; and the page's
// style sheet.
#pragma once

// own
#include "chart.h"
#include "model/world.h"
#include "report_pass.h"
#include "summary/game_summary.h"

// std
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::report {

extern const char* const kStyle;

// The line that opens the page: who won and how and when, or that the game did not end.
void WriteHeadline(std::ostream& out, const GameSummary& game);

// The result, every figure as the game's summary has it; path is the replay's name, and
// the world's name is the world's own (the report's summary holds no copy of it).
void WriteResult(std::ostream& out, const GameSummary& game, const std::string& path, std::string_view worldName);

// The players' table by team, every figure as the game's summary has it.
void WritePlayers(std::ostream& out, const GameSummary& game);

// The charts of the charted players' fields and nectar and of the teams' share; frame
// gives the time axis.
void WriteChartSection(std::ostream& out, const World& world, const Pass& pass, const Chart& frame);

// The map after event last in the three view modes (each mode redraws the world).
void WriteMapSection(std::ostream& out, World& world, int64_t last);

void WriteTimeline(std::ostream& out, const std::vector<KeyEvent>& events, const GameSummary& game, DateTime origin);

}  // namespace quillmoor::report
