// The page built from a loaded world (WritePage): sound for hostile texts and file names,
// wide maps, many players; the fog of the team views in the tiles' titles; the teams'
// share and colours.
#include "report/chart.h"
#include "report/digest.h"
#include "report/page_text.h"
#include "report/player_colour.h"
#include "report/report.h"
#include "cp1250_text.h"
#include "page_check.h"
#include "replay_generator.h"

// own
#include "engine/engine.h"
#include "model/replay_loader.h"
#include "summary/field_tracking.h"

// third party
#include <gtest/gtest.h>

// std
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quillmoor::report {
namespace {

std::string PageOf(const std::string& bytes, const std::string& name = "game.txt")
{
    World world;
    std::vector<std::string> messages;
    const LoadOutcome loaded =
        LoadReplayFromBytes(world, bytes, [&](const std::string& text) { messages.push_back(text); });
    std::ostringstream out;
    const ReportOutcome outcome = WritePage(world, {name, messages, loaded.line, world.EventCount, loaded.utf8Suspected}, out);
    EXPECT_EQ(outcome.status, ReportOutcome::Status::Written) << outcome.message;
    const std::string page = out.str();
    EXPECT_EQ(support::PageProblem(page), "") << name;
    return page;
}

// A small game: the world's name, two players whose names are given, each on its field.
std::string Game(const std::string& world, const std::string& les, const std::string& louka)
{
    return ";" + world + ";2;3;1;3\r\n2003-10-03-09-00-00;create_world;NNN\r\n2003-10-03-09-05-12;create_hq;" + les +
           ";les;A0\r\n2003-10-03-09-40-30;create_hq;" + louka + ";louka;C0\r\n";
}

// The text of the <title> of the tile of field `field` ("A0") in the map `mode`.
std::string TileTitle(const std::string& page, const std::string& mode, const std::string& field)
{
    const size_t map = page.find("id=\"map-" + mode + "\"");
    const size_t title = page.find("<title>" + field + ":", map);
    if (map == std::string::npos || title == std::string::npos)
        return {};
    return page.substr(title + 7, page.find("</title>", title) - title - 7);
}

TEST(PageCheck, FindsWhatBreaksAPage)
{
    const std::string good = "<!DOCTYPE html>\n<html><body><p>a &amp; b<br></p><table><tr><td>1<td>2\n</table>"
                             "<svg><use href=\"#t1\"/></svg></body></html>\n";
    EXPECT_EQ(support::PageProblem(good), "");
    const char* broken[] = {"<p>a\x01</p>", "<p>a\rb</p>", "<p>\xc2\x85</p>", "<p>\xe2\x80\xae</p>", "<p>\xff</p>",
                            "<p>a & b</p>", "<p><b>x</p></b>", "<p>x", "<p title=\"<\">x</p>", "<p>a > b</p>"};
    for (const char* page : broken)
        EXPECT_NE(support::PageProblem(page), "") << page;
}

TEST(PageFromWorld, HostileTextsLeaveAValidPage)
{
    const struct {
        std::string world, les, louka, file;
        std::vector<std::string> absent;  // must not be in the page
        std::vector<std::string> present;
    } cases[] = {
        // Control characters below 0x20 become blanks.
        {"Svet\x01\x1b", "Br\x07ouk", "Cvr\x0b" "cek", "game.txt", {"\x01", "\x1b", "\x07", "\x0b"}, {"Br ouk"}},
        // Bytes the code page leaves undefined load as C1 controls: U+FFFD.
        {"S\x81" "v\x83" "et", "A\x88" "B", "C\x90" "D\x98", "game.txt", {"\xc2\x81", "\xc2\x83", "\xc2\x88", "\xc2\x90", "\xc2\x98"},
         {"A\xef\xbf\xbd" "B"}},
        // Quotes and markup are text.
        {"O'Neill \"&\" <i>", "<script>x</script>", "a'b", "game.txt", {"<script>", "<i>", "a'b"},
         {"a&#39;b", "&lt;script&gt;", "O&#39;Neill &quot;&amp;&quot; &lt;i&gt;"}},
        // A file name that is not UTF-8, and one with a right-to-left override.
        {"W", "A", "B", "/home/x/hra\xff\xfe.txt", {"\xff", "/home/x"}, {"<dd>hra\xef\xbf\xbd\xef\xbf\xbd.txt</dd>"}},
        {"W", "A", "B", "exe\xe2\x80\xaetxt.html", {"\xe2\x80\xae"}, {"<dd>exe\xef\xbf\xbdtxt.html</dd>"}},
    };
    for (const auto& c : cases) {
        const std::string page = PageOf(Game(c.world, c.les, c.louka), c.file);
        for (const std::string& text : c.absent)
            EXPECT_EQ(page.find(text), std::string::npos) << text;
        for (const std::string& text : c.present)
            EXPECT_NE(page.find(text), std::string::npos) << text;
        // The policy allows the page's own style sheet, by its hash, and data: pictures.
        const size_t style = page.find("<style>") + 7;
        const std::array<uint8_t, 32> hash = Sha256(page.substr(style, page.find("</style>") - style));
        EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'sha256-" +
                            Base64(hash.data(), hash.size()) + "'; img-src data:; base-uri 'none'; form-action 'none'\">"),
                  std::string::npos);
    }
}

TEST(PageFromWorld, WideMapDraws)
{
    std::ifstream file(QM_SOURCE_DIR "/tests/fixtures/wide-map.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string page = PageOf(bytes, "wide-map.txt");
    // Columns past the last letter have tiles, titled by their place.
    EXPECT_NE(page.find("<title>pole bez jmena (sloupec 192, radek 0)"), std::string::npos);
    EXPECT_NE(page.find("<title>pole bez jmena (sloupec 200, radek 0)"), std::string::npos);
    EXPECT_EQ(page.find("sloupec 201"), std::string::npos);
    EXPECT_NE(page.find("viewBox=\"0 0 4028 38\""), std::string::npos);
}

TEST(PageFromWorld, TeamViewsKeepTheFogInTheTitles)
{
    const std::string replay = support::EncodeCp1250(
        ";Mlha;2;3;1;3\r\n2003-10-03-09-00-00;create_world;NNN\r\n2003-10-03-09-05-12;create_hq;Brouk;les;A0\r\n"
        "2003-10-03-09-05-13;create_hq;Komar;louka;B0\r\n2003-10-03-09-06-00;buy;B0;Komár;2\r\n");
    const std::string page = PageOf(replay);
    EXPECT_EQ(TileTitle(page, "all", "B0"), "B0: Typ Normalni, Vlastnik Komar, Typ armady Komár, Pocet armady 2");
    EXPECT_EQ(TileTitle(page, "louka", "B0"), "B0: Typ Normalni, Vlastnik Komar, Typ armady Komár, Pocet armady 2");
    // Les sees the field beside its own, not the army on it: the inspector's words.
    EXPECT_EQ(TileTitle(page, "les", "B0"), "B0: Typ Normalni, Vlastnik Komar, Typ armady neznamy, Pocet armady neznamo");
}

// Players P1.. on fields of their own: `les` of team les first, then `louka` of louka.
std::string Teams(int les, int louka)
{
    std::string replay = ";Podil;2;15;17;3\r\n2003-10-03-09-00-00;create_world;" + std::string(255, 'N') + "\r\n";
    for (int i = 0; i < les + louka; ++i) {
        const std::string field = std::string(1, static_cast<char>('A' + i % 15)) + std::to_string(i / 15);
        replay += "2003-10-03-09-05-12;create_hq;P" + std::to_string(i + 1) + (i < les ? ";les;" : ";louka;") + field + "\r\n";
    }
    return replay;
}

TEST(TeamShare, RoundsHalfUpInTenthsOfAPercent)
{
    const struct {
        int les, louka;
        int64_t share;
        const char* text;
    } cases[] = {{1, 15, 63, "6,3 %"}, {15, 1, 938, "93,8 %"}, {1, 2, 333, "33,3 %"}, {2, 1, 667, "66,7 %"},
                 {1, 0, 1000, "100,0 %"}};
    for (const auto& c : cases) {
        World world;
        LoadReplayFromBytes(world, Teams(c.les, c.louka), {});
        GameSummaryRecorder summary(world);
        FieldTracker tracker(summary);
        ApplyEvents(world, 1, world.EventCount, {}, tracker);
        EXPECT_EQ(tracker.lesShare(), c.share) << c.les << " " << c.louka;
        EXPECT_EQ(ValueText(ValueKind::Share, c.share), c.text);
        EXPECT_NE(PageOf(Teams(c.les, c.louka)).find("<td>" + std::string(c.text) + "</td>"), std::string::npos);
    }
}

TEST(TeamShare, OnlyTeamsWithPlayersHaveALine)
{
    const std::string both = PageOf(Teams(1, 1));
    EXPECT_NE(both.find("stroke=\"" + std::string(kLesLine) + "\""), std::string::npos);
    EXPECT_NE(both.find("stroke=\"" + std::string(kLoukaLine) + "\""), std::string::npos);
    const std::string lesOnly = PageOf(Teams(3, 0));
    EXPECT_EQ(lesOnly.find("stroke=\"" + std::string(kLoukaLine) + "\""), std::string::npos);
    EXPECT_EQ(lesOnly.find(">louka<"), std::string::npos);
}

double Luminance(const std::string& hex)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

TEST(PlayerColours, TeamHuesOfContrastAndAllDifferent)
{
    const auto channel = [](const std::string& hex, int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16); };
    for (const char* team : {"les", "louka", "other"}) {
        std::set<std::pair<std::string, std::string>> seen;
        for (size_t i = 0; i < 24; ++i) {
            const std::string colour = PlayerColour(team, i);
            // At least 3:1 against the chart's white.
            EXPECT_GE(1.05 / (Luminance(colour) + 0.05), 3.0) << team << i;
            if (std::string(team) == "les") {
                EXPECT_GT(channel(colour, 2), channel(colour, 0)) << "les is blue: " << colour;
            } else if (std::string(team) == "louka") {
                EXPECT_GT(channel(colour, 0), channel(colour, 2)) << "louka is gold: " << colour;
            }
            EXPECT_TRUE(seen.emplace(colour, PlayerDash(i)).second) << team << i;
            if (i > 0) {
                EXPECT_NE(colour, PlayerColour(team, i - 1));
                EXPECT_NE(std::string(PlayerDash(i)), PlayerDash(i - 1));
            }
        }
    }
    for (const char* colour : {kLesLine, kLoukaLine})
        EXPECT_GE(1.05 / (Luminance(colour) + 0.05), 3.0) << colour;
    EXPECT_GT(channel(kLesLine, 2), channel(kLesLine, 0));
    EXPECT_GT(channel(kLoukaLine, 0), channel(kLoukaLine, 2));
}

TEST(PageFromWorld, MoreThan24Players)
{
    const std::string page = PageOf(Teams(20, 10));
    EXPECT_NE(page.find("Grafy hracu ukazuji prvnich 24 z 30 hracu."), std::string::npos);
    for (int i = 1; i <= 30; ++i)
        EXPECT_NE(page.find("<tr><td>P" + std::to_string(i) + "<td>"), std::string::npos) << i;
    // The fields chart has a line for each of the first 24, none for the rest.
    const size_t chart = page.find("<figcaption>Drzena pole</figcaption>");
    const size_t end = page.find("</figure>", chart);
    const std::string fields = page.substr(chart, end - chart);
    EXPECT_NE(fields.find("<title>P24 (louka): Drzena pole</title>"), std::string::npos);
    EXPECT_EQ(fields.find("<title>P25 (louka)"), std::string::npos);
}

// The players' table row of the player named `name`, from its name to its end.
std::string PlayerRow(const std::string& page, const std::string& name)
{
    const size_t at = page.find("<td>" + name + "<td>");
    return at == std::string::npos ? std::string() : page.substr(at, page.find('\n', at) - at);
}

// Rows of the same figures one after another, then rows that differ from the one before
// in one figure, in the state or in the team: each shows its own.
TEST(PageFromWorld, PlayersTableRowsShowTheirOwnFigures)
{
    const std::string t = "2003-10-03-09-00-00;";
    const std::string page = PageOf(";W;2;5;1;3\r\n" + t + "create_world;NNNNN\r\n" + t + "create_hq;P1;les;A0\r\n" + t +
                                    "create_hq;P2;les;B0\r\n" + t + "create_hq;P3;louka;C0\r\n" + t +
                                    "create_hq;P4;louka;D0\r\n" + t + "create_hq;P5;les;E0\r\n" + t + "start\r\n" + t +
                                    "trade;P4;P5;5\r\n" + t + "attack;D0;C0;0;1;0\r\n");
    const std::string one = PlayerRow(page, "P1");
    const std::string two = PlayerRow(page, "P2");
    ASSERT_NE(one, "");
    EXPECT_EQ(one.substr(one.find("<td>hraje")), two.substr(two.find("<td>hraje")));
    EXPECT_NE(one.find("<td>hraje<td>15<td>500<td>1<td>1<td>0<td>"), std::string::npos) << one;
    const std::string five = PlayerRow(page, "P5");
    EXPECT_NE(five.find("<td>hraje<td>15<td>505<td>1<td>1<td>"), std::string::npos) << five;
    EXPECT_NE(five.find("<td>0 / 5<td>"), std::string::npos) << five;
    const std::string three = PlayerRow(page, "P3");
    EXPECT_NE(three.find("<td>Uz nehraje<td>vyrazen"), std::string::npos) << three;
    EXPECT_NE(three.find("<td><td><td><td>0<td>0<td>0 (0 / 0)<td>0 / 1<td>"), std::string::npos) << three;
    const std::string four = PlayerRow(page, "P4");
    EXPECT_NE(four.find("<td>hraje<td>"), std::string::npos) << four;
    EXPECT_NE(four.find("<td>495<td>2<td>2<td>0<td>1 (1 / 0)<td>1 / 0<td>"), std::string::npos) << four;
    EXPECT_NE(four.find("<td>5 / 0<td>"), std::string::npos) << four;
}

// Rows after the name alike (the same post, state and figures) are followed by rows that
// differ from the one before in the post alone, in the event or the attacker that put
// them out, and by one after a post too long to stay in the row: each shows its own.
TEST(PageFromWorld, PlayersTableRowsShowTheirOwnPostAndFall)
{
    const std::string t = "2003-10-03-09-00-00;";
    const std::string longPost(5000, 'y');
    const std::string page =
        PageOf(";W;2;5;1;3\r\n" + t + "create_world;NNNNN\r\n" + t + "create_hq;P1;les;A0\r\n" + t +
               "create_hq;P2;les;A0\r\n" + t + "create_hq;P3;les;D0\r\n" + t + "create_hq;P4;les;" + longPost + "\r\n" +
               t + "create_hq;P5;les;E0\r\n" + t + "create_hq;P9;les;Q9\r\n" + t + "create_hq;P8;les;E0\r\n" + t +
               "create_hq;P6;louka;B0\r\n" + t + "create_hq;P7;louka;C0\r\n" + t + "start\r\n" + t +
               "attack;B0;A0;0;1;0\r\n" + t + "attack;C0;D0;0;1;0\r\n");
    const struct {
        const char* name;
        std::string shows;
    } rows[] = {
        {"P1", "<td>Uz nehraje<td>vyrazen<br>udalost 13, "},
        {"P2", "<td>Uz nehraje<td>vyrazen<br>udalost 13, "},
        {"P3", "<td>Uz nehraje<td>vyrazen<br>udalost 14, "},
        {"P4", "<td>" + longPost + "<td>hraje<td>"},
        {"P5", "<td>E0<td>hraje<td>"},
        {"P9", "<td>Q9<td>hraje<td>"},
        {"P8", "<td>E0<td>hraje<td>"},
    };
    for (const auto& row : rows) {
        const std::string shown = PlayerRow(page, row.name);
        ASSERT_NE(shown, "") << row.name;
        EXPECT_NE(shown.find(row.shows), std::string::npos) << row.name << ": " << shown.substr(0, 300);
    }
    EXPECT_NE(PlayerRow(page, "P2").find("dobyl P6"), std::string::npos);
    EXPECT_NE(PlayerRow(page, "P3").find("dobyl P7"), std::string::npos);
    EXPECT_EQ(PlayerRow(page, "P3").find("dobyl P6"), std::string::npos);
    // P5 and P9 hold nothing: they differ in the post alone, and their figures are alike.
    const std::string five = PlayerRow(page, "P5");
    const std::string nine = PlayerRow(page, "P9");
    EXPECT_EQ(five.substr(five.find("<td>hraje")), nine.substr(nine.find("<td>hraje")));
}

TEST(PageFromWorld, LongNamesWholeOnceElsewhereCut)
{
    const std::string name(5000, 'x');
    const std::string page = PageOf(Game("W", name, "B"));
    size_t whole = 0;
    for (size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + 1))
        ++whole;
    EXPECT_EQ(whole, 1u);
    EXPECT_NE(page.find("<tr><td>" + name + "<td>"), std::string::npos);
    EXPECT_NE(page.find(std::string(199, 'x') + "\u2026"), std::string::npos);
    EXPECT_EQ(page.find(std::string(200, 'x') + "\u2026"), std::string::npos);
    EXPECT_LT(page.size(), 2 * name.size() + 2'000'000);
}

// The capture of a post of 45 players lists each in its description: the timeline shows
// the first 40 lines of it, then how many more there are, counted from the whole text.
TEST(PageFromWorld, ALongDescriptionShowsItsFirstLinesAndCountsTheRest)
{
    const std::string bytes = support::GenerateCaptureReplay(45);
    World world;
    ASSERT_FALSE(LoadReplayFromBytes(world, bytes, [](const std::string&) {}).failed);
    std::string description;
    for (int16_t k = 1; k <= world.EventCount && description.empty(); ++k) {
        ApplyEvent(world, k, [](const std::string&) {});
        if (world.ActionText.find("Dobyto veleni hrace") != std::string::npos)
            description = world.ActionText;
    }
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const size_t at = description.find("\r\n", from);
        lines.push_back(description.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 2;
    }
    ASSERT_GT(lines.size(), 41u);
    const std::string page = PageOf(bytes);
    const size_t row = page.find("<td>Dobyti veleni</td><td>");
    ASSERT_NE(row, std::string::npos);
    const std::string cell = page.substr(row, page.find("</td></tr>", row) - row);
    std::string shown = "<td>Dobyti veleni</td><td>";
    for (size_t k = 0; k < 40; ++k)
        shown += Escape(lines[k]) + "<br>";
    shown += "\u2026 a dalsich " + CzechNumber(static_cast<int64_t>(lines.size() - 40)) + " radku<br>";
    EXPECT_EQ(cell.substr(0, shown.size()), shown);
}

// Replays of S bytes made to blow the page up: a name of 1 MB used over and over (the
// attacker of a capture of 16,380 posts, the owner of 254 fields, the world of thousands
// of players), the capture storm and thousands of trades. The page stays within
// 2 x S + 2 MB: a long name whole once and cut elsewhere, the attacker in the row of each
// player he put out only by his name's start.
TEST(PageFromWorld, StaysWithinTwiceTheReplay)
{
    using support::LongName;
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"attacker", support::GenerateLongNameReplay(LongName::Attacker, size_t{1} << 20)},
        {"owner", support::GenerateLongNameReplay(LongName::Owner, size_t{1} << 20)},
        {"world", support::GenerateLongNameReplay(LongName::World, size_t{1} << 20)},
        {"capture storm", support::GenerateCaptureReplay(16380)},
        {"trades", support::GenerateTradeReplay(16380)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string page = PageOf(row.bytes);
        EXPECT_LE(page.size(), 2 * row.bytes.size() + (size_t{2} << 20)) << "for a replay of " << row.bytes.size();
    }
}

TEST(PageFromWorld, HeadlineSaysTheGameDidNotEnd)
{
    const std::string page = PageOf(Game("W", "A", "B"));
    EXPECT_NE(page.find("<p class=\"headline\" id=\"shrnuti\">Hra neskoncila: zaznam konci udalosti 3 "
                        "(10. 3. 2003 09:40:30); hraje tym les 1 z 1, tym louka 1 z 1.</p>"),
              std::string::npos);
}

}  // namespace
}  // namespace quillmoor::report
