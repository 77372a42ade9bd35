#include "page_sections.h"

// own
#include "chart.h"
#include "model/cell_address.h"
#include "model/field_info.h"
#include "model/map_tiles.h"
#include "page_text.h"
#include "pictures.h"
#include "player_colour.h"

// std
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <new>
#include <vector>

namespace quillmoor::report {

namespace {

using namespace std::string_view_literals;

// A chart holds at most this many markers in all; when its series hold more, each is
// reduced to its share (step_series.h), so a series of more than this is always reduced.
// With a <title> on every marker, it keeps the page of the longest game under 1 MB.
constexpr size_t kChartPoints = 1500;

// The map's tiles and labels, in pixels: the tiles at their own size.
constexpr int kTile = 20;
constexpr int kRowLabels = 28;
constexpr int kColumnLabels = 18;

// A description as the page shows it: the viewer's descriptions break lines with "\r\n",
// one <br> each; the pass kept each line cut as names are (ShortText) and none past the
// first kDescriptionLines, which are counted.
std::string Lines(const KeyEvent& e)
{
    const std::string_view text = e.text;
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t at = text.find("\r\n", from);
        out += Escape(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        out += "<br>";
        from = at + 2;
    }
    if (e.moreLines > 0)
        out += "<br>\u2026 a dalsich " + CzechNumber(e.moreLines) + " radku";
    return out;
}

// The players a timeline row names as out of the game at its event.
constexpr size_t kListedOut = 24;

// The attacker in the row of every player his attack put out: a capture of thousands of
// posts repeats it per row, and his own row names him whole, so only its start.
constexpr size_t kAttackerInTable = 24;

// A name outside the players' table.
std::string Name(std::string_view name)
{
    return Escape(ShortText(name));
}

// The file's own name, without the folders it lies in.
std::string_view FileName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

std::string PlaceText(const EventPlace& place)
{
    return "udalost " + std::to_string(place.index) + ", radek " + std::to_string(place.line) + ", " +
           CzechDateTime(place.time);
}

}  // namespace

const char* const kStyle = R"(
body{font-family:"DejaVu Sans",sans-serif;color:#222;background:#f7f7f4;margin:0 auto;padding:0 16px 32px;max-width:1440px}
h1{font-size:1.6em;margin:18px 0 4px;overflow-wrap:anywhere}
h2{font-size:1.2em;margin:28px 0 8px;border-bottom:2px solid #1479b8;padding-bottom:2px}
.sub{color:#555;margin:0}
.headline{font-size:1.15em;font-weight:bold;margin:10px 0 0;overflow-wrap:anywhere}
dl.result{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:3px 16px;margin:0}
dl.result dt{color:#555}
dl.result dd{margin:0;font-weight:bold;overflow-wrap:anywhere}
table{border-collapse:collapse;background:#fff}
th,td{padding:3px 7px;border-bottom:1px solid #e2e2e2;text-align:right;vertical-align:top}
th{background:#eeeeea;font-weight:normal;color:#444}
td.name,th.name,td.text{text-align:left}
tbody th.team{text-align:left;font-weight:bold;color:#222}
tr.les th.team{background:#d9f1fa}
tr.louka th.team{background:#fcf3b8}
tr.out td{color:#595959}
table.players{font-size:.9em}
table.players td{white-space:nowrap}
table.players td:nth-child(-n+3){text-align:left}
table.players th{max-width:7em}
.scroll{max-width:100%;overflow-x:auto}
.charts,.maps{display:flex;flex-wrap:wrap;gap:20px;align-items:flex-start}
figure{margin:0;background:#fff;padding:6px;border:1px solid #ddd;max-width:100%;box-sizing:border-box}
figcaption{font-weight:bold;margin:0 0 4px}
svg.chart,svg.map{display:block;max-width:100%;height:auto}
svg.map image{image-rendering:pixelated}
details{margin:4px 0 0;font-size:.9em}
table.values td:first-child{text-align:left}
ul.legend{list-style:none;margin:0;padding:0;columns:16em}
ul.legend li{display:flex;align-items:center;gap:6px;margin:0 0 3px}
table.timeline td:nth-child(n+3),table.timeline th:nth-child(n+3){text-align:left}
table.timeline td:nth-child(-n+5){white-space:nowrap}
tr.problem td:nth-child(5){color:#b00020}
table.timeline td:last-child{min-width:16em}
.note{color:#555;font-size:.9em}
@page{size:A4;margin:12mm}
@media print{
body{background:#fff;max-width:none;padding:0;font-size:10pt}
h2{break-after:avoid}
figure,.headline,tr{break-inside:avoid}
.scroll{overflow:visible}
table.players{font-size:6pt}
table.players th,table.players td{padding:1px 2px;white-space:normal}
table.players th{max-width:none}
.charts,.maps{display:block}
figure{margin:0 0 10px}
}
)";

// The result, every figure as the game's summary has it.
void WriteResult(std::ostream& out, const GameSummary& game, const std::string& path, std::string_view worldName)
{
    const auto row = [&](const char* term, const std::string& value) {
        out << "<dt>" << term << "</dt><dd>" << value << "</dd>\n";
    };
    out << "<section id=\"vysledek\">\n<h2>Vysledek</h2>\n<dl class=\"result\">\n";
    row("Zaznam", Escape(FileName(path)));
    out << "<dt>Svet</dt><dd>" << Escaped(worldName) << "</dd>\n";  // whole, once
    row("Mapa", std::to_string(game.MapCols) + " &times; " + std::to_string(game.MapRows) + " poli");
    row("Zacatek", game.start ? CzechDateTime(*game.start) : "hra nezacala");
    row("Konec", game.end ? CzechDateTime(*game.end) : "zadna udalost");
    row("Delka hry", game.durationSeconds ? GameSpan(*game.durationSeconds) : "nezname");
    std::string winner = "hra neskoncila";
    if (game.finished && game.winner)
        winner = game.winner->empty() ? "bez viteze" : "tym " + Name(*game.winner);
    if (game.finished && game.endEvent)
        winner += " (" + PlaceText(*game.endEvent) + ")";
    row("Vitez", winner);
    if (game.finished && game.endInserted)
        row("Poznamka", "hra nebyla v zaznamu ukoncena: konec doplnen");
    std::string events = CzechNumber(game.events);
    if (game.events != game.EventCount)
        events += " z " + CzechNumber(game.EventCount);
    row("Pocet udalosti", events);
    row("Problemy", CzechNumber(game.problems));
    out << "</dl>\n</section>\n";
}

namespace {

// A figure as CzechNumber writes it, and the players' table's two forms of a pair of them:
// "a / b" and "units (nectar)".
struct Czech {
    int64_t value;
};
struct Pair {
    int64_t a;
    int64_t b;
};
struct Amount {
    int64_t units;
    int64_t nectar;
};

// The rows of a long table, made in one buffer and written some 64 kB at a time: a game
// may have thousands of players, and every piece handed to the stream costs more than its
// bytes. write() hands over what the buffer holds: before anything else is written to
// the stream.
class RowText {
public:
    explicit RowText(std::ostream& out) : m_out(out) {}
    RowText& operator<<(std::string_view text)
    {
        m_row += text;
        return *this;
    }
    RowText& operator<<(int64_t value)
    {
        std::array<char, 24> digits{};
        const auto [end, failed] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        m_row.append(digits.data(), static_cast<size_t>(end - digits.data()));
        return *this;
    }
    RowText& operator<<(Czech value)
    {
        AppendCzechNumber(m_row, value.value);
        return *this;
    }
    RowText& operator<<(Pair pair) { return *this << Czech{pair.a} << " / "sv << Czech{pair.b}; }
    RowText& operator<<(Amount amount) { return *this << Czech{amount.units} << " ("sv << Czech{amount.nectar} << ")"sv; }
    // Escaped; a text of megabytes (a name shown whole) goes to the stream piece by piece
    // instead of into the row.
    RowText& escaped(std::string_view text)
    {
        if (text.size() <= kInRow) {
            AppendEscaped(m_row, text);
            return *this;
        }
        write();
        m_out << Escaped(text);
        return *this;
    }
    // A row has ended: the rows so far go out once they fill a piece.
    void ended()
    {
        if (m_row.size() >= kPiece)
            write();
    }
    void write()
    {
        m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
        m_row.clear();
        ++m_writes;
    }
    // How often the rows went out so far: a place (mark) holds while this stays the same.
    size_t writes() const { return m_writes; }
    // Where the row stands now, and the text written since such a place, while nothing
    // has been handed over in between (writes(): escaped() of a long text and ended() do).
    size_t mark() const { return m_row.size(); }
    std::string_view since(size_t at) const { return std::string_view(m_row).substr(at); }

private:
    static constexpr size_t kInRow = 4096;
    // As large as the page's own buffer (report.cpp), which hands a piece of its size
    // straight to the file instead of copying it once more.
    static constexpr size_t kPiece = 64 << 10;
    std::ostream& m_out;
    std::string m_row;
    size_t m_writes = 0;
};

// The figures of a row of the players' table after its state: a playing player's moves,
// nectar and territory (none shown for one out of the game), then its counts.
using RowFigures = std::array<int64_t, 20>;

RowFigures FiguresOf(const PlayerSummary& p)
{
    return {p.playing,         p.playing ? p.Moves : 0, p.playing ? p.Nectar : 0, p.playing ? p.Territory : 0,
            p.fields,          p.units,                 p.attacks,                p.attacksWon,
            p.attacksLost,     p.fieldsTaken,           p.fieldsLost,             p.unitsBought,
            p.nectarBought,    p.unitsSold,             p.nectarSold,             p.nectarSent,
            p.nectarReceived,  p.conversions,           p.nectarConverted,        p.movesSpent};
}

}  // namespace

// The players' table by team, every figure as the game's summary has it. The one place
// that shows each name whole.
void WritePlayers(std::ostream& out, const GameSummary& game)
{
    out << "<section id=\"hraci\">\n<h2>Hraci</h2>\n";
    if (game.players.empty()) {
        out << "<p>Zadni hraci.</p>\n</section>\n";
        return;
    }
    // "Velikost uzemi" is the game's Territory, which a fallen player keeps; "Drzena pole"
    // counts the fields whose owner the player is.
    static constexpr std::array<const char*, 15> kHeads = {
        "Hrac", "Veleni", "Stav", "Pocet tahu", "Mnozstvi nektaru", "Velikost uzemi", "Drzena pole", "Jednotky",
        "Utoky (vyhrane / prohrane)", "Pole dobyta / ztracena", "Koupeno jednotek (ml)", "Prodano jednotek (ml)",
        "Obchod: odeslano / prijato ml", "Premeny (ml)", "Spotrebovane tahy"};
    out << "<div class=\"scroll\"><table class=\"players\">\n<thead><tr>";
    for (size_t i = 0; i < kHeads.size(); ++i)
        out << "<th" << (i < 3 ? " class=\"name\"" : "") << " scope=\"col\">" << kHeads[i] << "</th>";
    out << "</tr></thead>\n";
    RowText row(out);
    // The players in the order of their teams, in index order within one, found once (a
    // game may have as many teams as players), as positions in game.players: team t's
    // are members[begin[t]] to members[begin[t + 1]].
    std::unordered_map<std::string_view, size_t> teamOf;
    for (size_t t = 0; t < game.teams.size(); ++t)
        teamOf.emplace(game.teams[t].Team, t);
    const auto noTeam = static_cast<uint32_t>(game.teams.size());
    std::vector<uint32_t> teamAt(game.players.size(), noTeam);
    std::vector<size_t> begin(game.teams.size() + 1, 0);
    // Players founded one after another mostly share the very text of their team.
    Text lastTeam;
    uint32_t lastAt = noTeam;
    for (size_t k = 0; k < game.players.size(); ++k) {
        const Text& team = game.players[k].Team;
        if (lastTeam.empty() || !team.SameAs(lastTeam)) {
            const auto it = teamOf.find(team);
            lastTeam = team;
            lastAt = it == teamOf.end() ? noTeam : static_cast<uint32_t>(it->second);
        }
        if (lastAt != noTeam) {
            teamAt[k] = lastAt;
            ++begin[lastAt + 1];
        }
    }
    for (size_t t = 0; t < game.teams.size(); ++t)
        begin[t + 1] += begin[t];
    std::vector<uint32_t> members(begin.back());
    {
        std::vector<size_t> next(begin.begin(), begin.end() - 1);
        for (size_t k = 0; k < game.players.size(); ++k) {
            if (teamAt[k] != noTeam)
                members[next[teamAt[k]]++] = static_cast<uint32_t>(k);
        }
    }
    teamAt = {};
    DateTime outTime;
    std::string outTimeText;
    int64_t byIndex = -1;
    std::string byText;
    // Most rows of a big game differ from the row before in the name alone: the same
    // command post, the same state, the same figures. Everything after the name is then
    // the same text, written once and copied.
    struct Tail {
        bool playing = false;
        Text HQ;
        std::optional<PlayerOut> out;
        RowFigures figures{};
        bool operator==(const Tail& other) const
        {
            return playing == other.playing && (!playing || HQ.SameAs(other.HQ)) && out == other.out &&
                   figures == other.figures;
        }
    };
    Tail lastTail;
    std::string lastTailText;
    bool tailText = false;
    for (size_t t = 0; t < game.teams.size(); ++t) {
        const TeamSummary& team = game.teams[t];
        const std::string teamClass = team.Team == "les" || team.Team == "louka" ? team.Team : "other";
        out << "<tbody>\n<tr class=\"" << teamClass << "\"><th class=\"team\" colspan=\"" << kHeads.size()
            << "\" scope=\"rowgroup\">Tym " << Escaped(team.Team) << ": hracu " << team.players << ", hraje " << team.playing
            << ", drzi " << ValueText(ValueKind::Fields, team.fields) << ", " << ValueText(ValueKind::Nectar, team.Nectar)
            << " nektaru</th></tr>\n";
        for (size_t m = begin[t]; m < begin[t + 1]; ++m) {
            const PlayerSummary& p = game.players[members[m]];
            // The cells' and the row's end tags, which HTML leaves optional, are left out:
            // a game may have thousands of players.
            row << (p.playing ? "<tr><td>"sv : "<tr class=\"out\"><td>"sv);
            row.escaped(p.Name);
            Tail tail{p.playing, p.playing ? p.HQ : Text(), p.out, FiguresOf(p)};
            if (tailText && tail == lastTail) {
                row << lastTailText;
                row.ended();
                continue;
            }
            const size_t from = row.mark();
            const size_t writes = row.writes();
            // A player out of the game shows what the window shows for one: "Uz nehraje" for
            // the command post, and no moves, nectar or territory.
            row << "<td>";
            if (p.playing)
                row.escaped(p.HQ);
            else
                row << "Uz nehraje";
            row << "<td>";
            if (p.playing)
                row << "hraje";
            else if (p.out) {
                // A capture puts thousands out at one time by one attacker: the texts of the
                // last time and attacker are kept.
                if (p.out->event.time != outTime || outTimeText.empty()) {
                    outTime = p.out->event.time;
                    outTimeText = CzechDateTime(outTime);
                }
                if (p.out->byIndex != byIndex) {
                    byIndex = p.out->byIndex;
                    const std::string& by = AttackerName(game, *p.out);
                    byText = by.empty() ? std::string() : "<br>dobyl " + Escape(ShortText(by, kAttackerInTable));
                }
                row << "vyrazen<br>udalost " << p.out->event.index << ", radek " << p.out->event.line << "<br>"
                    << outTimeText << byText;
            }
            else
                row << "nehraje";
            if (p.playing)
                row << "<td>" << Czech{p.Moves} << "<td>" << Czech{p.Nectar} << "<td>" << int64_t{p.Territory};
            else
                row << "<td><td><td>";
            row << "<td>" << int64_t{p.fields} << "<td>" << Czech{p.units} << "<td>" << Czech{p.attacks} << " ("
                << Pair{p.attacksWon, p.attacksLost} << ")<td>" << Pair{p.fieldsTaken, p.fieldsLost} << "<td>"
                << Amount{p.unitsBought, p.nectarBought} << "<td>" << Amount{p.unitsSold, p.nectarSold} << "<td>"
                << Pair{p.nectarSent, p.nectarReceived} << "<td>" << Amount{p.conversions, p.nectarConverted}
                << "<td>" << Czech{p.movesSpent} << "\n";
            // A command post of megabytes went to the stream on its own: such a tail is
            // not kept, and the next row writes its own.
            tailText = row.writes() == writes;
            if (tailText) {
                lastTail = std::move(tail);
                lastTailText = row.since(from);
            }
            row.ended();
        }
        row.write();
        out << "</tbody>\n";
    }
    out << "</table></div>\n</section>\n";
}

void WriteChartSection(std::ostream& out, const World& world, const Pass& pass, const Chart& frame)
{
    const size_t charted = pass.fields().size();
    const int64_t players = world.Players.Last();
    out << "<section id=\"grafy\">\n<h2>Prubeh hry</h2>\n";
    if (static_cast<int64_t>(charted) < players)
        out << "<p class=\"note\">Grafy hracu ukazuji prvnich " << charted << " z " << players << " hracu.</p>\n";
    out << "<div class=\"charts\">\n";

    // Colours and dashes by team, in the order of the players within their team; the lines
    // and the legend go team by team in the same order.
    std::vector<size_t> place(charted);  // the player's place in its team
    std::vector<size_t> order;
    for (const std::string_view team : {"les"sv, "louka"sv, ""sv}) {
        size_t members = 0;
        for (size_t i = 0; i < charted; ++i) {
            const std::string& t = world.Players[static_cast<int64_t>(i + 1)].Team;
            const bool other = t != "les"sv && t != "louka"sv;
            if (team.empty() ? other : t == team) {
                place[i] = members++;
                order.push_back(i);
            }
        }
    }

    const auto figure = [&](const Chart& chart) {
        out << "<figure>\n<figcaption>" << chart.title << "</figcaption>\n";
        WriteChart(out, chart);
        WriteChartTable(out, chart);
        out << "</figure>\n";
    };
    const auto playerChart = [&](const char* title, ValueKind kind, const std::vector<StepSeries>& series) {
        Chart chart = frame;
        chart.title = title;
        chart.kind = kind;
        const size_t share = series.empty() ? kChartPoints : std::max<size_t>(kChartPoints / series.size(), 4);
        for (const size_t i : order) {
            const Player& p = world.Players[static_cast<int64_t>(i + 1)];
            chart.lines.push_back({ShortText(p.Name), ShortText(p.Team), PlayerColour(p.Team, place[i]),
                                   PlayerDash(place[i]), series[i].reduced(share)});
        }
        figure(chart);
    };
    playerChart("Drzena pole", ValueKind::Fields, pass.fields());
    playerChart("Mnozstvi nektaru (ml)", ValueKind::Nectar, pass.nectar());

    // The share of the teams that have players: no line for a team nobody plays for.
    bool les = false;
    bool louka = false;
    for (const Player& p : world.Players) {
        les = les || p.Team == "les"sv;
        louka = louka || p.Team == "louka"sv;
    }
    Chart teams = frame;
    teams.title = "Podil tymu na drzenych polich";
    teams.kind = ValueKind::Share;
    const size_t teamShare = les && louka ? kChartPoints / 2 : kChartPoints;
    if (les)
        teams.lines.push_back({"les", "", kLesLine, "", pass.lesShare().reduced(teamShare)});
    if (louka)
        teams.lines.push_back({"louka", "", kLoukaLine, "7 3", pass.loukaShare().reduced(teamShare)});
    figure(teams);
    out << "</div>\n</section>\n";
}

namespace {

// The 16 tile pictures, once, for the <use> of every tile of the three maps.
void WriteTileDefinitions(std::ostream& out)
{
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" class=\"defs\" aria-hidden=\"true\">"
           "<defs id=\"tiles\">\n";
    for (int n = 1; n <= tile::kCount; ++n)
        out << "<image id=\"t" << n << "\" width=\"" << kTile << "\" height=\"" << kTile << "\" href=\""
            << PngDataUri(kPictures[static_cast<size_t>(n - 1)]) << "\"/>\n";
    out << "</defs></svg>\n";
}

// A map of at least one column and one field (WriteMapSection draws no other).
void WriteMap(std::ostream& out, World& world, ViewMode mode, const char* caption)
{
    const int64_t cols = world.MapCols;
    const int64_t fields = world.Cells.Last();
    const int64_t rows = CellPlaceOf(world, fields).row + 1;
    // A mode that cannot be drawn (a command post whose field name does not read) shows the
    // failure's description, the text the viewer's box shows, in place of its map.
    std::vector<int> tiles;
    std::vector<FieldInfo> infos;
    if (const auto failure = CatchFailure([&] {
            tiles = DrawTiles(world, mode, fields);
            // Kept with the owner's name as the title shows it: a long name once per field
            // would hold the map's fields times the name.
            for (int64_t k = 1; k <= fields; ++k) {
                FieldInfo info = DescribeField(world, k, mode);
                info.Owner = ShortText(info.Owner);
                infos.push_back(std::move(info));
            }
        })) {
        if (failure->outOfMemory)
            throw std::bad_alloc();  // the machine's failure, not the replay's: the run ends
        out << "<figure>\n<figcaption>" << caption << "</figcaption>\n<p class=\"note\">Mapu nelze nakreslit: "
            << Escape(failure->description) << "</p>\n</figure>\n";
        return;
    }
    const int64_t width = kRowLabels + cols * kTile;
    const int64_t height = kColumnLabels + rows * kTile;
    out << "<figure>\n<figcaption>" << caption << "</figcaption>\n<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" id=\"map-"
        << (mode == ViewMode::All ? "all" : mode == ViewMode::AsLes ? "les" : "louka") << "\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n<title>Mapa: " << caption << "</title>\n<g fill=\"#333333\" text-anchor=\"middle\">";
    for (int64_t c = 0; c < cols; ++c) {
        if (HasColumnLetter(c))
            out << "<text x=\"" << kRowLabels + c * kTile + kTile / 2 << "\" y=\"13\">" << Escape(ColumnLetter(c)) << "</text>";
    }
    for (int64_t r = 0; r < rows; ++r)
        out << "<text x=\"" << kRowLabels / 2 << "\" y=\"" << kColumnLabels + r * kTile + 14 << "\">" << r << "</text>";
    out << "</g>\n";
    for (int64_t k = 1; k <= fields; ++k) {
        const CellPlace place = CellPlaceOf(world, k);
        const FieldInfo& info = infos[static_cast<size_t>(k - 1)];
        out << "<use href=\"#t" << tiles[static_cast<size_t>(k - 1)] << "\" x=\"" << kRowLabels + place.column * kTile
            << "\" y=\"" << kColumnLabels + place.row * kTile << "\"><title>";
        // A field of a column past the last letter has no name, as in the window.
        if (HasColumnLetter(place.column))
            out << Escape(CellName(world, k));
        else
            out << "pole bez jmena (sloupec " << place.column + 1 << ", radek " << place.row << ")";
        // The field inspector's four labels, each with its caption; empty ones left out.
        const std::array<std::pair<const char*, std::string>, 4> labels = {{{"Typ", info.Terrain.value_or("")},
                                                                             {"Vlastnik", info.Owner},
                                                                             {"Typ armady", info.ArmyType},
                                                                             {"Pocet armady", info.ArmyCount}}};
        const char* separator = ": ";
        for (const auto& [label, value] : labels) {
            if (value.empty())
                continue;
            out << separator << label << ' ' << Escape(value);
            separator = ", ";
        }
        out << "</title></use>\n";
    }
    out << "</svg>\n</figure>\n";
}

// What each tile picture shows, in the order of the pictures.
void WriteMapLegend(std::ostream& out)
{
    static constexpr std::array<const char*, tile::kCount> kMeaning = {
        "Nezname uzemi (mlha)", "Volne uzemi", "Les: normalni pole", "Les: normalni pole s armadou", "Les: bazina",
        "Les: bazina s armadou", "Les: skala", "Les: skala s armadou", "Louka: normalni pole",
        "Louka: normalni pole s armadou", "Louka: bazina", "Louka: bazina s armadou", "Louka: skala",
        "Louka: skala s armadou", "Veleni", "Nedobytne pole"};
    out << "<figure>\n<figcaption>Legenda mapy</figcaption>\n<ul class=\"legend\">\n";
    for (int n = 1; n <= tile::kCount; ++n) {
        const char* meaning = kMeaning[static_cast<size_t>(n - 1)];
        out << "<li><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kTile << "\" height=\"" << kTile
            << "\" viewBox=\"0 0 " << kTile << ' ' << kTile << "\" aria-hidden=\"true\"><use href=\"#t" << n << "\"><title>"
            << meaning << "</title></use></svg>" << meaning << "</li>\n";
    }
    out << "</ul>\n</figure>\n";
}

}  // namespace

void WriteMapSection(std::ostream& out, World& world, int64_t last)
{
    out << "<section id=\"mapa\">\n<h2>Mapa po udalosti " << last << "</h2>\n";
    if (world.MapCols == 0 || world.Cells.Last() < 1) {
        out << "<p>Mapa nema zadna pole.</p>\n</section>\n";
        return;
    }
    WriteTileDefinitions(out);
    out << "<div class=\"maps\">\n";
    // The order of the dump tool's tiles: a field's "" -> "N" of one drawing shows in the next.
    WriteMap(out, world, ViewMode::All, "Videt vse");
    WriteMap(out, world, ViewMode::AsLes, "Jako les");
    WriteMap(out, world, ViewMode::AsLouka, "Jako louka");
    WriteMapLegend(out);
    out << "</div>\n</section>\n";
}

void WriteTimeline(std::ostream& out, const std::vector<KeyEvent>& events, const GameSummary& game, DateTime origin)
{
    out << "<section id=\"udalosti\">\n<h2>Dulezite udalosti</h2>\n";
    if (events.empty()) {
        out << "<p>Zadne.</p>\n</section>\n";
        return;
    }
    // The players out of the game by the event that put them out, in index order within
    // one: (event, position in game.players), sorted.
    std::vector<std::pair<int64_t, uint32_t>> outAt;
    for (size_t k = 0; k < game.players.size(); ++k) {
        if (game.players[k].out)
            outAt.emplace_back(game.players[k].out->event.index, static_cast<uint32_t>(k));
    }
    std::sort(outAt.begin(), outAt.end());
    // A long game has a row per problem: the rows carry no classes of their own cells.
    out << "<div class=\"scroll\"><table class=\"timeline\">\n<thead><tr><th>Udalost</th><th>Radek</th><th>Cas</th>"
           "<th>Cas hry</th><th>Druh</th><th>Popis</th></tr></thead>\n<tbody>\n";
    for (const KeyEvent& e : events) {
        const bool problem = e.kind == "Problem";
        out << "<tr" << (problem ? " class=\"problem\"" : "") << "><td>";
        if (e.event > 0)
            out << e.event;
        else
            out << "nacitani";
        out << "</td><td>" << e.line << "</td><td>";
        if (e.event > 0)
            out << CzechDateTime(e.time) << "</td><td>" << GameSpan(e.time.SecondsSinceZero() - origin.SecondsSinceZero());
        else
            out << "</td><td>";
        out << "</td><td>" << e.kind << "</td><td>" << Lines(e);
        if (problem && e.count > 1)
            out << "<br><span class=\"note\">Opakuje se " << CzechNumber(e.count) << " krat, naposledy udalost "
                << e.lastEvent << ", radek " << e.lastLine << "</span>";
        // Who dropped out there, and by whose attack, as the summary has it; the first
        // kListedOut by name, the rest counted (the players' table names every one).
        auto from = outAt.end();
        auto to = outAt.end();
        if (e.kind == kCapture) {
            from = std::lower_bound(outAt.begin(), outAt.end(), std::pair<int64_t, uint32_t>(e.event, 0));
            to = std::lower_bound(from, outAt.end(), std::pair<int64_t, uint32_t>(e.event + 1, 0));
        }
        size_t listed = 0;
        for (auto it = from; it != to; ++it, ++listed) {
            if (listed == kListedOut) {
                out << "<br><strong>\u2026 a dalsich " << CzechNumber(static_cast<int64_t>(std::distance(it, to)))
                    << " vyrazenych hracu (viz Hraci)</strong>";
                break;
            }
            const PlayerSummary& p = game.players[it->second];
            const std::string& by = AttackerName(game, *p.out);
            out << "<br><strong>Vyrazen " << Name(p.Name) << " (" << Name(p.Team) << ")"
                << (by.empty() ? "" : ", dobyl " + Name(by)) << "</strong>";
        }
        out << "</td></tr>\n";
    }
    out << "</tbody>\n</table></div>\n</section>\n";
}

void WriteHeadline(std::ostream& out, const GameSummary& game)
{
    out << "<p class=\"headline\" id=\"shrnuti\">";
    if (game.finished && game.winner) {
        if (game.winner->empty()) {
            out << "Hra skoncila bez viteze";
        } else {
            out << "Vyhral tym " << Name(*game.winner);
            if (game.decided)
                out << ": souperi nezbyl zadny hrac ve hre";
            else
                out << ": tak zni konec zaznamu";
        }
        if (game.durationSeconds)
            out << ", po " << GameSpan(*game.durationSeconds) << " hry";
        if (game.endEvent)
            out << " (" << CzechDateTime(game.endEvent->time) << ")";
        out << ".";
    } else {
        out << "Hra neskoncila";
        if (game.events > 0)
            out << ": zaznam konci udalosti " << game.events;
        if (game.end)
            out << " (" << CzechDateTime(*game.end) << ")";
        const char* separator = "; hraje ";
        for (const TeamSummary& team : game.teams) {
            out << separator << "tym " << Name(team.Team) << ' ' << team.playing << " z " << team.players;
            separator = ", ";
        }
        out << ".";
    }
    out << "</p>\n";
}

}  // namespace quillmoor::report
