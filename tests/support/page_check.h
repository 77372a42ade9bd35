// A cheap check of the report's page for the tests and the fuzzer: well-formed UTF-8
// with no control character but the line feed and the tab, no C1 or bidirectional control and no
// noncharacter; every "&" starts a character reference; every element closed in order
// (void elements, "/>" and the optional end tags of td and tr as HTML allows them).
// Returns "" for a sound page, otherwise what is wrong and where.
#pragma once

// std
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::support {

// Reads the page twice and returns at the first problem: once decoding its characters, then
// following its tags with a stack of open element names. The character pass runs first, so a page
// with both kinds of fault reports the character. A start tag that needs an end tag pushes its
// name, and an end tag must match the top of the stack once the cells and rows it implicitly ends
// are popped. The stack must be empty at the end; an empty page passes.
inline std::string PageProblem(std::string_view page)
{
    const auto at = [](size_t i) { return " at byte " + std::to_string(i); };
    // The characters.
    for (size_t i = 0; i < page.size();) {
        const auto b = static_cast<unsigned char>(page[i]);
        if (b < 0x80) {
            if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7f)
                return "control character " + std::to_string(b) + at(i);
            ++i;
            continue;
        }
        size_t n = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b <= 0xdf ? 2 : 0;
        // A sequence cut off by the end of the page stops here, before the loop below would read
        // past it.
        if (n == 0 || i + n > page.size())
            return "not UTF-8" + at(i);
        char32_t code = b & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(page[i + k]);
            if ((c & 0xc0) != 0x80)
                return "not UTF-8" + at(i);
            code = (code << 6) | (c & 0x3f);
        }
        // Overlong forms are refused: E0 80 AF decodes to 0x2F, which is below 0x800. Surrogates
        // are refused as well.
        if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10ffff)) ||
            (code >= 0xd800 && code <= 0xdfff))
            return "not UTF-8" + at(i);
        // ASCII has been dealt with above, so the first test means 0x80 to 0x9F. The last one
        // matches the final two codes of every plane, such as U+FFFE and U+1FFFF.
        if (code <= 0x9f || code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
            (code >= 0x2066 && code <= 0x2069) || (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe)
            return "character U+" + std::to_string(static_cast<unsigned long>(code)) + " (decimal)" + at(i);
        i += n;
    }
    // The markup.
    static constexpr std::string_view kVoid[] = {"meta", "link", "br", "img", "hr", "input", "col", "wbr"};
    const auto isVoid = [](std::string_view name) {
        for (const std::string_view v : kVoid) {
            if (v == name)
                return true;
        }
        return false;
    };
    std::vector<std::string> open;
    const auto popImplied = [&open](std::string_view until) {
        // Stops at `until` or at the first element whose end tag is required, so a table nested in
        // a cell shields the outer row.
        while (!open.empty() && open.back() != until && (open.back() == "td" || open.back() == "th" || open.back() == "tr"))
            open.pop_back();
    };
    for (size_t i = 0; i < page.size();) {
        const char c = page[i];
        if (c == '&') {
            size_t k = i + 1;
            // Takes at most 11 characters after the "&"; a longer run without its ";" counts as
            // bare.
            while (k < page.size() && k - i < 12 && (std::isalnum(static_cast<unsigned char>(page[k])) || page[k] == '#'))
                ++k;
            if (k == i + 1 || k >= page.size() || page[k] != ';')
                return "bare &" + at(i);
            i = k + 1;
            continue;
        }
        if (c == '>')
            return "bare >" + at(i);
        if (c != '<') {
            ++i;
            continue;
        }
        if (page.substr(i, 9) == "<!DOCTYPE") {
            i = page.find('>', i);
            if (i == std::string_view::npos)
                return "unclosed doctype";
            ++i;
            continue;
        }
        const bool closing = i + 1 < page.size() && page[i + 1] == '/';
        size_t k = i + (closing ? 2 : 1);
        const size_t nameStart = k;
        while (k < page.size() && (std::isalnum(static_cast<unsigned char>(page[k])) || page[k] == '-'))
            ++k;
        const std::string name(page.substr(nameStart, k - nameStart));
        // "<!--" ends here too, as "!" is no name character: the page may hold no HTML comments.
        if (name.empty())
            return "bare <" + at(i);
        // The attributes: name="value", the values free of < and of a bare &.
        bool selfClosing = false;
        while (k < page.size() && page[k] != '>') {
            if (page[k] == '"') {
                // Jumping to the closing quote keeps a ">" inside a value from ending the tag.
                const size_t end = page.find('"', k + 1);
                if (end == std::string_view::npos)
                    return "unclosed attribute" + at(k);
                if (page.substr(k, end - k).find('<') != std::string_view::npos)
                    return "< in an attribute" + at(k);
                k = end + 1;
                continue;
            }
            if (page[k] == '<')
                return "< in a tag" + at(k);
            // Set anew at each character outside quotes, so only a "/" directly before the ">"
            // leaves it true.
            selfClosing = page[k] == '/' && k + 1 < page.size() && page[k + 1] == '>';
            ++k;
        }
        if (k >= page.size())
            return "unclosed tag <" + name + at(i);
        i = k + 1;
        if (closing) {
            popImplied(name);
            if (open.empty() || open.back() != name)
                return "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">") + at(nameStart);
            open.pop_back();
            continue;
        }
        if (selfClosing || isVoid(name))
            continue;
        // In "<tr><td>1<td>2" the second td pops the first and leaves the row open.
        if (name == "td" || name == "th")
            popImplied("tr");
        // A new row or section ends the open cell and row, but an open thead or tbody still needs
        // its own end tag.
        if (name == "tr" || name == "tbody" || name == "thead") {
            while (!open.empty() && (open.back() == "td" || open.back() == "th" || open.back() == "tr"))
                open.pop_back();
        }
        if (name == "style" || name == "title") {
            const size_t end = page.find("</" + name + ">", i);
            if (end == std::string_view::npos)
                return "unclosed <" + name + ">";
            if (name == "title" && page.substr(i, end - i).find('<') != std::string_view::npos)
                return "< in a title" + at(i);
            // Skips the content unparsed, since CSS may hold a ">", and stops on the end tag,
            // which then pops the name pushed below.
            i = end;
        }
        open.push_back(name);
    }
    // The end of the page implies no end tags, so even an open td is reported.
    if (!open.empty())
        return "<" + open.back() + "> not closed";
    return {};
}

}  // namespace quillmoor::support
