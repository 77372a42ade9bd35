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
#include <map>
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

std::string Lines(const std::string& text)
{
    // The viewer's descriptions break lines with "\r\n": one <br> each.
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t at = text.find("\r\n", from);
        out += Escape(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        out += "<br>";
        from = at + 2;
    }
}

std::string PlaceText(const EventPlace& place)
{
    return "udalost " + std::to_string(place.index) + ", radek " + std::to_string(place.line) + ", " +
           CzechDateTime(place.time);
}

}  // namespace

const char* const kStyle = R"(
body{font-family:"DejaVu Sans",sans-serif;color:#222;background:#f7f7f4;margin:0 auto;padding:0 24px 32px;max-width:1440px}
h1{font-size:1.6em;margin:18px 0 4px}
h2{font-size:1.2em;margin:28px 0 8px;border-bottom:2px solid #73cded;padding-bottom:2px}
.sub{color:#555;margin:0}
dl.result{display:grid;grid-template-columns:max-content auto;gap:3px 16px;margin:0}
dl.result dt{color:#555}
dl.result dd{margin:0;font-weight:bold}
table{border-collapse:collapse;background:#fff}
th,td{padding:3px 7px;border-bottom:1px solid #e2e2e2;text-align:right;vertical-align:top}
th{background:#eeeeea;font-weight:normal;color:#444}
td.name,th.name,td.text{text-align:left}
tbody th.team{text-align:left;font-weight:bold;color:#222}
tr.les th.team{background:#d9f1fa}
tr.louka th.team{background:#fcf3b8}
tr.out td{color:#888}
table.players{font-size:.9em}
table.players td{white-space:nowrap}
table.players th{max-width:7em}
.charts,.maps{display:flex;flex-wrap:wrap;gap:20px;align-items:flex-start}
figure{margin:0;background:#fff;padding:6px;border:1px solid #ddd}
figcaption{font-weight:bold;margin:0 0 4px}
svg.map image{image-rendering:pixelated}
table.timeline td:nth-child(n+3),table.timeline th:nth-child(n+3){text-align:left}
table.timeline td:nth-child(-n+5){white-space:nowrap}
tr.problem td:nth-child(5){color:#b00020}
.note{color:#555;font-size:.9em}
)";

// The result, every figure as the game's summary has it.
void WriteResult(std::ostream& out, const GameSummary& game, const std::string& path)
{
    const auto row = [&](const char* term, const std::string& value) {
        out << "<dt>" << term << "</dt><dd>" << value << "</dd>\n";
    };
    out << "<section id=\"vysledek\">\n<h2>Vysledek</h2>\n<dl class=\"result\">\n";
    row("Zaznam", Escape(path));
    row("Svet", Escape(game.WorldName));
    row("Mapa", std::to_string(game.MapCols) + " &times; " + std::to_string(game.MapRows) + " poli");
    row("Zacatek", game.start ? CzechDateTime(*game.start) : "hra nezacala");
    row("Konec", game.end ? CzechDateTime(*game.end) : "zadna udalost");
    row("Delka hry", game.durationSeconds ? GameSpan(*game.durationSeconds) : "nezname");
    std::string winner = "hra neskoncila";
    if (game.finished && game.winner)
        winner = game.winner->empty() ? "bez viteze" : "tym " + Escape(*game.winner);
    if (game.finished && game.endEvent)
        winner += " (" + PlaceText(*game.endEvent) + ")";
    row("Vitez", winner);
    std::string events = CzechNumber(game.events);
    if (game.events != game.EventCount)
        events += " z " + CzechNumber(game.EventCount);
    row("Pocet udalosti", events);
    row("Problemy", CzechNumber(game.problems));
    out << "</dl>\n</section>\n";
}

// The players' table by team, every figure as the game's summary has it.
void WritePlayers(std::ostream& out, const GameSummary& game)
{
    out << "<section id=\"hraci\">\n<h2>Hraci</h2>\n";
    if (game.players.empty()) {
        out << "<p>Zadni hraci.</p>\n</section>\n";
        return;
    }
    static constexpr std::array<const char*, 15> kHeads = {
        "Hrac", "Veleni", "Stav", "Pocet tahu", "Mnozstvi nektaru", "Velikost uzemi", "Pole", "Jednotky",
        "Utoky (vyhrane / prohrane)", "Pole dobyta / ztracena", "Koupeno jednotek (ml)", "Prodano jednotek (ml)",
        "Obchod: odeslano / prijato ml", "Premeny (ml)", "Spotrebovane tahy"};
    out << "<table class=\"players\">\n<thead><tr>";
    for (size_t i = 0; i < kHeads.size(); ++i)
        out << "<th" << (i < 3 ? " class=\"name\"" : "") << " scope=\"col\">" << kHeads[i] << "</th>";
    out << "</tr></thead>\n";
    const auto amount = [](int64_t units, int64_t nectar) {
        return CzechNumber(units) + " (" + CzechNumber(nectar) + ")";
    };
    const auto pair = [](int64_t a, int64_t b) { return CzechNumber(a) + " / " + CzechNumber(b); };
    for (const TeamSummary& team : game.teams) {
        const std::string teamClass = team.Team == "les" || team.Team == "louka" ? team.Team : "other";
        out << "<tbody>\n<tr class=\"" << teamClass << "\"><th class=\"team\" colspan=\"" << kHeads.size()
            << "\" scope=\"rowgroup\">Tym " << Escape(team.Team) << ": hracu " << team.players << ", hraje " << team.playing
            << ", drzi " << ValueText(ValueKind::Fields, team.fields) << ", " << ValueText(ValueKind::Nectar, team.Nectar)
            << " nektaru</th></tr>\n";
        for (const PlayerSummary& p : game.players) {
            if (p.Team != team.Team)
                continue;
            out << "<tr" << (p.playing ? "" : " class=\"out\"") << "><td class=\"name\">" << Escape(p.Name)
                << "</td><td class=\"name\">" << Escape(p.HQ) << "</td><td class=\"name\">";
            if (p.playing)
                out << "hraje";
            else if (p.out)
                out << "vyrazen<br>udalost " << p.out->event.index << ", radek " << p.out->event.line << "<br>"
                    << CzechDateTime(p.out->event.time) << (p.out->by.empty() ? "" : "<br>dobyl " + Escape(p.out->by));
            else
                out << "nehraje";
            out << "</td><td>" << CzechNumber(p.Moves) << "</td><td>" << CzechNumber(p.Nectar) << "</td><td>"
                << static_cast<int>(p.Territory) << "</td><td>" << p.fields << "</td><td>" << CzechNumber(p.units)
                << "</td><td>" << CzechNumber(p.attacks) << " (" << pair(p.attacksWon, p.attacksLost) << ")</td><td>"
                << pair(p.fieldsTaken, p.fieldsLost) << "</td><td>" << amount(p.unitsBought, p.nectarBought) << "</td><td>"
                << amount(p.unitsSold, p.nectarSold) << "</td><td>" << pair(p.nectarSent, p.nectarReceived) << "</td><td>"
                << amount(p.conversions, p.nectarConverted) << "</td><td>" << CzechNumber(p.movesSpent) << "</td></tr>\n";
        }
        out << "</tbody>\n";
    }
    out << "</table>\n</section>\n";
}

void WriteChartSection(std::ostream& out, const World& world, const Pass& pass, const Chart& frame)
{
    const size_t charted = pass.fields().size();
    const int64_t players = world.Players.Last();
    out << "<section id=\"grafy\">\n<h2>Prubeh hry</h2>\n";
    if (static_cast<int64_t>(charted) < players)
        out << "<p class=\"note\">Grafy hracu ukazuji prvnich " << charted << " z " << players << " hracu.</p>\n";
    out << "<div class=\"charts\">\n";

    // Colours by team, in the order of the players within their team; the lines and the
    // legend go team by team in the same order.
    std::vector<std::string> colours(charted);
    std::vector<size_t> order;
    for (const std::string_view team : {"les"sv, "louka"sv, ""sv}) {
        std::vector<size_t> members;
        for (size_t i = 0; i < charted; ++i) {
            const std::string& t = world.Players[static_cast<int64_t>(i + 1)].Team;
            const bool other = t != "les"sv && t != "louka"sv;
            if (team.empty() ? other : t == team)
                members.push_back(i);
        }
        for (size_t m = 0; m < members.size(); ++m)
            colours[members[m]] = PlayerColour(team, m, members.size());
        order.insert(order.end(), members.begin(), members.end());
    }

    const auto playerChart = [&](const char* title, ValueKind kind, const std::vector<StepSeries>& series) {
        Chart chart = frame;
        chart.title = title;
        chart.kind = kind;
        const size_t share = series.empty() ? kChartPoints : std::max<size_t>(kChartPoints / series.size(), 4);
        for (const size_t i : order) {
            const Player& p = world.Players[static_cast<int64_t>(i + 1)];
            chart.lines.push_back({p.Name, p.Team, colours[i], series[i].reduced(share)});
        }
        out << "<figure>\n<figcaption>" << title << "</figcaption>\n";
        WriteChart(out, chart);
        out << "</figure>\n";
    };
    playerChart("Velikost uzemi (drzena pole)", ValueKind::Fields, pass.fields());
    playerChart("Mnozstvi nektaru", ValueKind::Nectar, pass.nectar());

    Chart teams = frame;
    teams.title = "Podil tymu na drzenych polich";
    teams.kind = ValueKind::Share;
    teams.lines.push_back({"les", "", kLesColour, pass.lesShare().reduced(kChartPoints / 2)});
    teams.lines.push_back({"louka", "", kLoukaColour, pass.loukaShare().reduced(kChartPoints / 2)});
    out << "<figure>\n<figcaption>" << teams.title << "</figcaption>\n";
    WriteChart(out, teams);
    out << "</figure>\n</div>\n</section>\n";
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
            for (int64_t k = 1; k <= fields; ++k)
                infos.push_back(DescribeField(world, k, mode));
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
            << "\" y=\"" << kColumnLabels + place.row * kTile << "\"><title>" << Escape(CellName(world, k));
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
    out << "</div>\n</section>\n";
}

void WriteTimeline(std::ostream& out, const std::vector<KeyEvent>& events, const GameSummary& game, DateTime origin)
{
    out << "<section id=\"udalosti\">\n<h2>Dulezite udalosti</h2>\n";
    if (events.empty()) {
        out << "<p>Zadne.</p>\n</section>\n";
        return;
    }
    std::multimap<int64_t, const PlayerSummary*> outAt;
    for (const PlayerSummary& p : game.players) {
        if (p.out)
            outAt.emplace(p.out->event.index, &p);
    }
    // A long game has a row per problem: the rows carry no classes of their own cells.
    out << "<table class=\"timeline\">\n<thead><tr><th>Udalost</th><th>Radek</th><th>Cas</th><th>Cas hry</th>"
           "<th>Druh</th><th>Popis</th></tr></thead>\n<tbody>\n";
    for (const KeyEvent& e : events) {
        out << "<tr" << (e.kind == "Problem" ? " class=\"problem\"" : "") << "><td>";
        if (e.event > 0)
            out << e.event;
        else
            out << "nacitani";
        out << "</td><td>" << e.line << "</td><td>";
        if (e.event > 0)
            out << CzechDateTime(e.time) << "</td><td>" << GameSpan(e.time.SecondsSinceZero() - origin.SecondsSinceZero());
        else
            out << "</td><td>";
        out << "</td><td>" << e.kind << "</td><td>" << Lines(e.text);
        // Who dropped out there, and by whose attack, as the summary has it.
        const auto [from, to] = e.kind == kCapture ? outAt.equal_range(e.event) : decltype(outAt.equal_range(0)){};
        for (auto it = from; it != to; ++it) {
            const PlayerSummary& p = *it->second;
            out << "<br><strong>Vyrazen " << Escape(p.Name) << " (" << Escape(p.Team) << ")"
                    << (p.out->by.empty() ? "" : ", dobyl " + Escape(p.out->by)) << "</strong>";
        }
        out << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n</section>\n";
}

}  // namespace quillmoor::report
