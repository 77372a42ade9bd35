// The replay file: a header line "x;WorldName;PlayerLimit;MapCols;MapRows;Speed", then one
// event per line "year-day-month-hour-minute-second;command;arguments...". Blank lines are
// skipped after the header. The loader adds the events the file leaves implicit: "start"
// once all players have founded their command posts, "add_rounds" for the whole hours
// between two lines, one "end_hld_fire" when the day of protection is over, and a closing
// "end" after a final attack. Events are never sorted: the list keeps insertion order.
#include "model/replay_loader.h"

// own
#include "model/code_page.h"
#include "model/line_reader.h"
#include "model/values.h"

// std
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;
using Slot = ReplayEvent::Field;  // a record's text, as SetNumber names it

constexpr std::string_view kFailurePrefix = "Chyba pri nacitani replaye - ";
constexpr int64_t kMaxEvents = 32767;  // EventCount is a 16-bit index
constexpr int64_t kMaxFields = 255;    // Territory and the header product are single bytes

// The most fields any line is read for: the header's value fields end at 5, the command
// table's at 6 (an attack's survivors). What follows on a line is never stored.
constexpr size_t kHeaderFieldsRead = 6;
constexpr size_t kEventFieldsRead = 7;

// What a failed load leaves behind, so the caller can keep a consistent world.
struct Progress {
    bool cellsSized = false;
    bool lineRecordOpen = false;  // the last event is the failing line's half-filled record
    Utf8Suspicion utf8;           // over every line read, the one that failed included
};

// The checked field access of a split line.
std::string_view Field(const std::vector<std::string_view>& fields, size_t k)
{
    if (k >= fields.size())
        Raise(desc::kSubscriptOutOfRange);
    return fields[k];
}

// An event line split into the fields a command may read, as the file's bytes. Every byte
// from 0x80 on decodes to a character of several bytes that is neither a digit, a space,
// a "-" nor a ";", so the line is split, trimmed and its time and command read on the
// bytes as they stand, exactly as on the decoded text; only what is kept (a text, a
// number) is decoded, and a text once per distinct text (TextPool::InternCp1250).
struct LineFields {
    std::array<std::string_view, kEventFieldsRead> at;
    size_t count = 0;
    bool ascii = true;  // the whole line is ASCII: no field needs decoding

    std::string_view operator[](size_t k) const
    {
        if (k >= count)
            Raise(desc::kSubscriptOutOfRange);
        return at[k];
    }
};

// The first whole hour strictly after t: up to the next full minute, then up to the next
// full hour, and one hour on when t was a whole hour already. That is t rounded down to
// its hour plus one hour.
DateTime NextHourAfter(DateTime t)
{
    const int64_t intoHour = t.SecondsSinceZero() % 3600;
    return t.AddSeconds(3600 - (intoHour < 0 ? intoHour + 3600 : intoHour));
}

// A line as text: ASCII reads the same in both encodings and is used as it stands, anything
// else is decoded into the buffer the loader reuses from line to line.
std::string_view Decoded(std::string_view raw, std::string& decoded)
{
    if (IsAscii(raw))
        return raw;
    DecodeCp1250Into(raw, decoded);
    return decoded;
}

// The time field, year-day-month-hour-minute-second, read as day.month.year
// hour:minute:second in one pass. Parts after the sixth are not read. Fewer than six
// parts is "Subscript out of range", whatever the parts hold; a part that is not a number
// of one to nine digits, spaces around it allowed, is "Type mismatch"; then the calendar
// decides (DateTime::FromCivil).
//
// Lines come in order of time, mostly many on one day: the day's date is worked out once
// and reused while the date parts stay the same.
//
// The date parts are read only when their bytes differ from the last good line's: the
// bytes up to and including the third "-" decide the year, day and month alone, so a line
// that begins with the same bytes has the same date, and the same midnight.
struct DayMemo {
    int64_t year = -1;
    int64_t month = -1;
    int64_t day = -1;
    DateTime midnight;
    std::array<char, 24> prefix{};
    size_t prefixSize = 0;  // 0: no date read yet, or its bytes were too long to keep
};

DateTime LineTime(std::string_view field, DayMemo& memo)
{
    std::array<int64_t, 6> values{};
    bool mismatch = false;
    size_t part = 0;
    size_t i = 0;
    size_t dateEnd = 0;  // where the date's bytes end: after the third "-"
    const size_t size = field.size();
    const bool sameDate = memo.prefixSize != 0 && size >= memo.prefixSize
        && std::memcmp(field.data(), memo.prefix.data(), memo.prefixSize) == 0;
    if (sameDate) {
        // The time of day as the game writes it: one or two digits a part, "-" between,
        // nothing else up to the end or a "-" after the seconds. Anything else is read by
        // the full rules below.
        const auto digit = [](char ch) { return static_cast<unsigned>(ch - '0') <= 9u; };
        std::array<int64_t, 3> hms{};
        size_t at = memo.prefixSize;
        bool plain = true;
        for (size_t k = 0; k < hms.size() && plain; ++k) {
            if (at == size || !digit(field[at])) {
                plain = false;
                break;
            }
            int64_t value = field[at++] - '0';
            if (at < size && digit(field[at]))
                value = value * 10 + (field[at++] - '0');
            hms[k] = value;
            if (k < 2)
                plain = at < size && field[at++] == '-';
            else
                plain = at == size || field[at] == '-';
        }
        if (plain) {
            if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59)
                Raise(desc::kTypeMismatch);
            return memo.midnight.AddSeconds(hms[0] * 3600 + hms[1] * 60 + hms[2]);
        }
        values[0] = memo.year;
        values[1] = memo.day;
        values[2] = memo.month;
        part = 3;
        i = memo.prefixSize;
    }
    for (;; ++part) {
        // One part: spaces, one to nine digits, spaces, up to the next "-" or the end.
        while (i < size && field[i] == ' ')
            ++i;
        const size_t digitsFrom = i;
        uint64_t value = 0;  // wraps harmlessly on a long run, which is a mismatch anyway
        while (i < size && static_cast<unsigned>(field[i] - '0') <= 9u) {
            value = value * 10 + static_cast<unsigned>(field[i] - '0');
            ++i;
        }
        if (i == digitsFrom || i - digitsFrom > 9) {
            mismatch = true;
            value = 0;
        }
        while (i < size && field[i] == ' ')
            ++i;
        if (i < size && field[i] != '-') {
            mismatch = true;
            while (i < size && field[i] != '-')
                ++i;
        }
        values[part] = static_cast<int64_t>(value);
        if (part == 5)
            break;
        if (i == size)
            Raise(desc::kSubscriptOutOfRange);  // fewer than six parts
        ++i;  // the "-"
        if (part == 2)
            dateEnd = i;
    }
    if (mismatch)
        Raise(desc::kTypeMismatch);
    const int64_t year = values[0];
    const int64_t month = values[2];
    const int64_t day = values[1];
    const int64_t hour = values[3];
    const int64_t minute = values[4];
    const int64_t second = values[5];
    if (!sameDate) {
        if (year != memo.year || month != memo.month || day != memo.day) {
            // A date that does not exist raises here, and the memo keeps the last good one.
            memo.midnight = DateTime::FromCivil(year, month, day, 0, 0, 0);
            memo.year = year;
            memo.month = month;
            memo.day = day;
        }
        memo.prefixSize = dateEnd <= memo.prefix.size() ? dateEnd : 0;
        std::memcpy(memo.prefix.data(), field.data(), memo.prefixSize);
    }
    // The same checks of the time of day as FromCivil's.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        Raise(desc::kTypeMismatch);
    return memo.midnight.AddSeconds(hour * 3600 + minute * 60 + second);
}

// A count as the game writes it: one to four digits, nothing else. Its value, or -1.
int64_t ShortDigits(std::string_view text)
{
    if (text.empty() || text.size() > 4)
        return -1;
    int64_t value = 0;
    for (const char ch : text) {
        const unsigned digit = static_cast<unsigned char>(ch) - unsigned{'0'};
        if (digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

int16_t WholeNumber16(std::string_view text)
{
    // Up to 9999, the number itself, as ReadWholeNumber and the range check give it.
    if (const int64_t value = ShortDigits(text); value >= 0)
        return static_cast<int16_t>(value);
    return Checked16(ReadWholeNumber(text));
}

int16_t LeadingNumber16(std::string_view text)
{
    // A whole number needs no rounding.
    if (const int64_t value = ShortDigits(text); value >= 0)
        return static_cast<int16_t>(value);
    return RoundTo16(ReadLeadingNumber(text));
}

// When the loader adds its own events, in one place. Before each event line, BeforeLine()
// decides which go in ahead of it, always in this order, and moves the state on; Stored()
// moves it on once the line's own event is in the list:
//
//   "start"         the automatic start, before the first event line after the line that
//                   founded the last command post (HqCount reaching PlayerLimit), at the
//                   time of the event before it; once per file, and nothing when that line
//                   is a "start" itself.
//   "add_rounds"    the hour rule, before every line once a "start" was in the list when
//                   the line before it was stored (so not before the first line after an
//                   inserted start): the whole hours since the last event, if any.
//   "end_hld_fire"  before the first line later than the end of the day of protection
//                   after the latest "start", at that end; once per file.
//   "end"           after the last event of the file when that is an "attack" (Run()).
class InsertionRules {
public:
    struct Ahead {
        bool start = false;
        bool hourRule = false;
        bool endHoldFire = false;
    };

    // Decided from the state as the line begins, before anything goes in for it. The line's
    // command is asked only when the start is due, as a line may lack it.
    template <typename LineCommand>
    Ahead BeforeLine(DateTime lineTime, DateTime lastTime, Command lastCommand, LineCommand lineCommand)
    {
        Ahead ahead;
        ahead.hourRule = m_protection != Protection::NotStarted;
        ahead.endHoldFire = m_protection == Protection::Running && lastCommand != Command::EndHoldFire
            && m_holdFireEnd < lineTime;
        if (m_start == Start::Due) {
            m_start = Start::Done;
            if (m_protection == Protection::NotStarted)
                m_protection = Protection::Running;
            if (lineCommand() != Command::Start) {
                m_holdFireEnd = lastTime.AddDays(1);
                ahead.start = true;
            }
        }
        if (ahead.endHoldFire)
            m_protection = Protection::Over;
        return ahead;
    }

    // After the line's own event is stored, while its record is still being filled: a
    // failure here belongs to the line.
    void Stored(const ReplayEvent& line, Command command, int64_t playerLimit)
    {
        if (command == Command::Start) {
            if (m_protection == Protection::NotStarted)
                m_protection = Protection::Running;
            m_holdFireEnd = line.Time.AddDays(1);  // a later start moves the end, once over or not
        } else if (command == Command::CreateHq) {
            m_hqCount = Add16(m_hqCount, 1);
        }
        if (m_start == Start::AwaitingPosts && m_hqCount == playerLimit)
            m_start = Start::Due;
    }

    DateTime HoldFireEnd() const { return m_holdFireEnd; }

private:
    enum class Start {
        AwaitingPosts,  // not every command post is founded yet
        Due,            // they are: the automatic start goes in before the next line
        Done,           // the automatic start was dealt with; it is never due again
    };
    enum class Protection {
        NotStarted,  // no "start" in the list yet: no hours are counted
        Running,     // the day of protection after a start, ending at m_holdFireEnd
        Over,        // "end_hld_fire" was inserted
    };

    Start m_start = Start::AwaitingPosts;
    Protection m_protection = Protection::NotStarted;
    DateTime m_holdFireEnd;
    int16_t m_hqCount = 0;
};

class Loader {
public:
    Loader(World& world, Progress& progress) : m_world(world), m_progress(progress), m_texts(world.FileTexts.Texts())
    {
    }

    void Run(LineReader& reader)
    {
        m_reader = &reader;
        // An event line takes some 20 bytes at the least; reserving keeps a large list from
        // being moved as it grows.
        m_world.Events.Reserve(static_cast<size_t>(std::min<int64_t>(reader.Size() / 20 + 8, kMaxEvents + 1)));
        // A line holds at most five texts, and a new text takes some 8 bytes of the file at
        // the least (a cell name and its separator, as a rule): a guess that spares the
        // table of a long file its copies as it grows. The room a file does not use is
        // never written, so it takes no memory of the machine.
        m_world.FileTexts.Reserve(static_cast<uint32_t>(std::min<int64_t>(reader.Size() / 8 + 16, 5 * (kMaxEvents + 1))));
        std::string_view raw;
        std::string decoded;
        std::vector<std::string_view> headerFields;
        if (!reader.ReadLine(raw))
            Raise(desc::kInputPastEndOfFile);
        m_progress.utf8.Feed(raw);
        ReadHeader(Decoded(raw, decoded), headerFields);

        LineFields fields;
        while (reader.ReadLine(raw)) {
            // The line is split as it stands: spaces around the time are the time field's
            // own to skip, and every later field is trimmed, so trimming the whole line
            // first would change nothing but the cost.
            fields.count = SplitFields(raw, ';', fields.at.data(), fields.at.size(), fields.ascii);
            if (!fields.ascii)
                m_progress.utf8.Feed(raw);
            if (raw.empty() || (raw.front() == ' ' && TrimSpaces(raw).empty()))
                continue;  // a blank line
            for (size_t k = 1; k < fields.count; ++k) {
                std::string_view& field = fields.at[k];
                if (!field.empty() && (field.front() == ' ' || field.back() == ' '))
                    field = TrimSpaces(field);
            }
            ReadEventLine(fields);
        }
        // The closing "end" points at the attack it follows, not at a blank line after it.
        if (m_lastCommand == Command::Attack) {
            const int32_t attackLine = Last().SourceLine;
            Append(m_lastTime, Command::End, true).SourceLine = attackLine;
        }
        // The reader closes the file when it goes out of scope, before the caller sets
        // EventCount and Loaded.
    }

private:
    void ReadHeader(std::string_view header, std::vector<std::string_view>& fields)
    {
        SplitFields(header, ';', fields, kHeaderFieldsRead);
        // Each value is set as soon as it is converted: a failure leaves those before it.
        m_world.WorldName = std::string(Field(fields, 1));
        m_world.PlayerLimit = CheckedByte(ReadWholeNumber(Field(fields, 2)));
        m_world.MapCols = CheckedByte(ReadWholeNumber(Field(fields, 3)));
        m_world.MapRows = CheckedByte(ReadWholeNumber(Field(fields, 4)));
        m_world.Speed = CheckedByte(ReadWholeNumber(Field(fields, 5)));
        const int64_t size = int64_t{m_world.MapCols} * m_world.MapRows;
        if (size > kMaxFields)
            Raise(desc::kOverflow);
        m_world.Cells.ResetBlank(size);
        m_progress.cellsSized = true;
    }

    void ReadEventLine(const LineFields& fields)
    {
        const DateTime lineTime = LineTime(fields[0], m_day);

        const InsertionRules::Ahead ahead = m_rules.BeforeLine(lineTime, m_lastTime, m_lastCommand, [&] { return CommandOf(fields[1]); });
        if (ahead.start)
            Append(m_lastTime, Command::Start, true);
        if (ahead.hourRule)
            InsertAddRounds(lineTime);
        if (ahead.endHoldFire)
            Append(m_rules.HoldFireEnd(), Command::EndHoldFire, true);
        StoreLine(fields, lineTime);
    }

    // One "add_rounds" for the whole hours h with last event < h <= lineTime, at the latest of
    // them; none after an "add_rounds" or while the list holds fewer than two events.
    void InsertAddRounds(DateTime lineTime)
    {
        if (m_lastCommand == Command::AddRounds || m_world.Events.Last() < 2)
            return;
        const DateTime nextHour = NextHourAfter(m_lastTime);
        if (nextHour > lineTime)
            return;
        const int64_t hours = DateTime::WholeHoursBetween(nextHour, lineTime);
        const int16_t count = Checked16(hours + 1);
        Append(nextHour.AddHours(hours), Command::AddRounds, true).Count = count;
    }

    void StoreLine(const LineFields& fields, DateTime lineTime)
    {
        const std::string_view word = fields[1];
        const Command command = CommandOf(word);
        ReplayEvent& e = Append(lineTime, command, false);
        if (command == Command::Unknown)
            e.SetNumber(Slot::Word, m_world.FileTexts.NumberOfCp1250(word));
        m_progress.lineRecordOpen = true;
        // Field k as the number of the file's one stored text of it, and as the text a
        // number is read from.
        const auto text = [&](size_t k) { return m_world.FileTexts.NumberOfCp1250(fields[k]); };
        const auto number = [&](size_t k) -> std::string_view {
            const std::string_view bytes = fields[k];
            if (fields.ascii || IsAscii(bytes))
                return bytes;
            DecodeCp1250Into(bytes, m_decoded);
            return m_decoded;
        };
        // "add_rounds", "end_hld_fire" and unknown words are stored with Time and Command
        // only: the file names no arguments for them.
        switch (command) {
        case Command::CreateWorld:
            e.SetNumber(Slot::Arg1, text(2));
            break;
        case Command::CreateHq:
            e.SetNumber(Slot::PlayerName, text(2));
            e.SetNumber(Slot::Arg2, text(3));
            e.SetNumber(Slot::Arg1, text(4));
            break;
        case Command::End:
            e.SetNumber(Slot::PlayerName, text(2));
            break;
        case Command::Attack:
            e.SetNumber(Slot::Arg1, text(2));
            e.SetNumber(Slot::Arg2, text(3));
            e.Count = LeadingNumber16(number(4));
            e.Won = ReadLeadingNumber(number(5)) != 0.0;
            e.Survivors = LeadingNumber16(number(6));
            break;
        case Command::Move:
        case Command::Trade:
            e.SetNumber(Slot::Arg1, text(2));
            e.SetNumber(Slot::Arg2, text(3));
            e.Count = WholeNumber16(number(4));
            break;
        case Command::Retreat:
            e.SetNumber(Slot::Arg1, text(2));
            e.Count = WholeNumber16(number(3));
            break;
        case Command::Buy:
            e.SetNumber(Slot::Arg1, text(2));
            e.SetNumber(Slot::ArmyType, text(3));
            e.Count = LeadingNumber16(number(4));
            break;
        case Command::ConvertGround:
            e.SetNumber(Slot::Arg1, text(2));
            e.SetNumber(Slot::Arg2, text(3));
            break;
        case Command::Start:
        case Command::AddRounds:
        case Command::EndHoldFire:
        case Command::Unknown:
            break;
        }
        // After the last number: the table may have grown for it.
        e.BorrowTexts(m_texts);
        m_rules.Stored(e, command, m_world.PlayerLimit);
        m_progress.lineRecordOpen = false;
    }

    // Read through the list as const: a writable access would mark it as holding texts.
    const ReplayEvent& Last() const { return std::as_const(m_world.Events)[m_world.Events.Last()]; }

    // A new blank event at the end of the list, filled in place by the caller. Inserted
    // events carry the line being stored when they were added, like the line's own event.
    ReplayEvent& Append(DateTime time, Command command, bool inserted)
    {
        if (m_world.Events.Last() + 1 > kMaxEvents)
            Raise(desc::kOverflow);
        const int32_t line = static_cast<int32_t>(m_reader->LineNumber());
        // Every text of a record the loader fills is borrowed or permanent.
        ReplayEvent& e = m_world.Events.AppendBorrowing();
        e.Time = time;
        e.SetCommand(command);
        m_lastTime = time;
        m_lastCommand = command;
        e.SourceLine = line;
        e.Inserted = inserted;
        return e;
    }

    World& m_world;
    Progress& m_progress;
    const TextTableRef& m_texts;  // the table of the world's FileTexts, which records borrow
    LineReader* m_reader = nullptr;

    InsertionRules m_rules;
    DayMemo m_day;
    // The last record's time and command as Append set them (an unknown word is
    // Command::Unknown, as its record's Kind() tells), so that the rules for the next line
    // read no record; before the first, those of the blank element 0.
    DateTime m_lastTime;
    Command m_lastCommand = Command::Unknown;
    std::string m_decoded;  // a number field that is not ASCII, decoded
};

// Runs the loader over the reader that open() makes; a failure to open or read the file
// is marked as such, so that a tool can tell "no such replay" from "a broken replay".
template <typename Open>
LoadOutcome Load(World& world, const MessageSink& message, Open open)
{
    world.Events.ResetBlank(0);
    world.Players.ResetBlank(0);
    // The old records are gone; what the map or a player still holds of the old texts
    // stays alive by its own count.
    world.FileTexts = TextPool();
    Progress progress;
    LoadOutcome outcome;
    // Held outside the catch so that the line reached is still known after a failure; it is
    // closed before any box is shown.
    std::optional<LineReader> reader;
    const auto failure = CatchFailure([&] {
        try {
            reader.emplace(open());
            Loader(world, progress).Run(*reader);
        } catch (const FileFailure&) {
            outcome.unreadable = true;
            throw;
        }
    });
    outcome.line = reader ? std::max<int64_t>(reader->LineNumber(), 1) : 1;
    outcome.utf8Suspected = progress.utf8.Suspected();
    reader.reset();
    world.FileTexts.ForgetFileBytes();
    if (!failure) {
        world.EventCount = static_cast<int16_t>(world.Events.Last());
        world.Loaded = true;
        return outcome;
    }
    outcome.failed = true;
    outcome.outOfMemory = failure->outOfMemory;
    // A failed load keeps the events completed before the failing line, so that the list
    // and its count always agree; the failing line's half-filled record is not an event of
    // the file and is dropped.
    if (progress.lineRecordOpen)
        world.Events.RemoveLast();
    world.EventCount = static_cast<int16_t>(world.Events.Last());
    if (progress.cellsSized)
        world.Loaded = true;
    message(std::string(kFailurePrefix) + failure->description);
    return outcome;
}

}  // namespace

LoadOutcome LoadReplay(World& world, const std::string& path, const MessageSink& message)
{
    return Load(world, message, [&] { return LineReader(path); });
}

LoadOutcome LoadReplayFromBytes(World& world, std::string bytes, const MessageSink& message)
{
    return Load(world, message, [&] { return LineReader::FromBytes(std::move(bytes)); });
}

LoadOutcome LoadReplayFromStandardInput(World& world, const MessageSink& message)
{
    return Load(world, message, [] { return LineReader::FromStandardInput(); });
}

}  // namespace quillmoor
