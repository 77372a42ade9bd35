#include "page_text.h"

// std
#include <algorithm>
#include <array>

namespace quillmoor::report {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of text and its code point;
// length 0 for a byte that starts none (a stray continuation, an overlong form, a
// surrogate, past U+10FFFF, or cut short).
size_t DecodeUtf8(std::string_view text, char32_t& code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// Characters a page must not carry as they are: the C1 controls, which are no text in
// HTML5; the bidirectional embeddings, overrides and isolates, which would turn the text
// after them around; and the noncharacters.
bool Unsafe(char32_t code)
{
    return (code >= 0x80 && code <= 0x9f) || code == 0x061c || code == 0x200e || code == 0x200f ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
           (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe;
}

}  // namespace

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(std::string& out, std::string_view text)
{
    // Printable ASCII but the five that markup gives a meaning, and the tab: as it stands.
    // Looked up by byte: every name of the players' table passes here, thousands of them.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int u = 0x20; u < 0x7f; ++u)
            plain[static_cast<size_t>(u)] = u != '&' && u != '<' && u != '>' && u != '"' && u != '\'';
        plain['\t'] = true;
        return plain;
    }();
    const auto plain = [](char c) { return kPlain[static_cast<unsigned char>(c)]; };
    for (size_t i = 0; i < text.size();) {
        // A run of plain characters (most names, posts and teams whole) goes over at once.
        size_t end = i;
        while (end < text.size() && plain(text[end]))
            ++end;
        if (end > i) {
            out.append(text.data() + i, end - i);
            i = end;
            continue;
        }
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            char32_t code = 0;
            const size_t length = DecodeUtf8(text.substr(i), code);
            if (length == 0 || Unsafe(code))
                out += kReplacement;
            else
                out += text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                out += ' ';
            else
                out += c;
        }
        ++i;
    }
}

std::ostream& operator<<(std::ostream& out, const Escaped& escaped)
{
    // Pieces end before a byte that starts a character, never inside a UTF-8 sequence, so
    // that each piece escapes as it would within the whole text.
    constexpr size_t kPiece = 16 << 10;
    const std::string_view text = escaped.text;
    for (size_t from = 0; from < text.size();) {
        size_t to = std::min(text.size(), from + kPiece);
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xc0) == 0x80)
            ++to;
        out << Escape(text.substr(from, to - from));
        from = to;
    }
    return out;
}

std::string ShortText(std::string_view text, size_t limit)
{
    // Counted in characters: every byte but a UTF-8 continuation byte starts one.
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80)
            continue;
        if (++characters == limit) {
            // The limit-th character starts here: whole if it is the last one.
            size_t rest = i + 1;
            while (rest < text.size() && (static_cast<unsigned char>(text[rest]) & 0xc0) == 0x80)
                ++rest;
            if (rest == text.size())
                return std::string(text);
            return std::string(text.substr(0, i)) + "\u2026";
        }
    }
    return std::string(text);
}

std::string CzechDateTime(DateTime time)
{
    // The time of day is the "HH:MM:SS" that ends the ISO text; the date is written without
    // the leading zeros that text gives the day, the month and a year below 1000.
    return std::to_string(time.Day()) + ". " + std::to_string(time.Month()) + ". " + std::to_string(time.Year()) + " " +
           time.ToIsoText().substr(11);
}

std::string GameSpan(int64_t seconds)
{
    // Counted in unsigned: the span of two valid date-times is far from the edges anyway.
    const uint64_t s = seconds < 0 ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = s / 86400;
    const uint64_t hours = s % 86400 / 3600;
    const uint64_t minutes = s % 3600 / 60;
    // Pieces appended one by one, never a sum of temporaries (which GCC 12 misreads as an
    // overlapping copy). Less than a minute before the start is "0 h", not "-0 h".
    std::string out;
    if (seconds < 0 && s >= 60)
        out.push_back('-');
    if (days > 0) {
        out.append(std::to_string(days));
        out.append(" d");
        if (hours == 0 && minutes == 0)
            return out;
        out.push_back(' ');
    }
    out.append(std::to_string(hours));
    out.append(" h");
    if (minutes > 0) {
        out.push_back(' ');
        out.append(std::to_string(minutes));
        out.append(" min");
    }
    return out;
}

std::string CzechNumber(int64_t value)
{
    std::string out;
    AppendCzechNumber(out, value);
    return out;
}

void AppendCzechNumber(std::string& to, int64_t value)
{
    // Written backwards into a buffer and appended at once: the players' table has a dozen
    // figures in each of thousands of rows, most of them a single digit. A group separator
    // is the two bytes of U+00A0.
    if (value >= 0 && value < 10) {
        to += static_cast<char>('0' + value);
        return;
    }
    std::array<char, 40> text;
    size_t at = text.size();
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    for (int digits = 0;; ++digits) {
        if (digits > 0 && digits % 3 == 0) {
            text[--at] = '\xa0';
            text[--at] = '\xc2';
        }
        text[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (rest == 0)
            break;
    }
    if (value < 0)
        text[--at] = '-';
    to.append(text.data() + at, text.size() - at);
}

}  // namespace quillmoor::report
