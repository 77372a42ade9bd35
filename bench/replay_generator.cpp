/*
 * Builds the text of a replay from a seeded random engine and, on request, stores it in the
 * temporary folder. GenerateReplay writes a header and a fixed opening, then one random command
 * per minute, and counts the events the loader will insert along with its own lines to reach the
 * requested total. CellAt and TimeField turn plain integers into the field names and time stamps
 * of those lines.
 */
#include "replay_generator.h"

// own
#include "model/code_page.h"

// std
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace quillmoor::bench {

namespace {

constexpr int kCols = 15;
constexpr int kRows = 17;

std::string CellAt(int index)
{
    // Index 34 gives column 34 % 15 = 4 and row 34 / 15 = 2, so E2.
    return std::string(1, static_cast<char>('A' + index % kCols)) + std::to_string(index / kCols);
}

// day 1 = 1 January 2004, hours and minutes counted from 00:00 of that day.
std::string TimeField(int minutes)
{
    // 1501 minutes are day 2, 01:01, printed as 2004-2-1-1-1-30.
    const int day = 1 + minutes / (24 * 60);
    const int hour = minutes / 60 % 24;
    const int minute = minutes % 60;
    char buf[48];
    // year-day-month: January has 31 days, then February.
    const int month = day <= 31 ? 1 : 2;
    const int dayOfMonth = day <= 31 ? day : day - 31;
    std::snprintf(buf, sizeof buf, "2004-%d-%d-%d-%d-30", dayOfMonth, month, hour, minute);
    return buf;
}

}  // namespace

std::string GenerateReplay(int eventCount, uint32_t seed)
{
    std::mt19937 rng(seed);
    // A plain remainder depends only on the engine's sequence, which the standard fixes; its
    // distributions may differ between libraries.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    static constexpr std::array<const char*, 6> kArmies = {"Beruška", "Chrobák", "Vosička", "Komár", "Hovado", "Šváb"};
    static constexpr std::array<const char*, 4> kTerrains = {"N", "B", "S", "N"};

    std::string out = "generated;Velky svet;8;15;17;3\r\n";
    std::string terrain;
    for (int k = 0; k < kCols * kRows; ++k)
        terrain += (k % 23 == 7) ? 'X' : kTerrains[static_cast<size_t>(pick(4))][0];

    int events = 0;
    int minute = 0;
    auto line = [&](const std::string& rest) {
        out += TimeField(minute) + ";" + rest + "\r\n";
        ++events;
    };
    line("create_world;" + terrain);
    static constexpr std::array<const char*, 8> kNames = {"Brouk", "Cvrček", "Mravenec", "Včela", "Vosa", "Čmelák", "Moucha", "Pavouk"};
    // Indices 3, 34, 65 up to 220 are eight different fields, none with k % 23 == 7, so no post
    // lands on an X.
    for (int p = 0; p < 8; ++p)
        line(std::string("create_hq;") + kNames[static_cast<size_t>(p)] + ";" + (p % 2 ? "louka" : "les") + ";" + CellAt(p * 31 + 3));
    line("start");  // the start rule finds a "start" line and inserts nothing

    // From here each line is a minute later; the first line of every new hour brings an
    // "add_rounds" event, and one "end_hld_fire" follows a day after the start.
    const int startMinute = minute;
    bool holdFireInserted = false;
    // The opening already counts 10 events, so eventCount must be at least 10 for the total to
    // match.
    while (events < eventCount) {
        const int nextMinute = minute + 1;
        int inserted = (nextMinute / 60 != minute / 60) ? 1 : 0;
        if (!holdFireInserted && nextMinute > startMinute + 24 * 60)
            ++inserted;
        // With eventCount 70, minute 59 ends at 69 events; minute 60 would need an hour event and
        // a line, 71 in all, so one filler line at minute 59 completes the 70.
        if (events + inserted + 1 > eventCount)
            break;
        if (!holdFireInserted && nextMinute > startMinute + 24 * 60)
            holdFireInserted = true;
        minute = nextMinute;
        events += inserted;
        const int from = pick(kCols * kRows);
        // The target lies one field on plus 0 to 2 rows, so it is never the start itself; 254 + 1
        // wraps to 0.
        const int to = (from + 1 + pick(3) * kCols) % (kCols * kRows);
        switch (pick(7)) {
        case 0:
        case 1:
            line("buy;" + CellAt(from) + ";" + kArmies[static_cast<size_t>(pick(6))] + ";" + std::to_string(1 + pick(9)));
            break;
        case 2:
            line("move;" + CellAt(from) + ";" + CellAt(to) + ";" + std::to_string(pick(4)));
            break;
        case 3:
        case 4:
            line("attack;" + CellAt(from) + ";" + CellAt(to) + ";" + std::to_string(1 + pick(5)) + ";" + std::to_string(pick(2))
                 + ";" + std::to_string(pick(4)));
            break;
        case 5:
            line("trade;" + std::string(kNames[static_cast<size_t>(pick(8))]) + ";" + kNames[static_cast<size_t>(pick(8))] + ";"
                 + std::to_string(pick(50)));
            break;
        default:
            if (pick(2))
                line("retreat;" + CellAt(from) + ";" + std::to_string(pick(3)));
            else
                line("convert_gnd;" + CellAt(from) + ";" + kTerrains[static_cast<size_t>(pick(4))]);
            break;
        }
    }
    // Any shortfall (an hour event that would not fit) is made up by lines in the same minute.
    while (events < eventCount)
        line("buy;A0;Komár;1");
    return EncodeCp1250(out);
}

std::string WriteGeneratedReplay(int eventCount, uint32_t seed)
{
    const auto path = std::filesystem::temp_directory_path()
        / ("quillmoor-generated-" + std::to_string(eventCount) + "-" + std::to_string(seed) + "-"
           + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // its path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << GenerateReplay(eventCount, seed);
    return path.string();
}

}  // namespace quillmoor::bench
