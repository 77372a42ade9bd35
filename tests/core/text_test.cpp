// Texts stored once: a copy shares the stored text, the loader stores each text of a file
// once, and the engine hands the stored texts on instead of copying them.
// own
#include "replay_generator.h"
#include "engine/engine.h"
#include "model/replay_loader.h"
#include "model/text.h"

// third party
#include <gtest/gtest.h>

// std
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillmoor {
namespace {

TEST(Text, ReadsAndComparesAsItsString)
{
    const Text empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, "");
    EXPECT_EQ(empty.str(), std::string());
    EXPECT_EQ(Text(""), empty);

    const Text brouk = "Brouk";
    const std::string& asString = brouk;
    const std::string_view asView = brouk;
    EXPECT_EQ(asString, "Brouk");
    EXPECT_EQ(asView, "Brouk");
    EXPECT_EQ(brouk, std::string("Brouk"));
    EXPECT_EQ(std::string("Brouk"), brouk);
    EXPECT_NE(brouk, "brouk");
    EXPECT_NE(brouk, "Brouk ");
    EXPECT_EQ(brouk, Text(std::string("Brouk")));
    EXPECT_EQ(brouk + " (" + Text("les") + ")", "Brouk (les)");
    EXPECT_EQ("[" + brouk, "[Brouk");
    std::ostringstream out;
    out << brouk;
    EXPECT_EQ(out.str(), "Brouk");
    // A NUL character is a character like any other.
    EXPECT_EQ(Text(std::string_view("a\0b", 3)).size(), 3u);
    EXPECT_FALSE(Text::Letter(std::string_view("\0", 1)).empty());
}

// A copy shares the stored text; assigning another text leaves the shared one as it was.
TEST(Text, ACopySharesTheStoredText)
{
    Text a = "Cvrček";
    Text b = a;
    EXPECT_TRUE(b.SameAs(a));
    EXPECT_EQ(b.data(), a.data());
    b = "Mravenec";
    EXPECT_EQ(a, "Cvrček");
    EXPECT_EQ(b, "Mravenec");
    Text c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c, "Mravenec");
    c = c;  // NOLINT: assignment to itself keeps the text
    EXPECT_EQ(c, "Mravenec");
    a.clear();
    EXPECT_TRUE(a.empty());
    // The letters of the map are one text each for the whole program.
    EXPECT_TRUE(Text::Letter("N").SameAs(Text::Letter("N")));
    EXPECT_EQ(Text::Letter("Ž"), "Ž");
    EXPECT_EQ(Text("Vosa").Hash(), TextHash("Vosa"));
}

TEST(Text, ThePoolStoresEqualTextsOnce)
{
    TextPool pool;
    const Text a = pool.Intern("B1");
    EXPECT_TRUE(pool.Intern(std::string("B1")).SameAs(a));
    EXPECT_FALSE(pool.Intern("B10").SameAs(a));
    EXPECT_TRUE(pool.Intern("").empty());
    // Many texts: the pool grows and still finds each.
    for (int k = 0; k < 5000; ++k)
        pool.Intern("P" + std::to_string(k));
    for (int k = 0; k < 5000; k += 499)
        EXPECT_EQ(pool.Intern("P" + std::to_string(k)), "P" + std::to_string(k));
    EXPECT_TRUE(pool.Intern("B1").SameAs(a));
}

// The tables of names and cells probe from the hash's low bits: the names of a generated
// game differ in a digit or two, and each must still land near a slot of its own. Half a
// table of 32,768 slots filled by linear probing takes about 1.5 probes a lookup when the
// hash spreads well; a hash whose low bits missed the digits took 8 to 174.
TEST(Text, TheHashSpreadsNamesThatDifferInADigit)
{
    const std::vector<std::pair<const char*, std::string (*)(int)>> families = {
        {"P1...", [](int k) { return "P" + std::to_string(k + 1); }},
        {"Player 00000...", [](int k) { return "Player " + std::string(5 - std::to_string(k).size(), '0') + std::to_string(k); }},
        {"cells A1...", [](int k) { return std::string(1, static_cast<char>('A' + k % 26)) + std::to_string(1 + k / 26); }},
        {"Hrac k z tymu", [](int k) { return "Hrac " + std::to_string(k) + " z tymu"; }},
        {"k Player of the long team", [](int k) { return std::to_string(k) + " Player of the long team"; }},
    };
    constexpr size_t kSlots = 32768;
    constexpr int kKeys = 16384;
    for (const auto& [family, name] : families) {
        std::vector<char> used(kSlots, 0);
        size_t probes = 0;
        for (int k = 0; k < kKeys; ++k) {
            // Inserting a key probes the same slots as finding it afterwards.
            for (size_t i = TextHash(name(k)) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
                ++probes;
                if (!used[i]) {
                    used[i] = 1;
                    break;
                }
            }
        }
        EXPECT_LT(static_cast<double>(probes) / kKeys, 2.0) << family;
    }
}

// A pool of a file's bytes decodes each text once, from Windows-1250, and tells every key
// apart by all of its bytes, whatever its length (the short ones are compared as words).
TEST(Text, ThePoolOfAFilesBytesDecodesEachTextOnce)
{
    TextPool pool;
    const Text beruska = pool.InternCp1250("Beru\x9a" "ka");
    EXPECT_EQ(beruska, "Beruška");
    EXPECT_TRUE(pool.InternCp1250("Beru\x9a" "ka").SameAs(beruska));
    EXPECT_EQ(pool.InternCp1250("\x8amel\xe1k"), "Šmelák");
    EXPECT_EQ(pool.InternCp1250("B1"), "B1");
    EXPECT_TRUE(pool.InternCp1250("").empty());
    // Keys of every length up to 40 that differ in one byte only are all different texts.
    std::vector<std::string> keys;
    for (size_t length = 1; length <= 40; ++length) {
        const std::string base(length, 'a');
        keys.push_back(base);
        for (size_t at = 0; at < length; ++at) {
            std::string key = base;
            key[at] = 'b';
            keys.push_back(key);
        }
    }
    for (const std::string& key : keys)
        EXPECT_EQ(pool.InternCp1250(key), key);
    for (const std::string& key : keys) {
        EXPECT_EQ(pool.InternCp1250(key), key);
        EXPECT_TRUE(pool.InternCp1250(key).SameAs(pool.InternCp1250(std::string(key))));
    }
}

// The name of the player who founds A0 and wins every other field is stored once: every
// field's owner, the player's name and the event's name are the one text the loader read.
TEST(Text, TheEngineHandsTheStoredNamesOn)
{
    World world;
    const LoadOutcome outcome = LoadReplayFromBytes(world, support::GenerateLongOwnerReplay(1000), [](const std::string&) {});
    ASSERT_FALSE(outcome.failed);
    ApplyEvents(world, 1, world.EventCount, [](const std::string&) {});
    const Text& name = world.Events[2].PlayerName();
    ASSERT_EQ(name.size(), 1001u);  // the "Ž" at its end is two bytes in UTF-8
    EXPECT_TRUE(world.Players[1].Name.SameAs(name));
    for (int64_t k = 1; k <= world.Cells.Last(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(world.Cells[k].Owner.SameAs(name));
        EXPECT_TRUE(world.Cells[k].Terrain.SameAs(Text::Letter("N")));
    }
    // Every attack names its source with the one text of "A0".
    for (int64_t k = 5; k < world.EventCount; ++k)
        EXPECT_TRUE(world.Events[k].Arg1().SameAs(world.Events[4].Arg1())) << k;
}


// Once a file is read the pool lets go of the file's bytes: its texts stay as they were, a
// plain key is still found, and a key of other bytes is entered anew as an equal text.
TEST(Text, ThePoolKeepsItsTextsWithoutTheFilesBytes)
{
    TextPool pool;
    const Text beruska = pool.InternCp1250("Beru\x9a" "ka");
    const Text name = pool.InternCp1250("Vosa s dlouhym jmenem");
    const Text cell = pool.InternCp1250("B1");
    pool.ForgetFileBytes();
    EXPECT_EQ(beruska, "Beruška");
    EXPECT_TRUE(pool.InternCp1250("B1").SameAs(cell));
    EXPECT_TRUE(pool.InternCp1250("Vosa s dlouhym jmenem").SameAs(name));
    const Text again = pool.InternCp1250("Beru\x9a" "ka");
    EXPECT_EQ(again, "Beruška");
    EXPECT_TRUE(pool.InternCp1250("Beru\x9a" "ka").SameAs(again));
    // A key of eight bytes or fewer never matches the forgotten one's decoded text.
    EXPECT_EQ(pool.InternCp1250("\x8a"), "Š");
    pool.ForgetFileBytes();
    EXPECT_EQ(pool.InternCp1250("\x8a"), "Š");
}

// A table's numbers keep their texts however many follow; a text added through a borrowed
// handle goes into the keeper's table, and a copy of a borrowed handle holds the table
// after its keeper has let go of it.
TEST(Text, ATableKeepsTheTextOfEveryNumber)
{
    EXPECT_TRUE(TextTableRef().At(0).empty());
    TextTableRef keeper = TextTableRef::Make();
    EXPECT_EQ(keeper.Add(""), 0u);
    const uint32_t b1 = keeper.Add("B1");
    TextTableRef borrowed;
    borrowed.BorrowFrom(keeper);
    std::vector<uint32_t> numbers;
    for (int k = 0; k < 3000; ++k)
        numbers.push_back(borrowed.Add("P" + std::to_string(k)));
    EXPECT_EQ(keeper.size(), 3002u);
    TextTableRef held = borrowed;
    borrowed = TextTableRef();
    keeper = TextTableRef();
    EXPECT_EQ(held.At(b1), "B1");
    for (int k = 0; k < 3000; k += 7)
        EXPECT_EQ(held.At(numbers[static_cast<size_t>(k)]), "P" + std::to_string(k));
}

// A record made by hand keeps its texts in a table of its own, which its copies share: a
// text set on a copy leaves the original as it was, and each outlives the other. Records
// are equal by what they read, whatever tables hold their texts.
TEST(Text, ARecordMadeByHandKeepsItsTexts)
{
    std::optional<ReplayEvent> original{std::in_place};
    original->SetCommand("buy");
    original->SetArg1("B1");
    original->SetArmyType("Beruška");
    original->Count = 3;
    ReplayEvent copy = *original;
    copy.SetArg1("C2");
    copy.SetPlayerName(original->ArmyType());
    EXPECT_EQ(original->Arg1(), "B1");
    EXPECT_EQ(original->PlayerName(), "");
    original.reset();
    EXPECT_EQ(copy.Word(), "buy");
    EXPECT_EQ(copy.Arg1(), "C2");
    EXPECT_EQ(copy.ArmyType(), "Beruška");
    EXPECT_EQ(copy.PlayerName(), "Beruška");

    ReplayEvent other;
    other.SetCommand(Command::Buy);
    other.SetPlayerName("Beruška");
    other.SetArmyType(std::string("Beruška"));
    other.SetArg1(Text("C2"));
    other.Count = 3;
    EXPECT_TRUE(other == copy);
    other.SetArg2("D4");
    EXPECT_FALSE(other == copy);
    other.SetArg2("");
    EXPECT_TRUE(other == copy);
    other.Survivors = 1;
    EXPECT_FALSE(other == copy);

    // A loaded record and one made by hand alike.
    World world;
    LoadReplayFromBytes(world, ";Mlyn;2;6;5;3\n2003-10-03-09-00-00;create_world;NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\n"
                               "2003-10-03-09-05-12;zprava;Brouk\n",
                        [](const std::string&) {});
    ASSERT_EQ(world.Events.Last(), 2);
    const ReplayEvent& loaded = std::as_const(world.Events)[2];
    ReplayEvent made;
    made.Time = loaded.Time;
    made.SourceLine = 3;
    made.SetCommand(std::string(loaded.Word()));
    EXPECT_EQ(made.Word(), "zprava");
    EXPECT_TRUE(made == loaded);
    made.SetCommand("zprava2");
    EXPECT_FALSE(made == loaded);
}

}  // namespace
}  // namespace quillmoor
