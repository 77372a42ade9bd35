#include "replay_generator.h"

// own
#include "model/code_page.h"

// std
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace quillmoor::support {

namespace {

constexpr int kCols = 15;
constexpr int kRows = 17;

std::string CellAt(int index)
{
    return std::string(1, static_cast<char>('A' + index % kCols)) + std::to_string(index / kCols);
}

// day 1 = 1 January 2004, hours and minutes counted from 00:00 of that day.
std::string TimeField(int minutes)
{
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
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    static constexpr std::array<const char*, 6> kArmies = {"Beruška", "Chrobák", "Vosička", "Komár", "Hovado", "Šváb"};
    static constexpr std::array<const char*, 4> kTerrains = {"N", "B", "S", "N"};
    static constexpr std::array<const char*, 8> kNames = {"Brouk", "Cvrček", "Mravenec", "Včela",
                                                          "Vosa",  "Čmelák", "Moucha",   "Pavouk"};
    constexpr int kFields = kCols * kRows;
    constexpr int kPlayers = static_cast<int>(kNames.size());

    // Speed 30 keeps the players' moves roughly level with what the actions below spend.
    std::string out = "generated;Velky svet;8;15;17;30\r\n";
    std::string terrain;
    for (int k = 0; k < kFields; ++k)
        terrain += (k % 23 == 7) ? 'X' : kTerrains[static_cast<size_t>(pick(4))][0];

    // A rough picture of who holds what, so that actions start from the actor's own fields
    // and attacks go to a neighbour, as in a real game. Command posts are never attacked.
    std::array<int, kFields> owner;
    owner.fill(-1);
    std::array<int, kPlayers> hq{};
    for (int p = 0; p < kPlayers; ++p) {
        hq[static_cast<size_t>(p)] = p * 31 + 3;
        owner[static_cast<size_t>(p * 31 + 3)] = p;
        terrain[static_cast<size_t>(p * 31 + 3)] = 'N';
    }
    auto ownedField = [&] {
        for (;;) {
            const int k = pick(kFields);
            if (owner[static_cast<size_t>(k)] >= 0)
                return k;
        }
    };
    auto neighbour = [&](int k) {
        for (;;) {
            const int c = k % kCols + pick(3) - 1;
            const int r = k / kCols + pick(3) - 1;
            const int n = c + r * kCols;
            if (c >= 0 && c < kCols && r >= 0 && r < kRows && n != k && terrain[static_cast<size_t>(n)] != 'X')
                return n;
        }
    };
    auto isHq = [&](int k) { return std::find(hq.begin(), hq.end(), k) != hq.end(); };

    int events = 0;
    int minute = 0;
    auto line = [&](const std::string& rest) {
        out += TimeField(minute) + ";" + rest + "\r\n";
        ++events;
    };
    line("create_world;" + terrain);
    for (int p = 0; p < kPlayers; ++p)
        line(std::string("create_hq;") + kNames[static_cast<size_t>(p)] + ";" + (p % 2 ? "louka" : "les") + ";"
             + CellAt(hq[static_cast<size_t>(p)]));
    line("start");  // the start rule finds a "start" line and inserts nothing

    // From here each line is a minute later; the first line of every new hour brings an
    // "add_rounds" event, and one "end_hld_fire" follows a day after the start.
    const int startMinute = minute;
    bool holdFireInserted = false;
    while (events < eventCount) {
        const int nextMinute = minute + 1;
        int inserted = (nextMinute / 60 != minute / 60) ? 1 : 0;
        if (!holdFireInserted && nextMinute > startMinute + 24 * 60)
            ++inserted;
        if (events + inserted + 1 > eventCount)
            break;
        if (!holdFireInserted && nextMinute > startMinute + 24 * 60)
            holdFireInserted = true;
        minute = nextMinute;
        events += inserted;
        const int from = ownedField();
        const int to = neighbour(from);
        switch (pick(8)) {
        case 0:
        case 1:
            line("buy;" + CellAt(from) + ";" + kArmies[static_cast<size_t>(pick(6))] + ";" + std::to_string(1 + pick(9)));
            break;
        case 2:
            line("move;" + CellAt(from) + ";" + CellAt(to) + ";" + std::to_string(pick(4)));
            break;
        case 3:
        case 4:
        case 5: {
            if (isHq(to)) {
                line("buy;" + CellAt(from) + ";Komár;1");
                break;
            }
            const bool won = pick(2) != 0;
            // Only a field that is free or another player's changes hands.
            if (won && owner[static_cast<size_t>(to)] != owner[static_cast<size_t>(from)])
                owner[static_cast<size_t>(to)] = owner[static_cast<size_t>(from)];
            line("attack;" + CellAt(from) + ";" + CellAt(to) + ";" + std::to_string(1 + pick(5)) + ";" + (won ? "1" : "0")
                 + ";" + std::to_string(pick(4)));
            break;
        }
        case 6:
            line("trade;" + std::string(kNames[static_cast<size_t>(pick(kPlayers))]) + ";"
                 + kNames[static_cast<size_t>(pick(kPlayers))] + ";" + std::to_string(pick(50)));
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
        line("buy;" + CellAt(hq[0]) + ";Komár;1");
    return EncodeCp1250(out);
}

GeneratedReplayFile::GeneratedReplayFile(int eventCount, uint32_t seed)
{
    // temp_directory_path() honours TMPDIR; the process id keeps parallel tests apart.
    const auto path = std::filesystem::temp_directory_path()
        / ("quillmoor-generated-" + std::to_string(eventCount) + "-" + std::to_string(seed) + "-"
           + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << GenerateReplay(eventCount, seed);
    m_path = path.string();
}

GeneratedReplayFile::~GeneratedReplayFile()
{
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

}  // namespace quillmoor::support
