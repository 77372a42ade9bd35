/*
 * Turns values into JSON text in one fixed buffer and passes it to the stream when the next write
 * might not fit. A value first reserves room and writes its separator, then its own text at m_pos;
 * drain() empties the buffer and starts it over. The depth, the per-container empty flags and the
 * after-key flag, shared with the header's inline calls, decide which comma and indentation come
 * next, so each opened container needs its matching close. The stream holds all of the output only
 * after flush(), which the destructor also runs.
 */
#include "dump/json_writer.h"

// own
#include "model/code_page.h"

// std
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace quillmoor::dump {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    // Only a starting size: each bad byte grows from one byte to three.
    valid.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8CharLength(text, i);
        // From 0x80 on, a length of 1 says the byte begins no character.
        if (n == 1 && static_cast<unsigned char>(text[i]) >= 0x80) {
            valid.append(kReplacement);
            ++i;
        } else {
            valid.append(text.substr(i, n));
            i += n;
        }
    }
    return valid;
}

char* LongDecimalDigits(char* out, int64_t value)
{
    // Twenty bytes hold even -9223372036854775808, so the conversion cannot run out of room.
    // Negative values land here too, as DecimalDigits() compares them as huge unsigned numbers.
    return std::to_chars(out, out + 20, value).ptr;
}

char* JsonWriter::escape(char* out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const char* const data = text.data();
    const size_t size = text.size();
    *out++ = '"';
    size_t i = 0;
    // i never passes size, so size - i cannot wrap below zero. Each round copies plain bytes, then
    // handles the one byte or sequence that stopped the run.
    while (true) {
        // The run of plain bytes from i, copied as it is found.
        for (uint64_t word; size - i >= 8; i += 8) {
            std::memcpy(&word, data + i, 8);
            // A word with nothing to escape is copied whole (a long name is thousands of them).
            if (!PlainWord(word, '"', '\\', false))
                break;
            std::memcpy(out, &word, 8);
            out += 8;
        }
        // Takes the tail shorter than a word, and the plain bytes ahead of the one that made
        // PlainWord() refuse.
        while (i < size && kPlainInString[static_cast<unsigned char>(data[i])])
            *out++ = data[i++];
        if (i == size)
            break;
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80) {
            const size_t n = Utf8CharLength(text, i);
            if (n > 1) {
                std::memcpy(out, data + i, n);
                out += n;
                i += n;
                continue;
            }
            std::memcpy(out, kReplacement.data(), kReplacement.size());
            out += kReplacement.size();
            ++i;
            continue;
        }
        *out++ = '\\';
        switch (c) {
        case '"': *out++ = '"'; break;
        case '\\': *out++ = '\\'; break;
        case '\b': *out++ = 'b'; break;
        case '\f': *out++ = 'f'; break;
        case '\n': *out++ = 'n'; break;
        case '\r': *out++ = 'r'; break;
        case '\t': *out++ = 't'; break;
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0xF];
        }
        ++i;
    }
    *out++ = '"';
    return out;
}

const std::array<char, 1 + 2 * JsonWriter::kMaxDepth> JsonWriter::kIndentation = [] {
    std::array<char, 1 + 2 * kMaxDepth> a{};
    a.fill(' ');
    a[0] = '\n';
    return a;
}();

// m_room starts at the buffer's beginning, so a checked build stops at a write made before any
// reserve().
JsonWriter::JsonWriter(std::ostream& out, bool indented)
    : m_out(out), m_indented(indented), m_data(new char[kCapacity]), m_pos(m_data.get()),
      m_end(m_data.get() + kCapacity), m_room(m_data.get())
{
}

void JsonWriter::roomExceeded()
{
    std::fputs("JsonWriter: a write went past the room reserved for it\n", stderr);
    std::abort();
}

JsonWriter::~JsonWriter()
{
    // The result is lost here: a caller that must know whether the output arrived calls flush()
    // itself first. The stream has to outlive the writer.
    flush();
}

void JsonWriter::open(char bracket)
{
    // Tested before anything is written or counted; m_empty has kMaxDepth + 1 entries, so the
    // deepest level still has its own.
    if (m_depth == kMaxDepth)
        throw std::length_error("JSON nested too deep");
    beforeValue();
    *m_pos++ = bracket;
    m_empty[static_cast<size_t>(++m_depth)] = true;
}

void JsonWriter::close(char bracket)
{
    reserve(kStep);
    const bool empty = m_empty[static_cast<size_t>(m_depth)];
    --m_depth;
    // An empty container closes right behind its opening bracket; otherwise the bracket goes on a
    // line of its own at the parent's depth.
    if (!empty)
        writeSeparator(false, m_depth);
    *m_pos++ = bracket;
}

void JsonWriter::string(std::string_view text)
{
    beforeValue();
    escaped(text);
}

void JsonWriter::escaped(std::string_view text)
{
    // Six bytes per input byte is the worst case, so texts of up to 43690 bytes take the short way
    // (6 * 43690 + 2 = 262142, within 262144).
    const size_t longest = 6 * text.size() + 2;
    if (longest <= kCapacity) {
        reserve(longest);
        m_pos = escape(m_pos, text);
        return;
    }
    // A text too long for the buffer goes out in pieces, each cut before the byte that
    // begins a UTF-8 sequence so that no sequence is split. A sequence is at most four
    // bytes: past three continuation bytes there is no sequence to keep whole.
    raw("\"");
    const size_t piece = (kCapacity - 2) / 6;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + piece);
        // If the cut falls on the third byte of a three-byte character, end moves back two, and
        // the whole character opens the next piece.
        for (int back = 0; back < 3 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
            --end;
        reserve(6 * (end - start) + 2);
        // The two quotes are why the reserve above adds 2; the text then moves down one byte over
        // the opening quote, and m_pos drops the closing one.
        char* written = escape(m_pos, text.substr(start, end - start));
        // escape() adds quotes around each piece: keep only the inner text.
        std::memmove(m_pos, m_pos + 1, static_cast<size_t>(written - m_pos - 2));
        m_pos = written - 2;
        start = end;
    }
    raw("\"");
}

const JsonShape::Parts& JsonWriter::makeParts(const JsonShape& shape, size_t slot) const
{
    if (shape.m_parts.size() <= slot)
        shape.m_parts.resize(slot + 1);
    // Each Parts is allocated on its own, so m_last stays valid when a later resize moves the
    // pointers.
    std::unique_ptr<JsonShape::Parts>& made = shape.m_parts[slot];
    if (!made) {
        auto parts = std::make_unique<JsonShape::Parts>();
        std::array<char, kSeparatorRoom> text;
        // Compact keys a and b give the text "a":,"b":} with offsets 0, 4, 9, 10: one part per
        // key, then the closing one.
        parts->offsets.push_back(0);
        for (size_t i = 0; i < shape.m_keys.size(); ++i) {
            if (i > 0)
                parts->text.append(text.data(), separator(text.data(), true, m_depth, m_indented));
            parts->text += '"';
            parts->text += shape.m_keys[i];
            parts->text += m_indented ? "\": " : "\":";
            parts->offsets.push_back(static_cast<uint32_t>(parts->text.size()));
        }
        char* closing = shape.m_keys.empty() ? text.data() : separator(text.data(), false, m_depth - 1, m_indented);
        parts->text.append(text.data(), closing);
        parts->text += '}';
        parts->offsets.push_back(static_cast<uint32_t>(parts->text.size()));
        // Added after the last offset, so it belongs to no part; copying the closing part as a
        // full block still reads inside the string.
        parts->text.append(kPartSlack, ' ');
        made = std::move(parts);
    }
    shape.m_last = made.get();
    shape.m_lastSlot = slot;
    return *made;
}

void JsonWriter::integer(int64_t value)
{
    beforeValue();
    m_pos = DecimalDigits(m_pos, value);
}

void JsonWriter::integers(const std::vector<int>& values)
{
    beginArray();
    if (values.empty()) {
        endArray();
        return;
    }
    // The first value takes the usual way, which writes no comma and marks the array as non-empty;
    // the rest can then write their comma without looking.
    integer(values.front());
    for (size_t i = 1; i < values.size(); ++i) {
        reserve(kStep);
        writeSeparator(true, m_depth);
        m_pos = DecimalDigits(m_pos, values[i]);
    }
    endArray();
}

void JsonWriter::drain()
{
    expectRoom(m_pos);
    const auto size = static_cast<std::streamsize>(m_pos - m_data.get());
    if (!m_failed && size > 0) {
        // Cleared first, so that an old errno is not reported as the cause of this failure.
        errno = 0;
        m_out.write(m_data.get(), size);
        if (!m_out) {
            m_failed = true;
            m_errno = errno;
        }
    }
    // Reset even after a failure: later output keeps reusing the buffer and is thrown away here.
    m_pos = m_data.get();
    m_room = m_data.get();
}

bool JsonWriter::flush()
{
    drain();
    if (!m_failed) {
        errno = 0;
        m_out.flush();
        if (!m_out) {
            m_failed = true;
            m_errno = errno;
        }
    }
    return !m_failed;
}

}  // namespace quillmoor::dump
