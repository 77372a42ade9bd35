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
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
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

// A player as one object. The keys are made once, as for any shape, for the thousands of
// players of a game: a player who is not out is one shape; the one who is out has the place
// of his fall in between.
template <size_t... K>
void WritePlayer(JsonWriter& w, const GameSummary& game, const PlayerSummary& p, OutTimes& outTimes,
                 std::index_sequence<K...>)
{
    static const JsonShape kWhole{"index", "Name",   "Team",      "HQ", "playing", "out",
                                  "Moves", "Nectar", "Territory", kCounts[K].key...};
    static const JsonShape kHead{"index", "Name", "Team", "HQ", "playing"};
    static const JsonShape kOut{"index", "line", "time", "by", "by_index"};
    static const JsonShape kFigures{"Moves", "Nectar", "Territory", kCounts[K].key...};
    if (!p.out) {
        w.object(kWhole, p.index, p.Name, p.Team, p.HQ, p.playing, nullptr, p.Moves, p.Nectar, p.Territory,
                 kCounts[K].of(p)...);
        return;
    }
    const PlayerOut& o = *p.out;
    // The attacker's name again, unless it is long: then its Name in the players is the one
    // copy, found by by_index.
    const std::string& by = AttackerName(game, o);
    const auto shownBy = by.size() <= kRepeatedName ? std::optional<std::string_view>(by) : std::nullopt;
    w.beginObject();
    w.members(kHead, p.index, p.Name, p.Team, p.HQ, p.playing);
    w.key("out");
    w.object(kOut, o.event.index, o.event.line, outTimes.text(o.event.time), shownBy, o.byIndex);
    w.members(kFigures, p.Moves, p.Nectar, p.Territory, kCounts[K].of(p)...);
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
        WritePlayer(w, g, p, outTimes, std::make_index_sequence<std::size(kCounts)>());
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
// The records go to the stream through CsvOut, a buffer of 64 kB handed on whole: a table
// of thousands of rows is written neither cell by cell nor row by row.
class CsvOut {
public:
    static constexpr size_t kCapacity = 64 << 10;

    explicit CsvOut(std::ostream& out)
        : m_out(out), m_data(new char[kCapacity]), m_pos(m_data.get()), m_end(m_data.get() + kCapacity)
    {
    }
    ~CsvOut() { flush(); }
    CsvOut(const CsvOut&) = delete;
    CsvOut& operator=(const CsvOut&) = delete;

    // Room for n bytes at the write position, n at most kCapacity; wrote() tells where the
    // bytes written there end.
    char* room(size_t n)
    {
        if (static_cast<size_t>(m_end - m_pos) < n)
            flush();
        return m_pos;
    }
    void wrote(char* end) { m_pos = end; }

    // A text of any length: one longer than the buffer goes to the stream as it stands.
    void append(std::string_view text)
    {
        if (text.size() > kCapacity) {
            flush();
            m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
        if (text.empty())
            return;
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        m_pos = at + text.size();
    }

    void flush()
    {
        m_out.write(m_data.get(), m_pos - m_data.get());
        m_pos = m_data.get();
    }

private:
    std::ostream& m_out;
    std::unique_ptr<char[]> m_data;
    char* m_pos;
    char* m_end;
};

// The two ways of writing a record's cells into a CsvOut: straight into the room made for
// the whole record (the rows of a game, some hundred bytes each), or each piece making its
// own room (a record with a text longer than the buffer).
class RecordInRoom {
public:
    explicit RecordInRoom(char* at) : m_pos(at) {}
    [[gnu::always_inline]] void put(std::string_view text)
    {
        // An empty text may have no data at all, which memcpy must not be given.
        if (text.empty())
            return;
        std::memcpy(m_pos, text.data(), text.size());
        m_pos += text.size();
    }
    [[gnu::always_inline]] void number(int64_t value) { m_pos = DecimalDigits(m_pos, value); }
    char* end() const { return m_pos; }

private:
    char* m_pos;
};

class RecordInPieces {
public:
    explicit RecordInPieces(CsvOut& out) : m_out(out) {}
    void put(std::string_view text) { m_out.append(text); }
    void number(int64_t value) { m_out.wrote(DecimalDigits(m_out.room(kNumberRoom), value)); }

private:
    static constexpr size_t kNumberRoom = 20;
    CsvOut& m_out;
};

// A text that is its own cell: printable ASCII with nothing to quote, not read as a
// formula (the names and figures of most games). A long text is looked at eight bytes at
// a time, as one 64-bit word.
constexpr std::array<bool, 256> kPlainInCell = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7E; ++c)
        plain[static_cast<size_t>(c)] = c != ',' && c != '"';
    return plain;
}();

bool Plain(std::string_view value)
{
    if (!value.empty()) {
        switch (value.front()) {
        case '=':
        case '+':
        case '-':
        case '@': return false;
        default: break;
        }
    }
    size_t i = 0;
    for (uint64_t word; value.size() - i >= 8; i += 8) {
        std::memcpy(&word, value.data() + i, 8);
        if (!PlainWord(word, ',', '"', true))
            return false;
    }
    for (; i < value.size(); ++i) {
        if (!kPlainInCell[static_cast<unsigned char>(value[i])])
            return false;
    }
    return true;
}

// Valid UTF-8 made into what a cell may hold.
std::string CellText(std::string valid)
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

// The cell appended to to, quoted when it holds a comma or a quote.
void Quote(std::string& to, std::string_view cell)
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

// The cell of a text as a record holds it: the text itself when it is plain, otherwise
// made in made.
std::string_view TextCell(std::string_view value, std::string& made)
{
    if (Plain(value))
        return value;
    made.clear();
    Quote(made, CellText(ValidUtf8(value)));
    return made;
}

// A repeated text longer than kRepeatedName bytes: the bytes of its first kRepeatedName
// characters at most, cut where one begins, and "…".
std::string Cut(std::string_view value)
{
    std::string cut = CellText(ValidUtf8(value.substr(0, kRepeatedName + 3)));
    size_t end = std::min(cut.size(), kRepeatedName);
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
        --end;
    cut.resize(end);
    return cut + "\u2026";
}

// The cell of a text on a row that repeats it (a game's after its first row, an
// attacker's): cut when long (Cut).
std::string RepeatedCell(std::string_view value)
{
    std::string made;
    if (value.size() > kRepeatedName) {
        Quote(made, Cut(value));
        return made;
    }
    return std::string(TextCell(value, made));
}

void WriteCsvHeader(std::ostream& stream)
{
    CsvOut out(stream);
    bool first = true;
    const auto cell = [&](std::string_view key) {
        if (!first)
            out.append(",");
        out.append(key);
        first = false;
    };
    for (const char* key : {"file", "world", "winner", "events", "problems", "start", "end", "duration_s", "finished",
                            "end_inserted", "decided", "index", "Name", "Team", "HQ", "playing", "out_index",
                            "out_line", "out_time", "out_by", "out_by_index", "Moves", "Nectar", "Territory"})
        cell(key);
    for (const Count& c : kCounts)
        cell(c.key);
    out.append("\r\n");
}

std::string_view Flag(bool value)
{
    return value ? "true" : "false";
}

// The cells of a player's row that are texts, made ahead.
struct RowTexts {
    std::string_view game;  // the game's cells, from the file to decided
    std::string_view name;
    std::string_view team;
    std::string_view hq;
    std::string_view outTime;
    std::string_view by;
};

// The numbers a row may hold besides the texts, their commas and its end, with room to
// spare: the room made for a row is its texts and this.
constexpr size_t kRowNumbersRoom = 32 * 21 + 64;

// The cells after a record's first: each its comma, then the text or the number.
template <typename Record>
struct LaterCells {
    Record& r;
    [[gnu::always_inline]] void text(std::string_view cell)
    {
        r.put(",");
        r.put(cell);
    }
    [[gnu::always_inline]] void number(int64_t value)
    {
        r.put(",");
        r.number(value);
    }
};

template <typename Record>
void WriteRow(Record& r, const RowTexts& t, const PlayerSummary& p)
{
    LaterCells<Record> c{r};
    r.put(t.game);
    c.number(p.index);
    c.text(t.name);
    c.text(t.team);
    c.text(t.hq);
    c.text(Flag(p.playing));
    if (p.out) {
        c.number(p.out->event.index);
        c.number(p.out->event.line);
        c.text(t.outTime);
        c.text(t.by);
        c.number(p.out->byIndex);
    } else {
        r.put(",,,,,");
    }
    c.number(p.Moves);
    c.number(p.Nectar);
    c.number(p.Territory);
    for (const Count& count : kCounts)
        c.number(count.of(p));
    r.put("\r\n");
}

void WriteCsv(std::ostream& stream, const std::string& path, const GameSummary& g)
{
    static_assert(std::size(kCounts) + 8 <= 32, "kRowNumbersRoom has room for every number of a row");
    CsvOut out(stream);
    const auto time = [](const std::optional<DateTime>& t) { return t ? t->ToIsoText() : std::string(); };
    // The game's cells after its texts, the same on every row.
    std::string gameCells;
    {
        std::array<char, 20> digits{};
        const auto number = [&](int64_t value) {
            gameCells += ',';
            gameCells.append(digits.data(), DecimalDigits(digits.data(), value));
        };
        number(g.events);
        number(g.problems);
        gameCells += ',' + RepeatedCell(time(g.start)) + ',' + RepeatedCell(time(g.end));
        if (g.durationSeconds)
            number(*g.durationSeconds);
        else
            gameCells += ',';
        for (const bool flag : {g.finished, g.endInserted, g.decided}) {
            gameCells += ',';
            gameCells += Flag(flag);
        }
    }
    // The game's cells, on each of its rows so that a table filters by them; a long text
    // whole on the first row only, and made once for the others.
    const std::string winner(g.winner.value_or(""));
    std::string made;
    std::string firstGame(TextCell(path, made));
    firstGame += ',';
    firstGame += TextCell(g.WorldName, made);
    firstGame += ',';
    firstGame += TextCell(winner, made);
    firstGame += gameCells;
    const std::string otherGame = RepeatedCell(path) + ',' + RepeatedCell(g.WorldName) + ',' + RepeatedCell(winner)
        + gameCells;
    // The attacker of the last row whose player is out, and his cell: one attacker may
    // have taken the posts of thousands; a capture puts them out at one time.
    int64_t byIndex = -1;
    std::string byCell;
    OutTimes outTimes;
    std::string outTimeCell;
    std::string nameCell;
    std::string teamCell;
    std::string hqCell;
    RowTexts t{firstGame, {}, {}, {}, {}, {}};
    for (const PlayerSummary& p : g.players) {
        t.name = TextCell(p.Name, nameCell);
        t.team = TextCell(p.Team, teamCell);
        t.hq = TextCell(p.HQ, hqCell);
        if (p.out) {
            if (p.out->byIndex != byIndex) {
                byIndex = p.out->byIndex;
                byCell = RepeatedCell(AttackerName(g, *p.out));
            }
            t.outTime = TextCell(outTimes.text(p.out->event.time), outTimeCell);
            t.by = byCell;
        }
        const size_t room = t.game.size() + t.name.size() + t.team.size() + t.hq.size() + t.outTime.size()
            + t.by.size() + kRowNumbersRoom;
        if (room <= CsvOut::kCapacity) {
            RecordInRoom r(out.room(room));
            WriteRow(r, t, p);
            out.wrote(r.end());
        } else {
            RecordInPieces r(out);
            WriteRow(r, t, p);
        }
        t.game = otherGame;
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
