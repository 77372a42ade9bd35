#include "page_text.h"

namespace quillmoor::report {

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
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
    }
    return out;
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
    std::string out = seconds < 0 ? "-" : "";
    // Counted in unsigned: the span of two valid date-times is far from the edges anyway.
    const uint64_t s = seconds < 0 ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = s / 86400;
    const uint64_t hours = s % 86400 / 3600;
    const uint64_t minutes = s % 3600 / 60;
    if (days > 0) {
        out += std::to_string(days) + " d";
        if (hours == 0 && minutes == 0)
            return out;
        out += ' ';
    }
    out += std::to_string(hours) + " h";
    if (minutes > 0)
        out += " " + std::to_string(minutes) + " min";
    return out;
}

std::string CzechNumber(int64_t value)
{
    const std::string digits = std::to_string(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += "\u00a0";
        out += digits[i];
    }
    return out;
}

}  // namespace quillmoor::report
