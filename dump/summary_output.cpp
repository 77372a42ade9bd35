#include "dump/summary_output.h"

// own
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "cli/tool_input.h"
#include "dump/dump.h"
#include "dump/json_writer.h"
#include "summary/game_summary.h"

// std
#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quillmoor::dump {

namespace {

// A name written again where it repeats, in the JSON's out.by and in the CSV's repeated
// cells, is written whole up to this many bytes; a longer one is found whole once (the
// players' Name, the game's first row), so that a long name used thousands of times does
// not multiply the output.
constexpr size_t kRepeatedName = 64;

// The player's counts after Moves, Nectar and Territory, in the order of the format: the
// JSON keys and the CSV columns both come from this one list. A count is kept in 32 or in
// 64 bits (PlayerSummary); both are written alike.
struct Count {
    const char* key;
    int32_t PlayerSummary::*narrow = nullptr;
    int64_t PlayerSummary::*wide = nullptr;
    int64_t of(const PlayerSummary& p) const { return narrow != nullptr ? p.*narrow : p.*wide; }
};
constexpr Count Narrow(const char* key, int32_t PlayerSummary::*member) { return {key, member, nullptr}; }
constexpr Count Wide(const char* key, int64_t PlayerSummary::*member) { return {key, nullptr, member}; }
constexpr Count kCounts[] = {
    Narrow("fields", &PlayerSummary::fields),
    Narrow("units", &PlayerSummary::units),
    Narrow("attacks", &PlayerSummary::attacks),
    Narrow("attacks_won", &PlayerSummary::attacksWon),
    Narrow("attacks_lost", &PlayerSummary::attacksLost),
    Narrow("fields_taken", &PlayerSummary::fieldsTaken),
    Narrow("fields_lost", &PlayerSummary::fieldsLost),
    Wide("units_bought", &PlayerSummary::unitsBought),
    Wide("nectar_bought", &PlayerSummary::nectarBought),
    Wide("units_sold", &PlayerSummary::unitsSold),
    Wide("nectar_sold", &PlayerSummary::nectarSold),
    Wide("nectar_sent", &PlayerSummary::nectarSent),
    Wide("nectar_received", &PlayerSummary::nectarReceived),
    Narrow("conversions", &PlayerSummary::conversions),
    Wide("moves_spent", &PlayerSummary::movesSpent),
    Wide("nectar_converted", &PlayerSummary::nectarConverted),
};

// The ISO text of the times players were put out at: the players a capture put out share
// its time, thousands of them, so the text of the last time is kept.
class OutTimes {
public:
    const std::string& text(DateTime time)
    {
        if (!m_time || *m_time != time) {
            m_time = time;
            m_text = time.ToIsoText();
        }
        return m_text;
    }

private:
    std::optional<DateTime> m_time;
    std::string m_text;
};

// The value, or null when there is none.
template <typename T, typename Write>
void Optional(JsonWriter& w, const std::optional<T>& value, Write write)
{
    if (value)
        write(*value);
    else
        w.null();
}

void WriteTime(JsonWriter& w, const std::optional<DateTime>& time)
{
    Optional(w, time, [&](const DateTime& t) { w.string(t.ToIsoText()); });
}

// The counts of kCounts as members of the object open now: their keys made once, as for
// any shape, for the thousands of players of a game.
template <size_t... K>
void WriteCounts(JsonWriter& w, const PlayerSummary& p, std::index_sequence<K...>)
{
    static const JsonShape kShape{kCounts[K].key...};
    w.members(kShape, kCounts[K].of(p)...);
}

void WritePlayer(JsonWriter& w, const GameSummary& game, const PlayerSummary& p, OutTimes& outTimes)
{
    static const JsonShape kHead{"index", "Name", "Team", "HQ", "playing"};
    static const JsonShape kOutPlace{"index", "line", "time"};
    static const JsonShape kValues{"Moves", "Nectar", "Territory"};
    w.beginObject();
    w.members(kHead, p.index, p.Name, p.Team, p.HQ, p.playing);
    w.key("out");
    Optional(w, p.out, [&](const PlayerOut& o) {
        w.beginObject();
        w.members(kOutPlace, o.event.index, o.event.line, outTimes.text(o.event.time));
        // The attacker's name again, unless it is long: then its Name in the players is
        // the one copy, found by by_index.
        w.key("by");
        if (const std::string& by = AttackerName(game, o); by.size() <= kRepeatedName)
            w.string(by);
        else
            w.null();
        w.key("by_index");
        w.integer(o.byIndex);
        w.endObject();
    });
    w.members(kValues, p.Moves, p.Nectar, p.Territory);
    WriteCounts(w, p, std::make_index_sequence<std::size(kCounts)>());
    w.endObject();
}

void WriteJson(JsonWriter& w, const std::string& path, const GameSummary& g, bool utf8Suspected)
{
    static const JsonShape kHead{"file", "WorldName", "MapCols", "MapRows", "events", "problems"};
    static const JsonShape kEndEvent{"index", "line"};
    static const JsonShape kTeam{"Team", "players", "playing", "fields", "Nectar"};
    static const JsonShape kProblem{"index", "line", "text"};
    w.beginObject();
    w.members(kHead, path, g.WorldName, g.MapCols, g.MapRows, g.events, g.problems);
    w.key("start");
    WriteTime(w, g.start);
    w.key("end");
    WriteTime(w, g.end);
    w.key("duration_s");
    Optional(w, g.durationSeconds, [&](int64_t s) { w.integer(s); });
    w.key("finished");
    w.boolean(g.finished);
    w.key("winner");
    Optional(w, g.winner, [&](const std::string& team) { w.string(team); });
    w.key("end_event");
    Optional(w, g.endEvent, [&](const EventPlace& e) { w.object(kEndEvent, e.index, e.line); });
    w.key("end_inserted");
    w.boolean(g.endInserted);
    w.key("decided");
    w.boolean(g.decided);
    w.key("players");
    w.beginArray();
    OutTimes outTimes;
    for (const PlayerSummary& p : g.players)
        WritePlayer(w, g, p, outTimes);
    w.endArray();
    w.key("teams");
    w.beginArray();
    for (const TeamSummary& t : g.teams)
        w.object(kTeam, t.Team, t.players, t.playing, t.fields, t.Nectar);
    w.endArray();
    w.key("EventCount");
    w.integer(g.EventCount);
    w.key("first_problem");
    Optional(w, g.firstProblem, [&](const SummaryProblem& p) { w.object(kProblem, p.index, p.line, p.text); });
    // The file reads as UTF-8 (LoadOutcome::utf8Suspected): its names match nothing.
    w.key("utf8_suspected");
    w.boolean(utf8Suspected);
    w.endObject();
    w.endLine();
}

// One CSV record (RFC 4180): a field holding a comma or a quote is quoted, its quotes
// doubled; records end with CR LF. Texts are written as valid UTF-8, for a spreadsheet:
// - control characters (C0, DEL, C1) are no text a cell can show: TAB, LF and CR become a
//   space, so that every record is one line, and the others U+FFFD;
// - a text starting with "=", "+", "-" or "@" would be read as a formula, so it gets a
//   leading "'" (numbers are written as numbers and never get one);
// - a repeated text longer than kRepeatedName bytes is cut there, at a character, and
//   ends in "…".
//
// The records go to the stream through CsvOut, whole records at a time, some 64 kB at once:
// a table of thousands of rows is written neither cell by cell nor row by row.
class CsvOut {
public:
    explicit CsvOut(std::ostream& out) : m_out(out) {}
    ~CsvOut() { flush(); }
    CsvOut(const CsvOut&) = delete;
    CsvOut& operator=(const CsvOut&) = delete;
    std::string& records() { return m_records; }
    // A record has ended: the records so far go out once they fill a piece.
    void ended()
    {
        if (m_records.size() >= kPiece)
            flush();
    }
    void flush()
    {
        m_out.write(m_records.data(), static_cast<std::streamsize>(m_records.size()));
        m_records.clear();
    }

private:
    static constexpr size_t kPiece = 64 << 10;
    std::ostream& m_out;
    std::string m_records;
};

class CsvRow {
public:
    explicit CsvRow(CsvOut& out) : m_out(out), m_row(out.records()) {}
    ~CsvRow()
    {
        m_row += "\r\n";
        m_out.ended();
    }
    CsvRow(const CsvRow&) = delete;
    CsvRow& operator=(const CsvRow&) = delete;

    CsvRow& text(std::string_view value)
    {
        if (Plain(value)) {
            separate();
            m_row += value;
            return *this;
        }
        return write(CellText(ValidUtf8(value)));
    }
    // A cell made ahead by RepeatedCell, for a text that every row of a game repeats.
    CsvRow& cell(std::string_view made)
    {
        separate();
        m_row += made;
        return *this;
    }
    // The cell of a text on a row that repeats it (a game's after its first row, an
    // attacker's), as the record holds it: cut when long (Cut).
    static std::string RepeatedCell(std::string_view value)
    {
        std::string made;
        if (value.size() > kRepeatedName)
            Quote(made, Cut(value));
        else if (Plain(value))
            made = value;
        else
            Quote(made, CellText(ValidUtf8(value)));
        return made;
    }
    CsvRow& number(int64_t value)
    {
        separate();
        std::array<char, 24> digits{};
        const auto [end, failed] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        m_row.append(digits.data(), static_cast<size_t>(end - digits.data()));
        return *this;
    }
    template <typename T>
    CsvRow& optionalNumber(const std::optional<T>& value)
    {
        return value ? number(*value) : empty();
    }
    CsvRow& flag(bool value) { return cell(value ? "true" : "false"); }
    CsvRow& empty() { return cell({}); }
    // Where the record stands, and the cells written since a place, their separators
    // included: cells that every row of a game repeats are made once and written again
    // with again(), after a cell of the same row.
    size_t length() const { return m_row.size(); }
    std::string since(size_t from) const { return m_row.substr(from); }
    CsvRow& again(std::string_view cells)
    {
        m_row += cells;
        return *this;
    }

private:
    // A text that is its own cell: printable ASCII with nothing to quote, not read as a
    // formula (the names and figures of most games).
    static bool Plain(std::string_view value)
    {
        if (!value.empty() && std::string_view("=+-@").find(value.front()) != std::string_view::npos)
            return false;
        for (const char c : value) {
            if (c < 0x20 || c > 0x7E || c == ',' || c == '"')
                return false;
        }
        return true;
    }
    // Valid UTF-8 made into what a cell may hold.
    static std::string CellText(std::string valid)
    {
        std::string cell;
        cell.reserve(valid.size() + 1);
        if (!valid.empty() && std::string_view("=+-@\t\r").find(valid.front()) != std::string_view::npos)
            cell += '\'';
        for (size_t i = 0; i < valid.size(); ++i) {
            const auto c = static_cast<unsigned char>(valid[i]);
            if (c == '\t' || c == '\n' || c == '\r')
                cell += ' ';
            else if (c < 0x20 || c == 0x7F)
                cell += "\uFFFD";
            else if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
                cell += "\uFFFD";  // U+0080..U+009F, the C1 controls
                ++i;
            } else
                cell += valid[i];
        }
        return cell;
    }
    CsvRow& write(std::string_view cell)
    {
        separate();
        Quote(m_row, cell);
        return *this;
    }
    // The cell appended to to, quoted when it holds a comma or a quote.
    static void Quote(std::string& to, std::string_view cell)
    {
        if (cell.find_first_of(",\"") == std::string_view::npos) {
            to += cell;
            return;
        }
        to += '"';
        for (char c : cell) {
            if (c == '"')
                to += '"';
            to += c;
        }
        to += '"';
    }
    // A repeated text longer than kRepeatedName bytes: the bytes of its first
    // kRepeatedName characters at most, cut where one begins, and "…".
    static std::string Cut(std::string_view value)
    {
        std::string cut = CellText(ValidUtf8(value.substr(0, kRepeatedName + 3)));
        size_t end = std::min(cut.size(), kRepeatedName);
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        cut.resize(end);
        return cut + "\u2026";
    }
    void separate()
    {
        if (!m_first)
            m_row += ',';
        m_first = false;
    }
    CsvOut& m_out;
    std::string& m_row;  // the records of m_out, this one at their end
    bool m_first = true;
};

void WriteCsvHeader(std::ostream& stream)
{
    CsvOut out(stream);
    CsvRow row(out);
    for (const char* key : {"file", "world", "winner", "events", "problems", "start", "end", "duration_s", "finished",
                            "end_inserted", "decided", "index", "Name", "Team", "HQ", "playing", "out_index",
                            "out_line", "out_time", "out_by", "out_by_index", "Moves", "Nectar", "Territory"})
        row.text(key);
    for (const Count& c : kCounts)
        row.text(c.key);
}

void WriteCsv(std::ostream& stream, const std::string& path, const GameSummary& g)
{
    CsvOut out(stream);
    const auto time = [](const std::optional<DateTime>& t) { return t ? t->ToIsoText() : std::string(); };
    const std::string start = CsvRow::RepeatedCell(time(g.start));
    const std::string end = CsvRow::RepeatedCell(time(g.end));
    // The game's cells, on each of its rows so that a table filters by them; a long text
    // whole on the first row only, and made once for the others.
    const std::string winner(g.winner.value_or(""));
    const std::string pathCell = CsvRow::RepeatedCell(path);
    const std::string worldCell = CsvRow::RepeatedCell(g.WorldName);
    const std::string winnerCell = CsvRow::RepeatedCell(winner);
    // The attacker of the last row whose player is out, and his cell: one attacker may
    // have taken the posts of thousands.
    int64_t byIndex = -1;
    std::string byCell;
    OutTimes outTimes;
    // The game's cells after its texts are the same on every row: made on the first.
    std::string gameCells;
    bool first = true;
    for (const PlayerSummary& p : g.players) {
        CsvRow row(out);
        if (first) {
            row.text(path).text(g.WorldName).text(winner);
            const size_t from = row.length();
            row.number(g.events).number(g.problems).cell(start).cell(end).optionalNumber(g.durationSeconds);
            row.flag(g.finished).flag(g.endInserted).flag(g.decided);
            gameCells = row.since(from);
        } else {
            row.cell(pathCell).cell(worldCell).cell(winnerCell).again(gameCells);
        }
        row.number(p.index).text(p.Name).text(p.Team).text(p.HQ).flag(p.playing);
        if (p.out) {
            if (p.out->byIndex != byIndex) {
                byIndex = p.out->byIndex;
                byCell = CsvRow::RepeatedCell(AttackerName(g, *p.out));
            }
            row.number(p.out->event.index).number(p.out->event.line).text(outTimes.text(p.out->event.time))
                .cell(byCell).number(p.out->byIndex);
        }
        else
            row.empty().empty().empty().empty().empty();
        row.number(p.Moves).number(p.Nectar).number(p.Territory);
        for (const Count& c : kCounts)
            row.number(c.of(p));
        first = false;
    }
}

}  // namespace

bool SummarizeReplays(const std::vector<std::string>& paths, const SummaryOptions& options, std::ostream& out,
                      std::ostream& err)
{
    bool written = true;
    JsonWriter json(out, false);
    // The CSV goes to out itself: the reason of its failed write is errno's at the time,
    // kept before the JSON writer's flush below starts afresh with errno 0.
    int csvError = 0;
    if (options.csv) {
        // The mark that tells a spreadsheet's default import the text is UTF-8.
        if (options.csvBom)
            out << "\xEF\xBB\xBF";
        WriteCsvHeader(out);
    }
    for (const std::string& path : paths) {
        const std::string shown = cli::TerminalText(path);
        std::optional<GameSummary> summary;
        bool utf8Suspected = false;
        try {
            World world;
            std::vector<std::string> loadTexts;
            const LoadOutcome loaded = cli::LoadForTool(world, path, loadTexts);
            utf8Suspected = loaded.utf8Suspected;
            const int64_t count = world.EventCount;
            if (const std::string why = cli::NotShown(loaded, loadTexts, count, options.at, options.atText); !why.empty()) {
                err << "quillmoor-dump: " << shown << ": " << why << '\n';
                written = false;
                continue;
            }
            summary = SummarizeGame(world, loadTexts, loaded.line, options.at.value_or(count));
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        if (!summary) {
            // The machine's failure, never the replay's: the tool stops here.
            err << cli::OutOfMemoryText("quillmoor-dump", shown) << '\n';
            return false;
        }
        if (options.csv) {
            errno = 0;
            WriteCsv(out, path, *summary);
            out.flush();
            if (!out)
                csvError = errno;
        } else {
            WriteJson(json, path, *summary, utf8Suspected);
            json.flush();
        }
        if (json.failed() || !out)
            break;
    }
    if (json.failed() || !json.flush() || !out) {
        const int error = json.error() != 0 ? json.error() : csvError;
        err << cli::WriteFailure("quillmoor-dump", error) << '\n';
        return false;
    }
    return written;
}

}  // namespace quillmoor::dump
