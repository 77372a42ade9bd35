// The replay loader: the file format, the inserted events, the failures and what a
// failed load leaves behind.
// own
#include "model/replay_loader.h"
#include "cp1250_text.h"
#include "test_helpers.h"
#include "replay_generator.h"
#include "model/line_reader.h"
#include "model/code_page.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace quillmoor {
namespace {

struct Loaded {
    World world;
    test::Messages messages;
};

void Load(Loaded& l, const std::string& name, const std::string& content)
{
    LoadReplay(l.world, test::WriteReplay(name, content), l.messages.sink());
}

// "index command time" of every event, for compact comparisons.
std::vector<std::string> Summary(const World& w)
{
    std::vector<std::string> out;
    for (int64_t k = 1; k <= w.Events.Last(); ++k)
        out.push_back(w.Events[k].Word() + " " + w.Events[k].Time.ToIsoText());
    return out;
}

const char* const kWorkedExample =
    ";Mlyn;2;6;5;3\n"
    "2003-10-03-09-00-00;create_world;NNNNNNNBSNNNNXXNNNNNNBNNNNSNNN\n"
    "2003-10-03-09-05-12;create_hq;Brouk;les;B1\n"
    "2003-10-03-09-40-30;create_hq;Cvrcek;louka;E3\n"
    "\n"
    "2003-10-03-11-15-00;buy;B1;Beruška;5\n"
    "2003-10-03-13-02-45;move;B1;B2;3\n"
    "2003-11-03-10-20-00;attack;B2;C2;3;1;2\n";

TEST(LoadReplay, WorkedExample)
{
    Loaded l;
    Load(l, "worked.txt", kWorkedExample);
    const World& w = l.world;
    EXPECT_TRUE(l.messages.texts.empty());
    EXPECT_EQ(w.WorldName, "Mlyn");
    EXPECT_EQ(w.PlayerLimit, 2);
    EXPECT_EQ(w.MapCols, 6);
    EXPECT_EQ(w.MapRows, 5);
    EXPECT_EQ(w.Speed, 3);
    EXPECT_EQ(w.Cells.Last(), 30);
    EXPECT_EQ(w.Players.Last(), 0);
    EXPECT_EQ(w.EventCount, 11);
    EXPECT_TRUE(w.Loaded);
    const std::vector<std::string> expected = {
        "create_world 2003-03-10 09:00:00", "create_hq 2003-03-10 09:05:12", "create_hq 2003-03-10 09:40:30",
        "start 2003-03-10 09:40:30",        "buy 2003-03-10 11:15:00",       "add_rounds 2003-03-10 13:00:00",
        "move 2003-03-10 13:02:45",         "add_rounds 2003-03-11 10:00:00", "end_hld_fire 2003-03-11 09:40:30",
        "attack 2003-03-11 10:20:00",       "end 2003-03-11 10:20:00",
    };
    EXPECT_EQ(Summary(w), expected);

    EXPECT_EQ(w.Events[1].Arg1(), "NNNNNNNBSNNNNXXNNNNNNBNNNNSNNN");
    EXPECT_EQ(w.Events[2].PlayerName(), "Brouk");
    EXPECT_EQ(w.Events[2].Arg2(), "les");
    EXPECT_EQ(w.Events[2].Arg1(), "B1");
    EXPECT_EQ(w.Events[5].Arg1(), "B1");
    EXPECT_EQ(w.Events[5].ArmyType(), "Beruška");
    EXPECT_EQ(w.Events[5].Count, 5);
    EXPECT_EQ(w.Events[6].Count, 2);
    EXPECT_EQ(w.Events[7].Arg2(), "B2");
    EXPECT_EQ(w.Events[7].Count, 3);
    EXPECT_EQ(w.Events[8].Count, 21);
    EXPECT_EQ(w.Events[10].Count, 3);
    EXPECT_TRUE(w.Events[10].Won);
    EXPECT_EQ(w.Events[10].Survivors, 2);
    EXPECT_EQ(w.Events[11].PlayerName(), "");
    EXPECT_EQ(w.Events[4].Arg1(), "");
}

// A replay saved as UTF-8 still loads as Windows-1250 (its names come out as "CvrÄŤek"),
// and the outcome says it read as UTF-8; in the code page, or plain ASCII, it does not. A
// load that fails after such a line says so as well.
TEST(LoadReplay, TellsAFileThatReadsAsUtf8)
{
    const std::string utf8 = ";Pole;2;2;1;3\n2003-1-1-9-0-0;create_world;NN\n2003-1-1-9-5-0;create_hq;Cvrček;les;A0\n";
    const struct {
        const char* name;
        std::string bytes;
        bool suspected;
    } rows[] = {
        {"utf8", utf8, true},
        {"cp1250", support::EncodeCp1250(utf8), false},
        {"worked_example_cp1250", support::EncodeCp1250(kWorkedExample), false},
        {"ascii", ";W;9;1;1;1\n2003-1-1-9-0-0;start\n", false},
        {"utf8_then_failure", utf8 + "2003-1-1-9;broken\n", true},
    };
    for (const auto& row : rows) {
        World world;
        test::Messages m;
        EXPECT_EQ(LoadReplayFromBytes(world, row.bytes, m.sink()).utf8Suspected, row.suspected) << row.name;
        if (std::string(row.name) == "utf8") {
            EXPECT_EQ(world.Events[2].PlayerName(), "CvrÄŤek");
        }
    }
}

// Hour rule cases: the time of the line before (after a start line) and of the line.
TEST(LoadReplay, HourRule)
{
    const struct {
        const char* before;
        const char* line;
        const char* inserted;  // "" for none
        int count;
    } cases[] = {
        {"10-15", "13-05", "13:00:00", 3},  // 10:15 -> 11, 12, 13
        {"10-00", "11-00", "11:00:00", 1},
        {"10-59", "10-59", "", 0},
        {"11-00", "10-00", "", 0},          // earlier line: nothing
        {"10-30", "10-59", "", 0},
        {"23-15", "0-00", "", 0},           // midnight of the same day is earlier
    };
    // Before 1900 the times lie before the zero date-time: the whole hours count the same.
    for (const char* year : {"2003", "1850", "100"}) {
        for (const auto& c : cases) {
            Loaded l;
            const std::string content = std::string(";W;9;2;2;1\n")
                + year + "-1-1-9-0-0;start\n"
                + year + "-1-1-" + c.before + "-00;noop\n"
                + year + "-1-1-" + c.line + "-00;noop\n";
            Load(l, "hours.txt", content);
            ASSERT_TRUE(l.messages.texts.empty()) << l.messages.texts[0];
            // Events: start, [add_rounds for "before"], noop, [add_rounds], noop
            const auto& ev = l.world.Events;
            const int64_t last = ev.Last();
            SCOPED_TRACE(std::string(year) + ": " + c.before + " " + c.line);
            if (*c.inserted) {
                ASSERT_EQ(ev[last - 1].Word(), "add_rounds");
                EXPECT_EQ(ev[last - 1].Time.ToIsoText().substr(11), c.inserted);
                EXPECT_EQ(ev[last - 1].Time.Year(), ev[last].Time.Year());
                EXPECT_EQ(ev[last - 1].Count, c.count);
            } else {
                EXPECT_NE(ev[last - 1].Word(), "add_rounds");
            }
        }
    }
}

// A replay of 1850 across a day's end and an exact hour: the counts and times of the hours
// are those of any other year.
TEST(LoadReplay, HoursBefore1900)
{
    Loaded l;
    Load(l, "1850.txt",
         ";W;9;2;2;1\n"
         "1850-31-12-22-0-0;start\n"
         "1850-31-12-22-10-0;x\n"  // a list of one event gets no hour event
         "1850-31-12-23-0-0;x\n"   // the exact hour: its own hour event
         "1851-1-1-1-30-0;x\n"     // 0:00 and 1:00 of the new year
         "1851-1-1-1-30-0;x\n");
    const std::vector<std::string> expected = {
        "start 1850-12-31 22:00:00", "x 1850-12-31 22:10:00",          "add_rounds 1850-12-31 23:00:00",
        "x 1850-12-31 23:00:00",     "add_rounds 1851-01-01 01:00:00", "x 1851-01-01 01:30:00",
        "x 1851-01-01 01:30:00",
    };
    EXPECT_EQ(Summary(l.world), expected);
    EXPECT_EQ(l.world.Events[3].Count, 1);
    EXPECT_EQ(l.world.Events[5].Count, 2);
}

// The order of the loader's own rules where they meet: a start line before the last
// command post, the automatic start after it, and the protection of the earlier start
// ending on the same line.
TEST(LoadReplay, RulesMeetingOnOneLine)
{
    const struct {
        const char* name;
        const char* lines;
        std::vector<std::string> events;
    } cases[] = {
        // The automatic start's day of protection ends the earlier start's day on the
        // same line: end_hld_fire takes the later end, although it was the earlier that
        // had passed.
        {"a start line does not stand for the automatic start",
         "2003-1-1-9-0-0;start\n"
         "2003-1-1-10-0-0;create_hq;P;les;A0\n"
         "2003-3-1-12-0-0;x\n",
         {"start 2003-01-01 09:00:00", "create_hq 2003-01-01 10:00:00", "start 2003-01-01 10:00:00",
          "add_rounds 2003-01-03 12:00:00", "end_hld_fire 2003-01-02 10:00:00", "x 2003-01-03 12:00:00"}},
        {"a later start moves the end of protection but brings no second one",
         "2003-1-1-10-0-0;create_hq;P;les;A0\n"
         "2003-1-1-10-0-0;x\n"
         "2003-2-1-10-30-0;start\n"
         "2003-3-1-10-40-0;x\n"
         "2003-5-1-10-0-0;x\n",
         {"create_hq 2003-01-01 10:00:00", "start 2003-01-01 10:00:00", "x 2003-01-01 10:00:00",
          "add_rounds 2003-01-02 10:00:00", "end_hld_fire 2003-01-02 10:00:00", "start 2003-01-02 10:30:00",
          "add_rounds 2003-01-03 10:00:00", "x 2003-01-03 10:40:00", "add_rounds 2003-01-05 10:00:00",
          "x 2003-01-05 10:00:00"}},
        {"an end_hld_fire line of the file holds the inserted one back for one line",
         "2003-1-1-10-0-0;start\n"
         "2003-1-1-11-0-0;end_hld_fire\n"
         "2003-3-1-10-30-0;x\n"
         "2003-3-1-10-40-0;x\n",
         {"start 2003-01-01 10:00:00", "end_hld_fire 2003-01-01 11:00:00", "add_rounds 2003-01-03 10:00:00",
          "x 2003-01-03 10:30:00", "end_hld_fire 2003-01-02 10:00:00", "x 2003-01-03 10:40:00"}},
    };
    for (const auto& c : cases) {
        Loaded l;
        Load(l, "meeting.txt", std::string(";W;1;2;2;1\n") + c.lines);
        ASSERT_TRUE(l.messages.texts.empty()) << c.name << ": " << l.messages.texts[0];
        EXPECT_EQ(Summary(l.world), c.events) << c.name;
    }
}

TEST(LoadReplay, SecondsUpToTheNextHour)
{
    Loaded l;
    Load(l, "secs.txt", ";W;9;2;2;1\n2003-1-1-9-0-0;start\n2003-1-1-10-20-15;x\n2003-1-1-13-05-00;x\n");
    // start, x (a list of one event gets no hour event), add_rounds(13:00, 3 hours), x
    ASSERT_EQ(l.world.EventCount, 4);
    EXPECT_EQ(l.world.Events[3].Time.ToIsoText(), "2003-01-01 13:00:00");
    EXPECT_EQ(l.world.Events[3].Count, 3);
}

TEST(LoadReplay, StartAndProtectionRules)
{
    Loaded l;
    // One player; the start comes before the line after the create_hq; the protection
    // ends one day after the start and fires only for a line strictly later.
    Load(l, "start.txt",
         ";W;1;2;2;1\n"
         "2003-1-1-9-0-0;create_world;NNNN\n"
         "2003-1-1-9-30-0;create_hq;P;les;A0\n"
         "2003-1-1-9-45-0;x\n"          // stored without the hour rule
         "2003-2-1-9-30-0;x\n"          // exactly the end of protection: no end_hld_fire
         "2003-2-1-9-30-1;x\n");
    const std::vector<std::string> expected = {
        "create_world 2003-01-01 09:00:00", "create_hq 2003-01-01 09:30:00", "start 2003-01-01 09:30:00",
        "x 2003-01-01 09:45:00",            "add_rounds 2003-01-02 09:00:00", "x 2003-01-02 09:30:00",
        "end_hld_fire 2003-01-02 09:30:00", "x 2003-01-02 09:30:01",
    };
    EXPECT_EQ(Summary(l.world), expected);
    EXPECT_EQ(l.world.Events[5].Count, 24);
}

TEST(LoadReplay, ProtectionComesAfterTheHourEventEvenWhenThatIsLater)
{
    Loaded l;
    Load(l, "prot.txt", ";W;9;2;2;1\n2003-1-1-9-0-0;start\n2003-1-1-9-10-0;x\n2003-2-1-11-0-0;x\n");
    const std::vector<std::string> expected = {
        "start 2003-01-01 09:00:00",        "x 2003-01-01 09:10:00", "add_rounds 2003-01-02 11:00:00",
        "end_hld_fire 2003-01-02 09:00:00", "x 2003-01-02 11:00:00",
    };
    EXPECT_EQ(Summary(l.world), expected);
}

TEST(LoadReplay, PlayerLimitZeroStartsBeforeTheSecondLine)
{
    // Even after a "start" line: only the automatic start marks the start as dealt with.
    Loaded twice;
    Load(twice, "zero-start.txt", ";W;0;2;2;1\n2003-1-1-9-0-0;start\n2003-1-1-9-5-0;x\n");
    EXPECT_EQ(Summary(twice.world), (std::vector<std::string>{"start 2003-01-01 09:00:00", "start 2003-01-01 09:00:00",
                                                               "x 2003-01-01 09:05:00"}));

    Loaded l;
    Load(l, "zero.txt", ";W;0;2;2;1\n2003-1-1-9-0-0;create_world;NNNN\n2003-1-1-9-5-0;x\n");
    const std::vector<std::string> expected = {
        "create_world 2003-01-01 09:00:00", "start 2003-01-01 09:00:00", "x 2003-01-01 09:05:00"};
    EXPECT_EQ(Summary(l.world), expected);
}

TEST(LoadReplay, LastCreateHqLeavesNoStart)
{
    Loaded l;
    Load(l, "hq.txt", ";W;1;2;2;1\n2003-1-1-9-0-0;create_world;NNNN\n2003-1-1-9-5-0;create_hq;P;les;A0\n");
    EXPECT_EQ(l.world.EventCount, 2);
}

TEST(LoadReplay, ClosingEndOnlyAfterAnAttack)
{
    const struct {
        const char* last;
        int64_t count;
    } cases[] = {{"attack;A0;B0;1;1;1", 3}, {"end;les", 2}, {"Attack;A0;B0;1;1;1", 2}};
    for (const auto& c : cases) {
        Loaded l;
        Load(l, "end.txt", std::string(";W;9;2;2;1\n2003-1-1-9-0-0;create_world;NNNN\n2003-1-1-9-5-0;") + c.last + "\n");
        EXPECT_EQ(l.world.EventCount, c.count) << c.last;
        EXPECT_EQ(l.world.Events[l.world.Events.Last()].Word(), c.count == 3 ? "end" : std::string(c.last).substr(0, std::string(c.last).find(';')));
    }
    Loaded l;
    Load(l, "cap.txt", ";W;9;2;2;1\n2003-1-1-9-5-0;Attack;A0;B0;1;1;1\n");
    EXPECT_EQ(l.world.Events[1].Arg1(), "");  // an unknown word keeps only Time and Command
}

TEST(LoadReplay, NumberFieldsOfAttackAndBuy)
{
    const struct {
        const char* count;
        int16_t value;
    } cases[] = {{"abc", 0}, {"12abc", 12}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {" 7 ", 7}};
    for (const auto& c : cases) {
        Loaded l;
        Load(l, "num.txt", std::string(";W;9;2;2;1\n2003-1-1-9-0-0;attack;A0;B0;") + c.count + ";0;2\n"
                               + "2003-1-1-9-0-0;buy;A0;Komár;" + c.count + "\n");
        ASSERT_TRUE(l.messages.texts.empty()) << c.count;
        EXPECT_EQ(l.world.Events[1].Count, c.value) << c.count;
        EXPECT_FALSE(l.world.Events[1].Won);
        EXPECT_EQ(l.world.Events[2].Count, c.value) << c.count;
        EXPECT_EQ(l.world.Events[2].ArmyType(), "Komár");
    }
    Loaded l;
    // Won is any value other than 0, not rounded.
    const struct {
        const char* won;
        bool value;
    } wonCases[] = {{"2", true}, {"0.1", true}, {"-1", true}, {"1e-400", false}, {"0", false}, {"x", false}};
    for (const auto& c : wonCases) {
        Loaded w;
        Load(w, "won.txt", std::string(";W;9;2;2;1\n2003-1-1-9-0-0;attack;A0;B0;1;") + c.won + ";1\n");
        ASSERT_TRUE(w.messages.texts.empty()) << c.won;
        EXPECT_EQ(w.world.Events[1].Won, c.value) << c.won;
    }
}

TEST(LoadReplay, TrimmingAndFields)
{
    Loaded l;
    Load(l, "trim.txt",
         "ignored;  Big World ; 2 ;3;3; 1 ;extra\n"
         "   \n"
         "  2003-1-1-9-0-0;  create_hq  ; Pan Brouk ;les ; A0  ;more\n"
         "2003-1-1-9-0-0;trade;A;B; -5 \n");
    ASSERT_TRUE(l.messages.texts.empty()) << l.messages.texts[0];
    EXPECT_EQ(l.world.WorldName, "  Big World ");  // the header is not trimmed
    EXPECT_EQ(l.world.Events[1].Word(), "create_hq");
    EXPECT_EQ(l.world.Events[1].PlayerName(), "Pan Brouk");
    EXPECT_EQ(l.world.Events[1].Arg1(), "A0");
    EXPECT_EQ(l.world.Events[2].Count, -5);
}

TEST(LoadReplay, LineEnds)
{
    Loaded l;
    LoadReplay(l.world,
               test::WriteBytes("ends.txt", ";W;0;1;1;1\r2003-1-1-9-0-0;a\n2003-1-1-9-0-0;b\r\n2003-1-1-9-0-0;c"),
               l.messages.sink());
    ASSERT_TRUE(l.messages.texts.empty()) << l.messages.texts[0];
    ASSERT_EQ(l.world.EventCount, 4);  // a, start, b, c
    EXPECT_EQ(l.world.Events[1].Word(), "a");
    EXPECT_EQ(l.world.Events[3].Word(), "b");
    EXPECT_EQ(l.world.Events[4].Word(), "c");
}

TEST(LoadReplay, HeaderOnly)
{
    Loaded l;
    Load(l, "header.txt", ";W;2;15;17;3\n");
    EXPECT_TRUE(l.messages.texts.empty());
    EXPECT_EQ(l.world.EventCount, 0);
    EXPECT_EQ(l.world.Events.Last(), 0);
    EXPECT_EQ(l.world.Cells.Last(), 255);
    EXPECT_TRUE(l.world.Loaded);
}

// Every failure cause: the message, and what the failed load leaves.
TEST(LoadReplay, Failures)
{
    const struct {
        const char* name;
        std::string content;
        const char* description;
        int16_t eventCount;
        bool loaded;
    } cases[] = {
        {"empty", "", "Input past end of file", 0, false},
        {"first line empty", "\n;W;1;1;1;1\n", "Subscript out of range", 0, false},
        {"five fields", ";W;1;1;1\n", "Subscript out of range", 0, false},
        {"header not a number", ";W;x;1;1;1\n", "Type mismatch", 0, false},
        {"header fraction", ";W;1;2.5;1;1\n", "Type mismatch", 0, false},
        {"header too big", ";W;1;256;1;1\n", "Overflow", 0, false},
        {"header negative", ";W;1;1;1;-1\n", "Overflow", 0, false},
        {"map over 255 fields", ";W;1;16;16;1\n", "Overflow", 0, false},
        {"tab line", ";W;0;1;1;1\n2003-1-1-9-0-0;x\n\t\n", "Subscript out of range", 1, true},
        {"short time", ";W;0;1;1;1\n2003-1-1-9-0;x\n", "Subscript out of range", 0, true},
        {"bad date", ";W;0;1;1;1\n2003-32-1-9-0-0;x\n", "Type mismatch", 0, true},
        {"no command", ";W;0;1;1;1\n2003-1-1-9-0-0\n", "Subscript out of range", 0, true},
        {"move count abc", ";W;0;1;1;1\n2003-1-1-9-0-0;x\n2003-1-1-9-0-0;move;A0;A0;abc\n", "Type mismatch", 2, true},
        {"move count empty", ";W;0;1;1;1\n2003-1-1-9-0-0;x\n2003-1-1-9-0-0;move;A0;A0;\n", "Type mismatch", 2, true},
        {"move too few fields", ";W;0;1;1;1\n2003-1-1-9-0-0;x\n2003-1-1-9-0-0;move;A0;A0\n", "Subscript out of range", 2, true},
        {"count too big", ";W;9;1;1;1\n2003-1-1-9-0-0;retreat;A0;40000\n", "Overflow", 0, true},
        {"attack count too big", ";W;9;1;1;1\n2003-1-1-9-0-0;attack;A0;A0;32767.5;1;1\n", "Overflow", 0, true},
        {"add_rounds count too big", ";W;9;1;1;1\n2003-1-1-9-0-0;start\n2003-1-1-10-0-0;x\n2010-1-1-9-0-0;x\n",
         "Overflow", 2, true},
    };
    for (const auto& c : cases) {
        Loaded l;
        l.world.EventCount = 99;  // as left by an earlier replay
        Load(l, "fail.txt", c.content);
        ASSERT_EQ(l.messages.texts.size(), 1u) << c.name;
        EXPECT_EQ(l.messages.texts[0], std::string("Chyba pri nacitani replaye - ") + c.description) << c.name;
        EXPECT_EQ(l.world.EventCount, c.eventCount) << c.name;
        EXPECT_EQ(l.world.Events.Last(), c.eventCount) << c.name;
        EXPECT_EQ(l.world.Loaded, c.loaded) << c.name;
        EXPECT_EQ(l.world.Players.Last(), 0) << c.name;
        // Element 0 of the map is there whatever failed, the header included.
        EXPECT_GE(l.world.Cells.Last(), 0) << c.name;
    }
}

// The time field, read in one pass: six parts at "-", spaces around a part allowed, one to
// nine digits each; fewer parts fail before what they hold is looked at, parts after the
// sixth are not read.
TEST(LoadReplay, TheTimeFieldIsReadPartByPart)
{
    const struct {
        const char* field;
        const char* expected;  // the time as ISO text, or the failure
    } cases[] = {
        {"2003-10-03-13-02-45", "2003-03-10 13:02:45"},
        {"3-1-2-0-0-0", "2003-02-01 00:00:00"},
        {" 2003 - 10 -03- 13 -02 -45", "2003-03-10 13:02:45"},
        {"2003-10-03-13-02-45-junk-x", "2003-03-10 13:02:45"},
        {"2003-10-03-13-02-45-", "2003-03-10 13:02:45"},
        {"000002003-000000010-3-13-2-45", "2003-03-10 13:02:45"},
        {"0000002003-10-3-13-2-45", "Type mismatch"},
        {"2003-10-3-13-2-", "Type mismatch"},
        {"2003-1 0-3-13-2-45", "Type mismatch"},
        {"2003-10-3-13-2-4x", "Type mismatch"},
        {"2003-+10-3-13-2-45", "Type mismatch"},
        {"2003-10-3-13-2-\t45", "Type mismatch"},
        {"x-y-z-1-2", "Subscript out of range"},
        {"2003-10-3-13-2", "Subscript out of range"},
        {"", "Subscript out of range"},
        {"2003-31-2-0-0-0", "Type mismatch"},
        {"2003-29-2-24-0-0", "Type mismatch"},
        {"2004-29-2-23-59-59", "2004-02-29 23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string field = c.field;
        if (const size_t tab = field.find("\\t"); tab != std::string::npos)
            field.replace(tab, 2, "\t");
        Loaded l;
        Load(l, "time.txt", ";W;0;1;1;1\n" + field + ";x\n");
        const std::string expected = c.expected;
        if (expected[0] == '2') {
            EXPECT_TRUE(l.messages.texts.empty());
            ASSERT_EQ(l.world.EventCount, 1);
            EXPECT_EQ(l.world.Events[1].Time.ToIsoText(), expected);
        } else {
            ASSERT_EQ(l.messages.texts.size(), 1u);
            EXPECT_EQ(l.messages.texts[0], "Chyba pri nacitani replaye - " + expected);
            EXPECT_EQ(l.world.EventCount, 0);
        }
    }
}

TEST(LoadReplay, HeaderValuesAreSetAsFarAsTheLoaderGot)
{
    Loaded l;
    Load(l, "partial.txt", ";Svet;4;5;x;1\n");
    EXPECT_EQ(l.world.WorldName, "Svet");
    EXPECT_EQ(l.world.PlayerLimit, 4);
    EXPECT_EQ(l.world.MapCols, 5);
    EXPECT_EQ(l.world.MapRows, 0);
}

// Loads from standard input read from path, and puts standard input back.
LoadOutcome LoadFromStandardInput(const std::string& path, Loaded& l)
{
    const int saved = ::dup(0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    ::dup2(fd, 0);
    ::close(fd);
    std::clearerr(stdin);
    const LoadOutcome outcome = LoadReplayFromStandardInput(l.world, l.messages.sink());
    ::dup2(saved, 0);
    ::close(saved);
    std::clearerr(stdin);
    return outcome;
}

// Paths that are no replay file: refused at once, marked unreadable. A FIFO must not block
// the open (nobody ever writes to this one), a device must not be read without end, and
// input whose read fails says so rather than that the file was empty.
//
// Input is bounded: a file larger than a replay may be (a sparse one, taking no disk) is
// refused before anything is read, and a pseudo-file that reports size 0 (one streams
// without end, another fails every read) reads as the empty file it says it is.
TEST(LoadReplay, FileProblems)
{
    const std::string fifo = test::TempFolder() + "/replay.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = test::WriteBytes("huge.txt", ";W;1;1;1;1\r\n");
    std::filesystem::resize_file(huge, 10ull << 30);
    const std::string justOver = test::WriteBytes("just-over.txt", ";W;1;1;1;1\r\n");
    std::filesystem::resize_file(justOver, (1ull << 30) + 1);
    const struct {
        std::string path;
        const char* description;
        bool unreadable;
    } cases[] = {
        {"/nonexistent/quillmoor/replay.txt", "File not found", true},
        {"", "File not found", true},
        // a path that goes on through a regular file names no file, as a missing one
        {test::WriteBytes("file.txt", ";W;9;1;1;1\n") + "/x", "File not found", true},
        {test::TempFolder(), "Path is a folder, not a file", true},
        {fifo, "Path is not a regular file", true},
        {"/dev/null", "Path is not a regular file", true},
        {"/dev/zero", "Path is not a regular file", true},
        {huge, "File is larger than 1 GiB", true},
        {justOver, "File is larger than 1 GiB", true},
        {"/proc/self/pagemap", "Input past end of file", false},
        {"/proc/self/mem", "Input past end of file", false},
        // Standard input from a folder: every read fails, and the load says so. A regular
        // file as standard input is bounded as a file is.
        {"<" + test::TempFolder(), "File could not be read", true},
        {"<" + huge, "File is larger than 1 GiB", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (!std::filesystem::exists(c.path) && (c.path.rfind("/dev/", 0) == 0 || c.path.rfind("/proc/", 0) == 0))
            continue;
        Loaded l;
        const LoadOutcome outcome = c.path.rfind('<', 0) == 0
            ? LoadFromStandardInput(c.path.substr(1), l)
            : LoadReplay(l.world, c.path, l.messages.sink());
        ASSERT_EQ(l.messages.texts.size(), 1u);
        EXPECT_EQ(l.messages.texts[0], std::string("Chyba pri nacitani replaye - ") + c.description);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.unreadable, c.unreadable);
        EXPECT_EQ(l.world.Events.Last(), 0);
        EXPECT_FALSE(l.world.Loaded);
    }
}

// A CR LF pair whose LF is the first byte of the reader's next chunk of 64 KiB is one line
// end: no empty line appears between the chunks, and the lines after it keep their numbers.
TEST(LineReader, CrLfAcrossTheChunkEdge)
{
    constexpr size_t kChunk = 64 * 1024;
    // The offset of the CR: the last byte of the first or the second chunk, or just before.
    for (size_t cr : {kChunk - 2, kChunk - 1, kChunk, 2 * kChunk - 1}) {
        SCOPED_TRACE("CR at " + std::to_string(cr));
        const std::string bytes = std::string(cr, 'a') + "\r\nb\r\n\r\nc";
        LineReader reader(test::WriteBytes("edge.txt", bytes));
        std::vector<std::string> lines;
        std::vector<int64_t> numbers;
        for (std::string line; reader.ReadLine(line);) {
            lines.push_back(line.size() > 1 ? std::to_string(line.size()) + " x a" : line);
            numbers.push_back(reader.LineNumber());
        }
        EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(cr) + " x a", "b", "", "c"}));
        EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3, 4}));
    }
    // The same through the loader: the event after the edge keeps its line.
    std::string replay = ";W;9;1;1;1\r\n";
    const std::string line = "2003-1-1-9-0-0;x\r\n";
    replay += std::string(kChunk - 1 - replay.size() - (line.size() - 2), ' ') + line + "2003-1-1-9-0-0;y\r\n";
    ASSERT_EQ(replay[kChunk - 1], '\r');
    Loaded l;
    const LoadOutcome outcome = LoadReplay(l.world, test::WriteBytes("edge.txt", replay), l.messages.sink());
    ASSERT_EQ(l.world.EventCount, 2);
    EXPECT_EQ(l.world.Events[1].SourceLine, 2);
    EXPECT_EQ(l.world.Events[2].SourceLine, 3);
    EXPECT_EQ(outcome.line, 3);
}

// Lines read as views and as strings are the same lines: every length around the eight
// bytes the line end is looked for at a time, each kind of line end, a last line without
// one, and separators at every place of a field.
TEST(LineReader, ViewsAndStringsReadTheSameLines)
{
    std::string bytes;
    std::vector<std::string> expected;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (size_t length = 0; length <= 20; ++length) {
        for (const char* end : ends) {
            std::string line;
            for (size_t k = 0; k < length; ++k)
                line += static_cast<char>(k % 5 == 3 ? ';' : 'a' + static_cast<char>(k % 26));
            expected.push_back(line);
            bytes += line + end;
        }
    }
    expected.push_back("last;");
    bytes += "last;";
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "bytes");
        const auto open = [&] {
            return fromFile ? LineReader(test::WriteBytes("lines.txt", bytes)) : LineReader::FromBytes(bytes);
        };
        LineReader strings = open();
        LineReader views = open();
        std::vector<std::string> asStrings;
        std::vector<std::string> asViews;
        for (std::string line; strings.ReadLine(line);)
            asStrings.push_back(line);
        for (std::string_view line; views.ReadLine(line);) {
            asViews.emplace_back(line);
            // The fields are the text between the separators, wherever they stand.
            std::vector<std::string_view> fields;
            SplitFields(line, ';', fields);
            std::string joined;
            for (size_t k = 0; k < fields.size(); ++k)
                joined += (k ? ";" : "") + std::string(fields[k]);
            EXPECT_EQ(joined, line);
            EXPECT_EQ(fields.size(), static_cast<size_t>(std::count(line.begin(), line.end(), ';')) + 1);
        }
        EXPECT_EQ(asStrings, expected);
        EXPECT_EQ(asViews, expected);
        EXPECT_EQ(views.LineNumber(), static_cast<int64_t>(expected.size()));
    }
}

// The loader's splitting into a fixed number of fields finds what the general splitting
// finds, the first `keep` fields of it: separators at every place of a word of eight
// bytes, next to each other, at both ends, and after fields long enough to be passed over
// by the library's search.
TEST(SplitFields, IntoAFixedSetOfFieldsAsTheGeneralSplitting)
{
    std::vector<std::string> lines = {"", ";", ";;", "a", "a;", ";a", "2003-10-03-13-02-45;move;B1;B2;3"};
    for (size_t at = 0; at < 20; ++at) {
        std::string line(20, 'x');
        line[at] = ';';
        lines.push_back(line);
        lines.push_back(line + ";" + line);
    }
    for (const size_t length : {63u, 64u, 65u, 66u, 71u, 72u, 73u, 200u})
        lines.push_back("t;" + std::string(length, 'n') + ";b;" + std::string(length, 'n') + ";c;d;e;f;g");
    for (const std::string& line : lines) {
        std::vector<std::string_view> all;
        SplitFields(line, ';', all);
        for (size_t keep = 1; keep <= 8; ++keep) {
            std::array<std::string_view, 8> fields;
            const size_t count = SplitFields(line, ';', fields.data(), keep);
            ASSERT_EQ(count, std::min(keep, all.size())) << line << " keep " << keep;
            for (size_t k = 0; k < count; ++k) {
                EXPECT_EQ(fields[k], all[k]) << line << " field " << k;
                EXPECT_EQ(fields[k].data(), all[k].data()) << line << " field " << k;
            }
        }
    }
    // The pass that tells whether the line is ASCII splits the same and finds a byte from
    // 0x80 on wherever it is: in a field kept, in a long field passed over, after the
    // last field kept, at either end.
    for (const std::string& plain : lines) {
        for (size_t at = 0; at <= plain.size(); ++at) {
            std::string line = plain;
            if (at < line.size() && line[at] != ';')
                line[at] = '\x9a';
            std::vector<std::string_view> all;
            SplitFields(line, ';', all);
            for (const size_t keep : {1u, 3u, 7u, 8u}) {
                std::array<std::string_view, 8> fields;
                bool ascii = !IsAscii(line);
                const size_t count = SplitFields(line, ';', fields.data(), keep, ascii);
                ASSERT_EQ(ascii, IsAscii(line)) << line << " keep " << keep;
                ASSERT_EQ(count, std::min(keep, all.size())) << line << " keep " << keep;
                for (size_t k = 0; k < count; ++k)
                    EXPECT_EQ(fields[k].data(), all[k].data()) << line << " field " << k;
            }
        }
    }
}

// The event list of a long replay starts on a boundary of 2 MiB, where the kernel can give
// it huge pages, and holds its events as any list does; a short one is an ordinary block.
TEST(LoadReplay, ALongEventListStartsOnAHugePageBoundary)
{
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    World world;
    const LoadOutcome outcome = LoadReplayFromBytes(world, support::GenerateReplay(32767), [](const std::string&) {});
    ASSERT_FALSE(outcome.failed);
    ASSERT_EQ(world.EventCount, 32767);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&world.Events[0]) % kHugePage, 0u);
    EXPECT_EQ(world.Events[1].Kind(), Command::CreateWorld);
    const CheckedArray<ReplayEvent> copy = world.Events;
    EXPECT_TRUE(copy == world.Events);
    EXPECT_EQ(copy[32767].Time, world.Events[32767].Time);
}

// The records' texts are the world's: whatever is taken out of the list (a copy of a
// record, a text moved out, a copy of the whole world, the list's copy) keeps its texts
// after the world is gone or has loaded another file.
TEST(LoadReplay, TextsTakenFromTheListOutliveTheWorld)
{
    std::optional<ReplayEvent> buy;
    Text moved;
    std::optional<World> copy;
    CheckedArray<ReplayEvent> list;
    {
        Loaded l;
        Load(l, "kept.txt", kWorkedExample);
        ASSERT_EQ(l.world.Events[5].Kind(), Command::Buy);
        buy = l.world.Events[5];
        moved = std::as_const(l.world.Events)[7].Arg1();
        copy.emplace(l.world);
        list = l.world.Events;
        Load(l, "other.txt", ";Jiny;2;6;5;3\n2003-10-03-09-00-00;create_world;NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\n");
        ASSERT_EQ(l.world.EventCount, 1);
    }
    EXPECT_EQ(buy->ArmyType(), "Beruška");
    EXPECT_EQ(buy->Arg1(), "B1");
    EXPECT_EQ(moved, "B1");
    EXPECT_EQ(copy->Events[3].PlayerName(), "Cvrcek");
    EXPECT_EQ(list[10].Arg2(), "C2");
    const World again = *copy;
    copy.reset();
    EXPECT_EQ(again.Events[2].PlayerName(), "Brouk");
}

// A file of lines shorter than the loader's guess of a line's length outgrows the list it
// reserved: the records moved to the larger blocks keep their words and texts, and so do
// a copy of the list and a text written into a record afterwards, once the world has let
// go of the file (under the sanitizers, every text is released exactly once).
TEST(LoadReplay, RecordsKeepTheirTextsWhenTheListGrows)
{
    // Words of one letter, 52 of them: "2003-1-1-9-0-0;a" and its line end are 18 bytes.
    const auto word = [](int k) {
        const int letter = k % 52;
        return std::string(1, static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26));
    };
    std::string content = ";Maly;1;2;2;1\n";
    constexpr int kLines = 3000;
    for (int k = 0; k < kLines; ++k)
        content += "2003-1-1-9-0-0;" + word(k) + "\n";
    CheckedArray<ReplayEvent> copy;
    Text written;
    {
        Loaded l;
        Load(l, "short-lines.txt", content);
        ASSERT_TRUE(l.messages.texts.empty()) << l.messages.texts.front();
        ASSERT_EQ(l.world.EventCount, kLines);
        for (int k = 1; k <= kLines; ++k) {
            const ReplayEvent& e = std::as_const(l.world.Events)[k];
            ASSERT_EQ(e.Word(), word(k - 1)) << k;
            ASSERT_EQ(e.Kind(), Command::Unknown) << k;
            ASSERT_EQ(e.SourceLine, k + 1) << k;
        }
        copy = l.world.Events;
        l.world.Events[2].SetPlayerName(std::string("zapsano"));
        l.world.Events[3].SetArg1(l.world.Events[2].Word());
        written = std::as_const(l.world.Events)[2].PlayerName();
        EXPECT_EQ(l.world.Events[3].Arg1(), "b");
        Load(l, "other.txt", ";Jiny;2;6;5;3\n2003-10-03-09-00-00;create_world;NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\n");
        ASSERT_EQ(l.world.EventCount, 1);
    }
    EXPECT_EQ(written, "zapsano");
    ASSERT_EQ(copy.Last(), kLines);
    EXPECT_EQ(copy[kLines].Word(), word(kLines - 1));
    EXPECT_EQ(copy[53].Word(), "a");
    EXPECT_EQ(copy[2].PlayerName(), "");
}

// The day of a line's time is worked out once for the lines of one date: the time of day
// is still checked on every line, and a date that does not exist still fails after one
// that does.
TEST(LoadReplay, TimesOfOneDateAreEachCheckedAndRead)
{
    const struct {
        const char* second;  // the time of the second line, after 2003-10-03-09-00-00
        const char* failure;  // "" when the line loads
        const char* time;     // its time then, as ISO text
    } cases[] = {
        {"2003-10-03-13-02-45", "", "2003-03-10 13:02:45"},
        {"2003-10-03-23-59-59", "", "2003-03-10 23:59:59"},
        {"2003-10-03-0-0-0", "", "2003-03-10 00:00:00"},
        {"03-10-03-1-2-3", "", "2003-03-10 01:02:03"},
        {"2003-10-03-24-00-00", "Type mismatch", ""},
        {"2003-10-03-12-60-00", "Type mismatch", ""},
        {"2003-10-03-12-00-60", "Type mismatch", ""},
        {"2003-31-02-12-00-00", "Type mismatch", ""},
        {"2003-29-02-12-00-00", "Type mismatch", ""},
        {"2004-29-02-12-00-00", "", "2004-02-29 12:00:00"},
        {"2003-10-03-12-00", "Subscript out of range", ""},
        // The first line's date bytes, and then something else.
        {"2003-10-03-", "Subscript out of range", ""},
        {"2003-10-03", "Subscript out of range", ""},
        {"2003-10-03-x-0-0", "Type mismatch", ""},
        {"2003-10-03- 1 -2-3", "", "2003-03-10 01:02:03"},
        {"2003-10-030-1-2-3", "Type mismatch", ""},
        {"2003-10-031-1-2-3", "Type mismatch", ""},
        {"2003-10-0-1-2-3", "Type mismatch", ""},
        {"2003-10-3-1-2-3", "", "2003-03-10 01:02:03"},
        {"2003-10-04-1-2-3", "", "2003-04-10 01:02:03"},
        {"2003-10-03 -1-2-3", "", "2003-03-10 01:02:03"},
        // The time of day after the same date, in every shape.
        {"2003-10-03-1-2-3-", "", "2003-03-10 01:02:03"},
        {"2003-10-03-1-2-3-x", "", "2003-03-10 01:02:03"},
        {"2003-10-03-01-02-034", "", "2003-03-10 01:02:34"},
        {"2003-10-03-001-2-3", "", "2003-03-10 01:02:03"},
        {"2003-10-03-1-2-3 ", "", "2003-03-10 01:02:03"},
        {"2003-10-03-1 -2-3", "", "2003-03-10 01:02:03"},
        {"2003-10-03-1-2-3x", "Type mismatch", ""},
        {"2003-10-03-1-2-", "Type mismatch", ""},
        {"2003-10-03-1--3", "Type mismatch", ""},
        {"2003-10-03-123-0-0", "Type mismatch", ""},
        {"2003-10-03-23-59-60", "Type mismatch", ""},
        {"2003-10-03-1-2", "Subscript out of range", ""},
        {"2003-10-03-1x-2", "Subscript out of range", ""},
    };
    for (const auto& c : cases) {
        Loaded l;
        Load(l, "times.txt", std::string(";W;9;2;2;1\n2003-10-03-09-00-00;x\n") + c.second + ";y\n");
        if (*c.failure) {
            ASSERT_EQ(l.messages.texts.size(), 1u) << c.second;
            EXPECT_EQ(l.messages.texts[0], std::string("Chyba pri nacitani replaye - ") + c.failure) << c.second;
            continue;
        }
        ASSERT_TRUE(l.messages.texts.empty()) << c.second << ": " << l.messages.texts[0];
        ASSERT_EQ(l.world.EventCount, 2) << c.second;
        EXPECT_EQ(l.world.Events[1].Time.ToIsoText(), "2003-03-10 09:00:00");
        EXPECT_EQ(l.world.Events[2].Time.ToIsoText(), c.time) << c.second;
    }
    // A date read again after another one: each line's own date counts.
    Loaded l;
    Load(l, "dates.txt",
         ";W;9;2;2;1\n2003-10-03-09-00-00;x\n2003-11-03-09-00-00;x\n2003-10-03-10-00-00;x\n"
         " 2003-10-03-11-00-00;x\n2003-10-03-12-00-00;x\n");
    ASSERT_TRUE(l.messages.texts.empty());
    EXPECT_EQ(Summary(l.world), (std::vector<std::string>{"x 2003-03-10 09:00:00", "x 2003-03-11 09:00:00",
                                                          "x 2003-03-10 10:00:00", "x 2003-03-10 11:00:00",
                                                          "x 2003-03-10 12:00:00"}));
}

// A file is read as it was when it was opened: lines written to it meanwhile are not part
// of the replay, and a file cut short meanwhile ends where it was cut.
TEST(LineReader, ReadsAFileAsItWasWhenOpened)
{
    const struct {
        const char* name;
        std::string before;
        std::string after;  // the whole file once the reader is open
        std::vector<std::string> lines;
    } cases[] = {
        {"grown", ";W;1;1;1;1\r\nfirst\r\n", ";W;1;1;1;1\r\nfirst\r\nsecond\r\n", {";W;1;1;1;1", "first"}},
        {"grown in its last line", ";W;1;1;1;1\r\nfir", ";W;1;1;1;1\r\nfirst\r\n", {";W;1;1;1;1", "fir"}},
        {"grown in a long line", ";W\r\n" + std::string(200000, 'a'), ";W\r\n" + std::string(300000, 'a') + "\r\nb",
         {";W", std::string(200000, 'a')}},
        {"cut short", ";W;1;1;1;1\r\nfirst\r\nsecond\r\n", ";W;1;1;1;1\r\nfirst", {";W;1;1;1;1", "first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = test::WriteBytes("changing.txt", c.before);
        LineReader reader(path);
        test::WriteBytes("changing.txt", c.after);
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

// The entries of /proc/self/fd: a file left open shows up here (reopening it would not
// tell, as Linux opens a file any number of times).
size_t OpenFiles()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(LoadReplay, ClosesItsFileOnEveryWayOut)
{
    const struct {
        const char* name;
        std::string content;
        bool fails;
    } cases[] = {
        {"success", kWorkedExample, false},
        {"empty", "", true},
        {"failure in the header", ";W;x;1;1;1\n", true},
        {"failure at a line", ";W;0;1;1;1\n2003-1-1-9-0-0;x\n2003-1-1-9;y\n", true},
    };
    for (const auto& c : cases) {
        const std::string path = test::WriteReplay("closed.txt", c.content);
        const size_t before = OpenFiles();
        Loaded l;
        const LoadOutcome outcome = LoadReplay(l.world, path, l.messages.sink());
        EXPECT_EQ(outcome.failed, c.fails) << c.name;
        EXPECT_EQ(OpenFiles(), before) << c.name;
    }
}

// Only the fields a command reads are kept: a line of a million fields costs a handful of
// views, and what follows the read fields is never looked at.
TEST(LoadReplay, KeepsOnlyTheFieldsItReads)
{
    const std::string many = "a" + std::string(1000000, ';');
    std::vector<std::string_view> fields;
    SplitFields(many, ';', fields, 7);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[6], "");
    SplitFields("x;y", ';', fields, 7);
    EXPECT_EQ(fields.size(), 2u);  // fewer fields than kept: all of them
    SplitFields(many, ';', fields);
    EXPECT_EQ(fields.size(), 1000001u);

    // An attack followed by a million empty fields loads as the attack alone; the header too
    // may run on. A line one field short still fails.
    Loaded l;
    Load(l, "many.txt",
         ";W;9;2;2;1" + std::string(1000000, ';') + "\n2003-1-1-9-0-0;attack;A0;B0;3;1;2" + std::string(1000000, ';')
             + "\n");
    ASSERT_TRUE(l.messages.texts.empty()) << l.messages.texts[0];
    EXPECT_EQ(l.world.Speed, 1);
    EXPECT_EQ(l.world.Events[1].Arg2(), "B0");
    EXPECT_EQ(l.world.Events[1].Count, 3);
    EXPECT_TRUE(l.world.Events[1].Won);
    EXPECT_EQ(l.world.Events[1].Survivors, 2);
    Loaded shortLine;
    Load(shortLine, "short.txt", ";W;9;2;2;1\n2003-1-1-9-0-0;attack;A0;B0;3;1\n");
    ASSERT_EQ(shortLine.messages.texts.size(), 1u);
    EXPECT_EQ(shortLine.messages.texts[0], "Chyba pri nacitani replaye - Subscript out of range");
}

// Where each event came from and where a load ended, for tools that point at the file.
TEST(LoadReplay, SourceLinesAndOutcome)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> events;  // "command line inserted?" per event
        bool failed;
        int64_t line;
    };
    const std::vector<Row> rows = {
        {"crlf with blank lines",
         ";W;1;2;1;1\r\n2003-1-1-9-0-0;create_world;NN\r\n\r\n  \r\n2003-1-1-9-0-0;create_hq;A;les;A0\r\n"
         "2003-1-1-9-0-0;buy;A0;Komár;1\r\n2003-1-1-11-0-0;attack;A0;B0;1;1;1\r\n",
         {"create_world 2", "create_hq 5", "start 6 inserted", "buy 6", "add_rounds 7 inserted", "attack 7",
          "end 7 inserted"},
         false, 7},
        {"lone cr", ";W;9;1;1;1\r2003-1-1-9-0-0;a\r\r2003-1-1-9-0-0;b", {"a 2", "b 4"}, false, 4},
        {"lone lf", ";W;9;1;1;1\n2003-1-1-9-0-0;start\n2003-1-2-9-0-1;a\n",
         {"start 2", "end_hld_fire 3 inserted", "a 3"}, false, 3},
        {"blank lines after the final attack",
         ";W;9;1;1;1\n2003-1-1-9-0-0;attack;A0;B0;1;1;1\n\n  \n\n", {"attack 2", "end 2 inserted"}, false, 5},
        {"header only", ";W;9;1;1;1", {}, false, 1},
        {"empty file", "", {}, true, 1},
        {"header failure", ";W;x;1;1;1\n2003-1-1-9-0-0;a\n", {}, true, 1},
        {"failure at line 4", ";W;9;1;1;1\n2003-1-1-9-0-0;a\n\n2003-1-1-9;b\n2003-1-1-9-0-0;c\n", {"a 2"}, true, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        test::Messages m;
        const LoadOutcome outcome = LoadReplayFromBytes(world, row.bytes, m.sink());
        std::vector<std::string> events;
        for (int64_t k = 1; k <= world.Events.Last(); ++k) {
            const ReplayEvent& e = world.Events[k];
            events.push_back(e.Word() + " " + std::to_string(e.SourceLine) + (e.Inserted ? " inserted" : ""));
        }
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(outcome.failed, row.failed);
        EXPECT_FALSE(outcome.unreadable);
        EXPECT_EQ(outcome.line, row.line);
        EXPECT_EQ(m.texts.size(), row.failed ? 1u : 0u);
        // The same bytes from a file load alike.
        World fromFile;
        test::Messages fm;
        const LoadOutcome fileOutcome = LoadReplay(fromFile, test::WriteBytes("lines.txt", row.bytes), fm.sink());
        EXPECT_EQ(fromFile.Events, world.Events);
        EXPECT_EQ(fileOutcome.line, outcome.line);
        EXPECT_EQ(fm.texts, m.texts);
    }
}

TEST(LoadReplay, FailedLoadKeepsTheWorldUsableAndTheFileClosed)
{
    Loaded l;
    Load(l, "good.txt", kWorkedExample);
    ASSERT_TRUE(l.world.Loaded);
    // Fails at the third event line: the two lines before it stay, Loaded stays True.
    const std::string bad = test::WriteReplay("bad.txt", ";Jiny;1;2;2;1\n2003-1-1-9-0-0;x\n2003-1-1-9-0-0;y\n2003-1-1-9-0;z\n");
    LoadReplay(l.world, bad, l.messages.sink());
    ASSERT_EQ(l.messages.texts.size(), 1u);
    EXPECT_EQ(l.world.EventCount, l.world.Events.Last());
    EXPECT_TRUE(l.world.Loaded);
    EXPECT_EQ(l.world.WorldName, "Jiny");
    // The same file loads again the same way: it was closed.
    World again;
    test::Messages m;
    LoadReplay(again, bad, m.sink());
    EXPECT_EQ(again.Events, l.world.Events);
    ASSERT_EQ(m.texts.size(), 1u);
}

TEST(LoadReplay, SecondLoadReplacesTheFirst)
{
    Loaded l;
    Load(l, "first.txt", kWorkedExample);
    l.world.Cells[3].Known = true;
    l.world.Cells[3].Owner = "Brouk";
    Load(l, "second.txt", ";Druhy;1;2;1;1\n2003-1-1-9-0-0;create_world;NN\n");
    EXPECT_EQ(l.world.EventCount, 1);
    EXPECT_EQ(l.world.Cells.Last(), 2);
    for (const Cell& c : l.world.Cells) {
        EXPECT_FALSE(c.Known);
        EXPECT_EQ(c.Owner, "");
    }
}

TEST(LoadReplay, AtMost32767Events)
{
    std::string content = ";W;9;1;1;1\n";
    for (int i = 0; i < 32767; ++i)
        content += "2003-1-1-9-0-0;x\n";
    Loaded ok;
    Load(ok, "max.txt", content);
    EXPECT_TRUE(ok.messages.texts.empty());
    EXPECT_EQ(ok.world.EventCount, 32767);
    content += "2003-1-1-9-0-0;x\n";
    Loaded over;
    Load(over, "over.txt", content);
    ASSERT_EQ(over.messages.texts.size(), 1u);
    EXPECT_EQ(over.messages.texts[0], "Chyba pri nacitani replaye - Overflow");
    EXPECT_EQ(over.world.EventCount, 32767);
}

TEST(LoadReplay, BadBytesNeverCrash)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 131 + 7) % 256));
    Loaded l;
    LoadReplay(l.world, test::WriteBytes("binary.bin", binary), l.messages.sink());
    EXPECT_EQ(l.messages.texts.size(), 1u);
    EXPECT_EQ(l.world.EventCount, l.world.Events.Last());

    Loaded huge;
    LoadReplay(huge.world, test::WriteBytes("huge.txt", ";W;1;1;1;1\n" + std::string(100 * 1024 * 1024, 'a')),
               huge.messages.sink());
    ASSERT_EQ(huge.messages.texts.size(), 1u);
    EXPECT_EQ(huge.messages.texts[0], "Chyba pri nacitani replaye - Subscript out of range");
}

}  // namespace
}  // namespace quillmoor
