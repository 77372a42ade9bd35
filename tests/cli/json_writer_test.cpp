// The dump's streaming JSON writer: the text it makes of each kind of value in both
// layouts, texts that need escaping or are not valid UTF-8, texts longer than its buffer,
// and what it does when the stream refuses a write.
#include "dump/json_writer.h"

// third party
#include <gtest/gtest.h>

// std
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quillmoor::dump::DecimalDigits;
using quillmoor::dump::JsonShape;
using quillmoor::dump::JsonWriter;

std::string Written(bool indented, const std::function<void(JsonWriter&)>& write)
{
    std::ostringstream out;
    {
        JsonWriter w(out, indented);
        write(w);
        EXPECT_TRUE(w.flush());
    }
    return out.str();
}

struct TextCase {
    const char* name;
    std::string text;
    std::string json;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class Texts : public testing::TestWithParam<TextCase> {};

TEST_P(Texts, AreEscapedAsJsonRequires)
{
    EXPECT_EQ(Written(false, [](JsonWriter& w) { w.string(GetParam().text); }), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    JsonWriter, Texts,
    testing::Values(TextCase{"Empty", "", "\"\""}, TextCase{"Plain", "Mlynsky rybnik", "\"Mlynsky rybnik\""},
                    TextCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                    TextCase{"LineBreaks", "a\r\nb\tc", "\"a\\r\\nb\\tc\""},
                    TextCase{"ShortEscapes", "\b\f", "\"\\b\\f\""},
                    TextCase{"OtherControls", std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
                    TextCase{"DeleteStays", "\x7f", "\"\x7f\""},
                    TextCase{"CzechLetters", "Šváb Cvrček", "\"Šváb Cvrček\""},
                    TextCase{"FourByteCharacter", "\xF0\x9F\x90\x9D", "\"\xF0\x9F\x90\x9D\""},
                    TextCase{"StrayContinuation", "a\x80z", "\"a\xEF\xBF\xBDz\""},
                    TextCase{"CutShortAtTheEnd", "a\xC5", "\"a\xEF\xBF\xBD\""},
                    TextCase{"Overlong", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    TextCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    TextCase{"AboveUnicode", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    TextCase{"Windows1250Byte", "Kom\xE1r", "\"Kom\xEF\xBF\xBDr\""}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// One document with every kind of value, empty and filled containers, and a shaped object.
void Sample(JsonWriter& w)
{
    static const JsonShape shape{"Name", "Moves", "Active"};
    static const JsonShape tail{"count", "ok"};
    w.beginObject();
    w.key("file");
    w.string("-");
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.key("none");
    w.beginObject();
    w.endObject();
    w.key("numbers");
    w.beginArray();
    w.integer(-32768);
    w.integer(2147483647);
    w.boolean(true);
    w.boolean(false);
    w.endArray();
    w.key("tiles");
    w.integers({1, 16, 3});
    w.key("nothing");
    w.integers({});
    w.key("players");
    w.beginArray();
    w.object(shape, std::string("Brouk"), int16_t{-5}, true);
    w.object(shape, std::string(""), int16_t{0}, false);
    w.endArray();
    w.members(tail, uint8_t{255}, true);
    w.endObject();
    w.endLine();
}

TEST(JsonWriter, IndentedLayout)
{
    EXPECT_EQ(Written(true, Sample), R"({
  "file": "-",
  "empty": [],
  "none": {},
  "numbers": [
    -32768,
    2147483647,
    true,
    false
  ],
  "tiles": [
    1,
    16,
    3
  ],
  "nothing": [],
  "players": [
    {
      "Name": "Brouk",
      "Moves": -5,
      "Active": true
    },
    {
      "Name": "",
      "Moves": 0,
      "Active": false
    }
  ],
  "count": 255,
  "ok": true
}
)");
}

TEST(JsonWriter, CompactLayout)
{
    EXPECT_EQ(Written(false, Sample),
              R"({"file":"-","empty":[],"none":{},"numbers":[-32768,2147483647,true,false],"tiles":[1,16,3],)"
              R"("nothing":[],"players":[{"Name":"Brouk","Moves":-5,"Active":true},{"Name":"","Moves":0,"Active":false}],"count":255,"ok":true})"
              "\n");
}

TEST(JsonWriter, MembersOpenAnObject)
{
    static const JsonShape shape{"a", "b"};
    EXPECT_EQ(Written(true,
                      [](JsonWriter& w) {
                          w.beginObject();
                          w.members(shape, std::string("x"), -1);
                          w.endObject();
                      }),
              "{\n  \"a\": \"x\",\n  \"b\": -1\n}");
}

TEST(JsonWriter, TopLevelRecordsOnLinesOfTheirOwn)
{
    EXPECT_EQ(Written(false,
                      [](JsonWriter& w) {
                          for (int k = 1; k <= 3; ++k) {
                              w.beginObject();
                              w.key("index");
                              w.integer(k);
                              w.endObject();
                              w.endLine();
                          }
                      }),
              "{\"index\":1}\n{\"index\":2}\n{\"index\":3}\n");
}

// Numbers are written inline up to four digits and by the library past them: every width
// and both signs read as std::to_string writes them.
TEST(JsonWriter, NumbersOfEveryWidth)
{
    std::vector<int64_t> values;
    for (int64_t v = -120; v <= 10'100; ++v)
        values.push_back(v);
    for (int64_t p = 10;; p *= 10) {
        for (const int64_t v : {p - 1, p, p + 1})
            values.insert(values.end(), {v, -v});
        if (p > std::numeric_limits<int64_t>::max() / 10)
            break;
    }
    values.insert(values.end(), {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()});
    for (const int64_t v : values) {
        char digits[20];
        char* end = DecimalDigits(digits, v);
        ASSERT_EQ(std::string(digits, end), std::to_string(v));
    }
    static const JsonShape shape{"n"};
    EXPECT_EQ(Written(false,
                      [](JsonWriter& w) {
                          w.beginArray();
                          for (const int64_t v : {int64_t{7}, int64_t{42}, int64_t{999}, int64_t{1000}, int64_t{9999},
                                                  int64_t{10000}, int64_t{-3}})
                              w.object(shape, v);
                          w.integers({0, 99, 100, 12345, -1});
                          w.endArray();
                      }),
              R"([{"n":7},{"n":42},{"n":999},{"n":1000},{"n":9999},{"n":10000},{"n":-3},[0,99,100,12345,-1]])");
}

// A text is copied eight bytes at a time while none of them needs escaping, and a short
// one inline: a byte that needs care, at any place of a text of any length up to three
// words, is written as it is alone, as a string and as a shaped object's value.
TEST(JsonWriter, AnEscapeAtAnyPlaceOfAText)
{
    static const JsonShape shape{"t", "n"};
    struct Unit {
        std::string text;
        std::string json;
    };
    const Unit units[] = {{"\"", "\\\""},       {"\\", "\\\\"},         {"\n", "\\n"},
                          {"\x01", "\\u0001"},   {"\x1f", "\\u001f"},    {"\x7f", "\x7f"},
                          {" ", " "},            {"\xC5\xA1", "\xC5\xA1"}, {"\x80", "\xEF\xBF\xBD"},
                          {"\xE2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"}};
    for (const Unit& unit : units) {
        for (size_t before = 0; before <= 17; ++before) {
            for (size_t after = 0; after <= 9; ++after) {
                const std::string text = std::string(before, 'a') + unit.text + std::string(after, 'z');
                const std::string json = '"' + std::string(before, 'a') + unit.json + std::string(after, 'z') + '"';
                SCOPED_TRACE(json);
                ASSERT_EQ(Written(false, [&](JsonWriter& w) { w.string(text); }), json);
                ASSERT_EQ(Written(false, [&](JsonWriter& w) { w.object(shape, text, 1); }),
                          "{\"t\":" + json + ",\"n\":1}");
            }
        }
    }
}

// Shaped values besides texts, numbers and booleans: nullptr and an optional, empty or
// not; in both layouts the same text as key() and a value each write.
TEST(JsonWriter, NullsAndOptionalsInAShape)
{
    static const JsonShape shape{"a", "b", "c", "d"};
    const auto shaped = [](JsonWriter& w) {
        w.beginArray();
        w.object(shape, nullptr, std::optional<std::string_view>(), std::optional<std::string_view>("x\"y"), true);
        w.object(shape, int64_t{5}, std::optional<std::string_view>("ok"), nullptr, false);
        w.endArray();
    };
    const auto byHand = [](JsonWriter& w) {
        w.beginArray();
        w.beginObject();
        w.key("a");
        w.null();
        w.key("b");
        w.null();
        w.key("c");
        w.string("x\"y");
        w.key("d");
        w.boolean(true);
        w.endObject();
        w.beginObject();
        w.key("a");
        w.integer(5);
        w.key("b");
        w.string("ok");
        w.key("c");
        w.null();
        w.key("d");
        w.boolean(false);
        w.endObject();
        w.endArray();
    };
    EXPECT_EQ(Written(false, shaped), R"([{"a":null,"b":null,"c":"x\"y","d":true},{"a":5,"b":"ok","c":null,"d":false}])");
    for (const bool indented : {false, true})
        EXPECT_EQ(Written(indented, shaped), Written(indented, byHand));
}

// One shape written at different depths, one after another, keeps the indentation of
// each; a key longer than the block a key is copied in, and a value longer than the
// buffer, come out whole.
TEST(JsonWriter, AShapeAtAnyDepthWithLongKeysAndValues)
{
    static const JsonShape shape{"index", "a_key_longer_than_thirty_two_bytes_of_text", "Name"};
    const std::string longName(700'000, 'n');
    const auto shaped = [&](JsonWriter& w) {
        w.beginArray();
        for (int round = 0; round < 2; ++round) {
            w.object(shape, round, true, std::string("Brouk"));
            w.beginArray();
            w.object(shape, round, false, longName);
            w.endArray();
        }
        w.endArray();
    };
    const auto byHand = [&](JsonWriter& w) {
        const auto one = [&](int round, bool flag, const std::string& name) {
            w.beginObject();
            w.key("index");
            w.integer(round);
            w.key("a_key_longer_than_thirty_two_bytes_of_text");
            w.boolean(flag);
            w.key("Name");
            w.string(name);
            w.endObject();
        };
        w.beginArray();
        for (int round = 0; round < 2; ++round) {
            one(round, true, "Brouk");
            w.beginArray();
            one(round, false, longName);
            w.endArray();
        }
        w.endArray();
    };
    for (const bool indented : {false, true}) {
        SCOPED_TRACE(indented ? "indented" : "compact");
        const std::string text = Written(indented, shaped);
        EXPECT_EQ(text, Written(indented, byHand));
        const std::string quoted = '"' + longName + '"';
        EXPECT_NE(text.find(quoted), std::string::npos);
        EXPECT_NE(text.find(quoted), text.rfind(quoted));
    }
}

// Texts far longer than the buffer go out in pieces; a piece never ends inside a
// character, and the escapes and replacements come out as in a short text.
TEST(JsonWriter, TextsLongerThanTheBuffer)
{
    for (const std::string& unit : {std::string("a"), std::string("\xC5\xA1"), std::string("\xF0\x9F\x90\x9D"),
                                   std::string("x\"\x01"), std::string("\x80")}) {
        std::string text;
        std::string expected = "\"";
        const std::string escaped = Written(false, [&](JsonWriter& w) { w.string(unit); });
        while (text.size() < 1'000'000) {
            text += unit;
            expected += escaped.substr(1, escaped.size() - 2);
        }
        expected += '"';
        for (const bool indented : {false, true}) {
            SCOPED_TRACE(escaped + (indented ? " indented" : " compact"));
            EXPECT_EQ(Written(indented, [&](JsonWriter& w) { w.string(text); }), expected);
        }
    }
}

// A long text goes out in pieces: a four-byte character stays whole wherever a piece
// ends, on its lead byte or on any of its three continuation bytes.
TEST(JsonWriter, APieceNeverEndsInsideACharacter)
{
    const std::string bee = "\xF0\x9F\x90\x9D";
    for (size_t shift = 0; shift < bee.size(); ++shift) {
        SCOPED_TRACE("shifted by " + std::to_string(shift));
        std::string text(shift, 'a');
        while (text.size() < 200'000)
            text += bee;
        EXPECT_EQ(Written(false, [&](JsonWriter& w) { w.string(text); }), '"' + text + '"');
    }
}

TEST(JsonWriter, OutputOfAnyLengthGoesOutWhole)
{
    std::ostringstream out;
    {
        JsonWriter w(out, false);
        w.beginArray();
        for (int k = 0; k < 300'000; ++k)
            w.integer(k);
        w.endArray();
        ASSERT_TRUE(w.flush());
    }
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, 8), "[0,1,2,3");
    EXPECT_EQ(text.substr(text.size() - 14), "299998,299999]");
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 299'999);
}

// A stream that takes a fixed number of bytes and then refuses, as a full disk does.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(std::streamsize room) : m_room(room) {}
    std::string taken;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        const std::streamsize k = std::min(n, m_room);
        taken.append(s, static_cast<size_t>(k));
        m_room -= k;
        return k;
    }
    int_type overflow(int_type) override { return traits_type::eof(); }

private:
    std::streamsize m_room;
};

TEST(JsonWriter, AFailedWriteIsKeptAndLaterOutputDropped)
{
    FullAfter buffer(100);
    std::ostream out(&buffer);
    JsonWriter w(out, true);
    w.beginArray();
    for (int k = 0; k < 200'000 && !w.failed(); ++k)
        w.string("Chyba pri provadeni tahu");
    EXPECT_TRUE(w.failed());
    w.endArray();
    EXPECT_FALSE(w.flush());
    EXPECT_EQ(buffer.taken.size(), 100u);
}

TEST(JsonWriter, AFailureAtTheLastFlushIsReported)
{
    FullAfter buffer(3);
    std::ostream out(&buffer);
    JsonWriter w(out, false);
    w.string("short");
    EXPECT_FALSE(w.failed());
    EXPECT_FALSE(w.flush());
    EXPECT_TRUE(w.failed());
}

}  // namespace
