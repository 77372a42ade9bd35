#include "replay_generator.h"

// own
#include "cp1250_text.h"
#include "model/date_time.h"

// std
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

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

namespace {

// The large replay's mix. `speed` is the header's moves per hour; `setupMinute` is the minute
// of the set-up lines (the world, the command posts and "start"), each action following a
// minute after the one before.
std::string GenerateMix(int eventCount, uint32_t seed, int speed, int setupMinute)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    static constexpr std::array<const char*, 6> kArmies = {"Beruška", "Chrobák", "Vosička", "Komár", "Hovado", "Šváb"};
    static constexpr std::array<const char*, 4> kTerrains = {"N", "B", "S", "N"};
    static constexpr std::array<const char*, 8> kNames = {"Brouk", "Cvrček", "Mravenec", "Včela",
                                                          "Vosa",  "Čmelák", "Moucha",   "Pavouk"};
    constexpr int kFields = kCols * kRows;
    constexpr int kPlayers = static_cast<int>(kNames.size());

    std::string out = "generated;Velky svet;8;15;17;" + std::to_string(speed) + "\r\n";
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
    int minute = setupMinute;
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

}  // namespace

std::string GenerateReplay(int eventCount, uint32_t seed)
{
    // Speed 30 keeps the players' moves roughly level with what the actions spend, so some
    // attacks are forged.
    return GenerateMix(eventCount, seed, 30, 0);
}

std::string GenerateFairReplay(int eventCount)
{
    // Speed 50 gives every player more moves than its attacks cost, and less than 32767 even
    // if it never spent one; the set-up at minute 59 lets the first hourly grant come before
    // the first action.
    return GenerateMix(eventCount, 1, 50, 59);
}

std::string GenerateSmallGame(uint32_t seed)
{
    std::mt19937 rng(seed);
    const auto pick = [&](uint32_t n) { return rng() % n; };
    const std::vector<std::string> players = {"Brouk", "Cvrček", "Mravenec", "Šídlo"};
    const std::vector<std::string> types = {"Beruška", "Chrobák", "Vosička", "Komár", "Hovado", "Šváb", "Mrak"};
    const std::vector<std::string> terrains = {"N", "B", "S", "X"};
    const auto cell = [&] {
        if (pick(40) == 0)
            return std::string("A9");  // outside the map
        return std::string(1, static_cast<char>('A' + pick(6))) + std::to_string(pick(5));
    };
    const auto count = [&]() -> int {
        if (pick(15) == 0)
            return 30000 + static_cast<int>(pick(2767));
        return static_cast<int>(pick(12));
    };

    std::ostringstream out;
    out << ";Generovany svet;4;6;5;3\r\n";
    DateTime t = DateTime::FromCivil(2003, 3, 10, 9, 0, 0);
    const auto line = [&](const std::string& rest) {
        out << t.Year() << "-" << t.Day() << "-" << t.Month() << "-" << t.Hour() << "-" << t.Minute() << "-"
            << t.Second() << ";" << rest << "\r\n";
        t = t.AddSeconds(13 * 60);
    };
    std::string terrain;
    for (int k = 0; k < 30; ++k)
        terrain += terrains[pick(3)];
    line("create_world;" + terrain);
    line("create_hq;Brouk;les;B1");
    line("create_hq;Cvrček;louka;E3");
    line("create_hq;Mravenec;les;A4");
    line("create_hq;Šídlo;louka;E3");  // shares a command post
    for (int i = 0; i < 330; ++i) {
        if (i == 100) {
            // 60000 units do not fit a field: the second purchase fails after its payment.
            line("buy;C0;Komár;30000");
            line("buy;C0;Komár;30000");
        }
        const std::string from = cell();
        const std::string to = cell();
        switch (pick(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: {
            const int units = count();
            line("attack;" + from + ";" + to + ";" + std::to_string(units) + ";" + std::to_string(pick(2)) + ";" +
                 std::to_string(pick(static_cast<uint32_t>(units) + 1)));
            break;
        }
        case 6: case 7: case 8: case 9:
            line("move;" + from + ";" + to + ";" + std::to_string(count()));
            break;
        case 10: case 11: case 12:
            line("buy;" + from + ";" + types[pick(7)] + ";" + std::to_string(count()));
            break;
        case 13: case 14:
            line("retreat;" + from + ";" + std::to_string(count()));
            break;
        case 15:
            line("trade;" + players[pick(4)] + ";" + (pick(5) == 0 ? "Nikdo" : players[pick(4)]) + ";" +
                 std::to_string(count()));
            break;
        case 16: case 17:
            line("convert_gnd;" + from + ";" + terrains[pick(4)]);
            break;
        case 18:
            line(pick(2) ? "scout;" + from : "Attack;" + from + ";" + to + ";1;1;1");
            break;
        default:
            t = t.AddHours(static_cast<int64_t>(pick(5)));
            line("move;" + from + ";" + from + ";0");
            break;
        }
    }
    line("attack;B1;E3;5;1;4");
    return EncodeCp1250(out.str());
}

namespace {

// The capture storm: PLAYERS players found their command post on A0, and two fighters
// of louka take it from each other ATTACKS times; the first attack captures them all.
std::string CaptureReplay(int players, const std::string& attacker, int attacks)
{
    const std::string time = "2004-1-1-10-0-0;";
    std::string out = ";M;0;6;5;3\r\n";
    out += time + "create_world;S" + std::string(29, 'N') + "\r\n";
    for (int k = 1; k <= players; ++k)
        out += time + "create_hq;V" + std::to_string(k) + ";les;A0\r\n";
    // The two fighters take A0 from each other in turn, so neither's territory runs out.
    out += time + "create_hq;" + attacker + ";louka;B0\r\n";
    out += time + "create_hq;Bojovnik2;louka;C0\r\n";
    out += time + "start\r\n";
    for (int k = 0; k < attacks; ++k)
        out += time + (k % 2 == 0 ? "attack;B0;A0;0;1;0\r\n" : "attack;C0;A0;0;1;0\r\n");
    return out;
}

}  // namespace

std::string GenerateCaptureReplay(int players) { return GenerateCaptureReplay(players, 0); }

std::string GenerateCaptureReplay(int players, size_t fighterNameBytes)
{
    std::string fighter = "Bojovnik1";
    if (fighterNameBytes > fighter.size())
        fighter.append(fighterNameBytes - fighter.size(), 'x');
    return CaptureReplay(players, fighter, players);
}

std::string GenerateLongNameReplay(LongName which, size_t length, int players)
{
    const std::string name(length, 'n');
    const std::string time = "2004-1-1-10-0-0;";
    switch (which) {
    case LongName::Attacker: return CaptureReplay(players, name, 2);
    case LongName::Owner: {
        std::string out = ";M;0;15;17;3\r\n";
        out += time + "create_world;" + std::string(15 * 17, 'N') + "\r\n";
        out += time + "create_hq;" + name + ";les;A0\r\n";
        out += time + "start\r\n";
        for (int column = 0; column < 15; ++column)
            for (int row = 0; row < 17; ++row)
                if (column > 0 || row > 0)
                    out += time + "attack;A0;" + static_cast<char>('A' + column) + std::to_string(row) + ";0;1;0\r\n";
        return out;
    }
    case LongName::World: {
        std::string out = ";" + name + ";0;6;5;3\r\n";
        out += time + "create_world;" + std::string(30, 'N') + "\r\n";
        for (int k = 1; k <= players; ++k)
            out += time + "create_hq;P" + std::to_string(k) + ";les;A0\r\n";
        return out;
    }
    }
    return {};
}

std::string GenerateLongOwnerReplay(size_t nameBytes)
{
    const std::string time = "2004-1-1-10-0-0;";
    std::string name(nameBytes > 1 ? nameBytes - 1 : 0, 'n');
    name += "Ž";
    std::string out = ";M;1;" + std::to_string(kCols) + ";" + std::to_string(kRows) + ";3\r\n";
    out += time + "create_world;" + std::string(kCols * kRows, 'N') + "\r\n";
    out += time + "create_hq;" + name + ";les;A0\r\n";
    out += time + "start\r\n";
    for (int k = 1; k < kCols * kRows; ++k)
        out += time + "attack;A0;" + CellAt(k) + ";0;1;0\r\n";
    return EncodeCp1250(out);
}

namespace {

// A file of its own in the temporary folder: temp_directory_path() honours TMPDIR, and the
// process id and a counter keep parallel tests and several files apart.
std::string WriteTemporary(const std::string& name, const std::string& bytes)
{
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path()
        / ("quillmoor-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
}

}  // namespace

GeneratedReplayFile::GeneratedReplayFile(int eventCount, uint32_t seed)
    : m_path(WriteTemporary("generated-" + std::to_string(eventCount) + "-" + std::to_string(seed),
                            GenerateReplay(eventCount, seed)))
{
}

GeneratedReplayFile::GeneratedReplayFile(const std::string& name, const std::string& bytes)
    : m_path(WriteTemporary(name, bytes))
{
}

GeneratedReplayFile::~GeneratedReplayFile()
{
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

std::string GenerateTradeReplay(int players)
{
    const std::string time = "2004-1-1-10-0-0;";
    std::string out = ";M;2;6;5;3\r\n";
    out += time + "create_world;" + std::string(30, 'N') + "\r\n";
    for (int k = 1; k <= players; ++k)
        out += time + "create_hq;P" + std::to_string(k) + ";les;A0\r\n";
    out += time + "start\r\n";
    const std::string trade = time + "trade;P" + std::to_string(players - 1) + ";P" + std::to_string(players) + ";1\r\n";
    for (int k = 1; k <= players; ++k)
        out += trade;
    return out;
}

}  // namespace quillmoor::support
