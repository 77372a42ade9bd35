// A JSON writer that streams: values go into a buffer that is handed to the output stream
// whenever it fills, so a document of any length is written while it is being made and
// never held whole. The caller writes keys and values in the order they are to appear.
//
// Two layouts: indented by two spaces, one value per line, "[]" and "{}" for empty
// containers; or compact, on one line without blanks. Strings are written as UTF-8
// with the escapes JSON requires; a byte that does not form valid UTF-8 becomes U+FFFD.
//
// A failed write to the stream is remembered, with its errno, and later output is
// dropped: the caller asks failed() to stop the work early and reports error().
//
// A dump with every state writes some hundred million values, so the calls below are
// kept small enough to inline and write into the buffer without further checks.
#pragma once

// std
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillmoor::dump {

// Eight bytes of a text tested at once, as one 64-bit word: whether none of them is below
// 0x20 or from 0x80 on (nor 0x7F when withoutDelete), and none is `a` or `b`.
constexpr bool PlainWord(uint64_t word, char a, char b, bool withoutDelete)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    // A byte of 0x80 and above has its high bit set, and so has a byte below 0x20 less
    // 0x20, and a byte of 0x7F plus 1 (a borrow or a carry into the next byte only follows
    // such a byte, which decides already); a byte equal to a or b is zero when XORed with
    // it, and only a zero byte keeps its high bit when 1 is taken off it.
    const uint64_t withA = word ^ (static_cast<unsigned char>(a) * kOnes);
    const uint64_t withB = word ^ (static_cast<unsigned char>(b) * kOnes);
    const uint64_t outside = word | (word - 0x20 * kOnes) | (withoutDelete ? word + kOnes : 0);
    const uint64_t equal = ((withA - kOnes) & ~withA) | ((withB - kOnes) & ~withB);
    return ((outside | equal) & kHighs) == 0;
}

// value in decimal at out, which has room for 20 bytes (the longest int64, with its sign).
// Returns the end of the digits. Most figures of a game are counts and numbers of events
// below 10,000: they are written inline, two digits at a time, the others by
// LongDecimalDigits.
char* LongDecimalDigits(char* out, int64_t value);
[[gnu::always_inline]] inline char* DecimalDigits(char* out, int64_t value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const auto small = static_cast<uint64_t>(value);
    if (small < 10) {
        *out = static_cast<char>('0' + small);
        return out + 1;
    }
    if (small < 100) {
        std::memcpy(out, kPairs + 2 * small, 2);
        return out + 2;
    }
    if (small < 1000) {
        *out = static_cast<char>('0' + small / 100);
        std::memcpy(out + 1, kPairs + 2 * (small % 100), 2);
        return out + 3;
    }
    if (small < 10000) {
        std::memcpy(out, kPairs + 2 * (small / 100), 2);
        std::memcpy(out + 2, kPairs + 2 * (small % 100), 2);
        return out + 4;
    }
    return LongDecimalDigits(out, value);
}

// The keys of objects written many times over at one place of a document (the fields and
// players of every state, the players of a summary). The text around their values, the keys
// with the commas, line breaks and indentation, is made once per depth and layout and then
// copied whole. The keys are the format's own names, string literals: the shape keeps views
// of them.
class JsonShape {
public:
    JsonShape(std::initializer_list<std::string_view> keys) : m_keys(keys.begin(), keys.end()) {}
    size_t size() const { return m_keys.size(); }

private:
    friend class JsonWriter;
    // The texts of one depth and layout, one after another: part i, from offsets[i] to
    // offsets[i + 1], goes before value i (the separator before the first one is written on
    // its own, as it depends on what the object holds already); the last one closes the
    // object. The text goes on with kPartSlack blanks, so that a part is copied as a block of
    // that fixed size.
    struct Parts {
        std::string text;
        std::vector<uint32_t> offsets;
        std::string_view part(size_t i) const { return {text.data() + offsets[i], offsets[i + 1] - offsets[i]}; }
        size_t length() const { return offsets.back(); }
    };
    std::vector<std::string_view> m_keys;
    mutable std::vector<std::unique_ptr<Parts>> m_parts;  // by depth and layout, made on first use
    // The parts used last, found without a look in m_parts while the shape is written at
    // one place, as it is thousands of times over.
    mutable const Parts* m_last = nullptr;
    mutable size_t m_lastSlot = 0;
};

class JsonWriter {
public:
    // Containers nest at most this deep; the dump's format goes six levels down.
    static constexpr int kMaxDepth = 32;

    JsonWriter(std::ostream& out, bool indented);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The key of the next value inside an object: a name of the format, written as it
    // stands (plain ASCII, nothing to escape).
    void key(std::string_view name)
    {
        reserve(kStep + name.size());
        separate();
        char* p = m_pos;
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '"';
        *p++ = ':';
        if (m_indented)
            *p++ = ' ';
        m_pos = p;
        m_afterKey = true;
    }

    void string(std::string_view text);

    void integer(int64_t value);

    // An array of integers, as beginArray(), integer() for each and endArray() write it.
    void integers(const std::vector<int>& values);

    // An object of the shape: the keys of the shape with these values, in order (texts,
    // integers, booleans, nullptr for null, or a std::optional of one, null when empty), as
    // beginObject(), key() and a value each, endObject() write it.
    template <typename... Values>
    void object(const JsonShape& shape, const Values&... values)
    {
        beginObject();
        writeMembers(shape, true, values...);
    }

    // The keys of the shape with these values, added to the object open now.
    template <typename... Values>
    void members(const JsonShape& shape, const Values&... values)
    {
        writeMembers(shape, false, values...);
    }

    void boolean(bool value)
    {
        beforeValue();
        if (value) {
            std::memcpy(m_pos, "true", 4);
            m_pos += 4;
        } else {
            std::memcpy(m_pos, "false", 5);
            m_pos += 5;
        }
    }

    void null()
    {
        beforeValue();
        std::memcpy(m_pos, "null", 4);
        m_pos += 4;
    }

    // Ends a top-level value with a line break (the records of JSON Lines, the end of a
    // document).
    void endLine()
    {
        reserve(1);
        *m_pos++ = '\n';
    }

    // Hands everything written so far to the stream and flushes it. False once a write
    // has failed.
    bool flush();

    bool failed() const { return m_failed; }
    int error() const { return m_errno; }  // errno of the failed write, 0 if unknown

private:
    static constexpr size_t kCapacity = 1 << 18;
    // Room for a separator, a line break with the deepest indentation, and the quotes of a
    // key, a number or a bracket: what a call writes at once besides the text it is given.
    static constexpr size_t kStep = 2 + 2 * kMaxDepth + 32;
    static_assert(kStep >= 1 + 1 + 2 * kMaxDepth + 24, "room for a comma, the blanks and a number");
    static constexpr size_t kNumberRoom = 24;  // the longest int64 in decimal, with its sign
    static constexpr size_t kPartSlack = 32;
    static constexpr size_t kShortText = 16;

    // The bytes a JSON string holds as they stand: printable ASCII but the quote and the
    // backslash.
    static constexpr std::array<bool, 256> kPlainInString = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c)
            plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // Makes room for n more bytes, handing the buffer to the stream when it is short. Every
    // write follows one reserve() and stays inside the room it made, up to the next one.
    void reserve(size_t n)
    {
        expectRoom(m_pos);
        if (static_cast<size_t>(m_end - m_pos) < n)
            drain();
        m_room = m_pos + n;
    }

    // Debug and sanitizer builds check that what was written, up to end, lies inside the
    // room the last reserve() made.
    void expectRoom([[maybe_unused]] const char* end) const
    {
#if !defined(NDEBUG) || defined(QM_JSON_HEADROOM_CHECKS)
        if (end > m_room)
            roomExceeded();
#endif
    }
    [[noreturn]] static void roomExceeded();

    // The one place that decides the text between values: a comma after an earlier value of
    // the container (comma), then in the indented layout a line break and two blanks per
    // level of depth. Copies the whole run of blanks, a fixed size the compiler copies in a
    // few moves, and keeps what the depth needs. out has room for kSeparatorRoom bytes.
    static char* separator(char* out, bool comma, int depth, bool indented)
    {
        *out = ',';
        out += comma ? 1 : 0;
        if (indented) {
            std::memcpy(out, kIndentation.data(), kIndentation.size());
            out += 1 + 2 * static_cast<size_t>(depth);
        }
        return out;
    }
    static constexpr size_t kSeparatorRoom = 1 + 1 + 2 * kMaxDepth;

    // The separator at the write position, inside the room reserved for it.
    void writeSeparator(bool comma, int depth)
    {
        expectRoom(m_pos + kSeparatorRoom);
        m_pos = separator(m_pos, comma, depth, m_indented);
    }

    void beforeValue()
    {
        reserve(kStep);
        separate();
    }

    // The separator before a value or a key, in room already reserved: none after a key or
    // at the top level.
    void separate()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_depth == 0)
            return;
        writeSeparator(!m_empty[m_depth], m_depth);
        m_empty[m_depth] = false;
    }

    // The texts of the shape at the depth and layout of the object open now (JsonShape::Parts),
    // made on first use.
    const JsonShape::Parts& shapeParts(const JsonShape& shape) const
    {
        const size_t slot = 2 * static_cast<size_t>(m_depth) + (m_indented ? 1 : 0);
        if (shape.m_last != nullptr && shape.m_lastSlot == slot)
            return *shape.m_last;
        return makeParts(shape, slot);
    }
    const JsonShape::Parts& makeParts(const JsonShape& shape, size_t slot) const;

    // The members of a shape, and with close the end of its object. When the values' longest
    // text fits the buffer, one reserve() makes room for all of it, and the parts and values
    // are written one after another without further checks; a text too long for the buffer
    // takes the way of a value at a time.
    template <typename... Values>
    void writeMembers(const JsonShape& shape, bool close, const Values&... values)
    {
        if (sizeof...(values) != shape.size() || m_afterKey)
            throw std::logic_error("JSON members with a value per key expected");
        const JsonShape::Parts& parts = shapeParts(shape);
        const bool comma = !m_empty[static_cast<size_t>(m_depth)];
        m_empty[static_cast<size_t>(m_depth)] = false;
        const size_t room = kSeparatorRoom + parts.length() + kPartSlack + (valueRoom(values) + ... + 0);
        size_t i = 0;
        if (room <= kCapacity) {
            reserve(room);
            writeSeparator(comma, m_depth);
            // Held here, where no write through p can change them.
            const char* const text = parts.text.data();
            const uint32_t* const offsets = parts.offsets.data();
            char* p = m_pos;
            ((p = copyPart(p, text, offsets, i++), p = writeValue(p, values)), ...);
            if (close)
                p = copyPart(p, text, offsets, i);
            expectRoom(p);
            m_pos = p;
        } else {
            reserve(kStep);
            writeSeparator(comma, m_depth);
            (member(parts.part(i++), values), ...);
            if (close)
                raw(parts.part(i));
        }
        if (close)
            --m_depth;
    }

    // Part i of the shape at out, copied as a block of kPartSlack bytes when it is no longer
    // (a key with its punctuation is some 10 to 20): out has room for that block.
    [[gnu::always_inline]] char* copyPart(char* out, const char* text, const uint32_t* offsets, size_t i) const
    {
        expectRoom(out + kPartSlack);
        const uint32_t from = offsets[i];
        const size_t length = offsets[i + 1] - from;
        if (length <= kPartSlack)
            std::memcpy(out, text + from, kPartSlack);
        else
            std::memcpy(out, text + from, length);
        return out + length;
    }

    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    // The room writeValue() needs for a value.
    template <typename Value>
    static size_t valueRoom(const Value& value)
    {
        if constexpr (IsOptional<Value>::value) {
            return value ? valueRoom(*value) : 4;
        } else if constexpr (std::is_same_v<Value, std::nullptr_t>) {
            return 4;
        } else if constexpr (std::is_same_v<Value, bool>) {
            return 5;
        } else if constexpr (std::is_integral_v<Value>) {
            return kNumberRoom;
        } else {
            const std::string_view text = value;
            return 6 * text.size() + 2;
        }
    }

    // A value at out, in the room valueRoom() gave it.
    template <typename Value>
    [[gnu::always_inline]] static char* writeValue(char* out, const Value& value)
    {
        if constexpr (IsOptional<Value>::value) {
            return value ? writeValue(out, *value) : writeValue(out, nullptr);
        } else if constexpr (std::is_same_v<Value, std::nullptr_t>) {
            std::memcpy(out, "null", 4);
            return out + 4;
        } else if constexpr (std::is_same_v<Value, bool>) {
            // Five bytes either way: "true" leaves its fifth for what follows to overwrite.
            std::memcpy(out, value ? "true " : "false", 5);
            return out + (value ? 4 : 5);
        } else if constexpr (std::is_integral_v<Value>) {
            return DecimalDigits(out, static_cast<int64_t>(value));
        } else {
            // A short name of plain ASCII, as most are, is copied here; any other text is
            // written again from its start by escape().
            const std::string_view text = value;
            if (text.size() <= kShortText) {
                out[0] = '"';
                for (size_t i = 0; i < text.size(); ++i) {
                    const char c = text[i];
                    if (!kPlainInString[static_cast<unsigned char>(c)])
                        return escape(out, text);
                    out[1 + i] = c;
                }
                out[1 + text.size()] = '"';
                return out + text.size() + 2;
            }
            return escape(out, text);
        }
    }

    void raw(std::string_view text)
    {
        reserve(text.size());
        std::memcpy(m_pos, text.data(), text.size());
        m_pos += text.size();
    }

    template <typename Value>
    void member(std::string_view before, const Value& value)
    {
        raw(before);
        writeLoose(value);
    }

    // A value at the write position, of any length, making its own room.
    template <typename Value>
    void writeLoose(const Value& value)
    {
        if constexpr (IsOptional<Value>::value) {
            if (value)
                writeLoose(*value);
            else
                writeLoose(nullptr);
        } else if constexpr (std::is_same_v<Value, std::nullptr_t> || std::is_integral_v<Value>) {
            reserve(valueRoom(value));
            m_pos = writeValue(m_pos, value);
        } else {
            escaped(value);
        }
    }

    // text as a JSON string at out, which has room for 6 bytes per byte of text plus the
    // quotes (the longest escape, \u00XX, and U+FFFD for a single bad byte both fit).
    // Returns the end of what was written.
    static char* escape(char* out, std::string_view text);

    // text as a JSON string, with no separator before it.
    void escaped(std::string_view text);

    void open(char bracket);
    void close(char bracket);
    void drain();

    static const std::array<char, 1 + 2 * kMaxDepth> kIndentation;

    std::ostream& m_out;
    bool m_indented;
    std::unique_ptr<char[]> m_data;
    char* m_pos;
    char* m_end;
    char* m_room;  // the end of the room the last reserve() made
    int m_depth = 0;
    std::array<bool, kMaxDepth + 1> m_empty{};  // per open container: nothing written into it yet
    bool m_afterKey = false;
    bool m_failed = false;
    int m_errno = 0;
};

// text with every byte that does not form valid UTF-8 replaced by U+FFFD, as string()
// writes it: for the outputs beside JSON (the summary's CSV).
std::string ValidUtf8(std::string_view text);

}  // namespace quillmoor::dump
