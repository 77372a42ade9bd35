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
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillmoor::dump {

// The keys of objects written many times over at one place of a document (the fields and
// players of every state). The text around their values, the keys with the commas, line
// breaks and indentation, is made once per depth and layout and then copied whole. The
// keys are the format's own names, string literals: the shape keeps views of them.
class JsonShape {
public:
    JsonShape(std::initializer_list<std::string_view> keys) : m_keys(keys.begin(), keys.end()) {}
    size_t size() const { return m_keys.size(); }

private:
    friend class JsonWriter;
    std::vector<std::string_view> m_keys;
    mutable std::vector<std::vector<std::string>> m_parts;  // by depth and layout, made on first use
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
    // integers or booleans), as beginObject(), key() and a value each, endObject() write it.
    template <typename... Values>
    void object(const JsonShape& shape, const Values&... values)
    {
        beginObject();
        const std::vector<std::string>& parts = members(shape, values...);
        --m_depth;
        raw(parts.back());
    }

    // The keys of the shape with these values, added to the object open now.
    template <typename... Values>
    const std::vector<std::string>& members(const JsonShape& shape, const Values&... values)
    {
        if (sizeof...(values) != shape.size() || m_afterKey)
            throw std::logic_error("JSON members with a value per key expected");
        const std::vector<std::string>& parts = shapeParts(shape);
        reserve(kStep);
        writeSeparator(!m_empty[static_cast<size_t>(m_depth)], m_depth);
        m_empty[static_cast<size_t>(m_depth)] = false;
        size_t i = 0;
        (member(parts[i++], values), ...);
        return parts;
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

    // The texts of the shape at the depth and layout of the object open now: element i goes
    // before value i (the separator before the first one is written on its own, as it
    // depends on what the object holds already), the last one closes the object. Made on
    // first use.
    const std::vector<std::string>& shapeParts(const JsonShape& shape) const;

    void raw(std::string_view text)
    {
        reserve(text.size());
        std::memcpy(m_pos, text.data(), text.size());
        m_pos += text.size();
    }

    template <typename Value>
    void member(const std::string& before, const Value& value)
    {
        raw(before);
        if constexpr (std::is_same_v<Value, bool>) {
            raw(value ? std::string_view("true") : std::string_view("false"));
        } else if constexpr (std::is_integral_v<Value>) {
            reserve(kNumberRoom);
            m_pos = std::to_chars(m_pos, m_pos + kNumberRoom, static_cast<int64_t>(value)).ptr;
        } else {
            escaped(value);
        }
    }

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
