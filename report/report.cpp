#include "report.h"

// own
#include "chart.h"
#include "cli/terminal_text.h"
#include "cli/tool_exit.h"
#include "cli/tool_input.h"
#include "digest.h"
#include "engine/engine.h"
#include "model/version.h"
#include "page_sections.h"
#include "page_text.h"
#include "pictures.h"
#include "player.h"
#include "report_pass.h"
#include "summary/game_summary.h"

// std
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#ifdef QM_REPORT_PLAYER
// third party
#include <libdeflate.h>
#endif

namespace quillmoor::report {

namespace {

#ifdef QM_REPORT_PLAYER
// The replay file's bytes in gzip's format at libdeflate's fastest level, 1: a replay of
// thousands of events packs in half to two thirds of the time zlib's fastest level takes,
// and some 6 % smaller (libdeflate's level 6 packs 15-25 % smaller still, in three to
// five times the time, a fifth of the whole report). No name and no time in the header,
// so the page follows the replay alone. The compressor packs a whole buffer, so
// the file is read again whole, into a block of its own size, and let go of with the
// compressor's room. None when the file cannot be read again or the compressor cannot be
// had.
std::optional<std::string> GzipFile(std::ifstream& in)
{
    // The size the file has now, so that the bytes are read into one block at once,
    // left unfilled before; a file that grew since is read on to its end all the same.
    const std::streamoff size = in.seekg(0, std::ios::end).tellg();
    in.clear();
    in.seekg(0);
    size_t room = size > 0 ? static_cast<size_t>(size) : size_t{64} << 10;
    std::unique_ptr<char[]> bytes(new char[room]);
    size_t have = 0;
    for (;;) {
        // A full block is made larger only when the file has more to give.
        if (have == room) {
            if (std::ifstream::traits_type::eq_int_type(in.peek(), std::ifstream::traits_type::eof()))
                break;
            std::unique_ptr<char[]> larger(new char[2 * room]);
            std::memcpy(larger.get(), bytes.get(), have);
            bytes = std::move(larger);
            room *= 2;
        }
        in.read(bytes.get() + have, static_cast<std::streamsize>(room - have));
        have += static_cast<size_t>(in.gcount());
        if (in.bad() || (in.fail() && !in.eof()))
            return std::nullopt;
        if (in.eof())
            break;
    }
    if (in.bad())
        return std::nullopt;
    const auto release = [](libdeflate_compressor* c) { libdeflate_free_compressor(c); };
    const std::unique_ptr<libdeflate_compressor, decltype(release)> packer(libdeflate_alloc_compressor(1), release);
    if (!packer)
        return std::nullopt;
    // The room for the worst case is never written but for what the packed bytes take,
    // so it is left unfilled.
    const size_t bound = libdeflate_gzip_compress_bound(packer.get(), have);
    const std::unique_ptr<char[]> packed(new char[bound]);
    const size_t packedSize = libdeflate_gzip_compress(packer.get(), bytes.get(), have, packed.get(), bound);
    if (packedSize == 0)
        return std::nullopt;
    return std::string(packed.get(), packedSize);
}
#endif

// The replay's file for the game's player, opened at event `at`, to be packed into the
// page once the pass and its figures are over, so that the file's bytes and the packer
// never stand in memory beside them; opened before the pass, so that a file put in its
// place meanwhile is not the one packed. A replay read from standard input, one that
// cannot be opened again, and a build without the player give none: the page then has no
// player.
std::optional<std::ifstream> ReplayForPlayer([[maybe_unused]] const std::string& path, [[maybe_unused]] int64_t at)
{
#ifdef QM_REPORT_PLAYER
    if (kPlayer.empty() || path == "-" || at < 1)
        return std::nullopt;
    std::optional<std::ifstream> in(std::in_place, path, std::ios::binary);
    if (!*in)
        return std::nullopt;
    return in;
#else
    return std::nullopt;
#endif
}

// The player's section: the packed replay as a data block, never run (the player unpacks
// it), and the player itself, written from where the program holds it. A file that can no
// longer be read leaves the section out: the page's policy then names scripts the page
// does not have, which lets nothing else run.
void WritePlayerSection(std::ostream& out, [[maybe_unused]] std::ifstream& replay, [[maybe_unused]] int64_t at)
{
#ifdef QM_REPORT_PLAYER
    const std::optional<std::string> packed = GzipFile(replay);
    if (!packed)
        return;
    out << "<section id=\"replay\">\n<h2>Prehravac</h2>\n"
           "<script type=\"application/octet-stream\" id=\"replay-data\" data-encoding=\"gzip\" data-event=\""
        << at << "\">";
    // Base64 of whole groups of three bytes, piece by piece, reads as that of the whole.
    constexpr size_t kPiece = 3 * (16 << 10);
    const auto* bytes = reinterpret_cast<const unsigned char*>(packed->data());
    for (size_t from = 0; from < packed->size(); from += kPiece)
        out << Base64(bytes + from, std::min(kPiece, packed->size() - from));
    out << "</script>\n";
    out.write(kPlayer.data(), static_cast<std::streamsize>(kPlayer.size()));
    out << "</section>\n";
#endif
}

// The page's note on a replay that reads as UTF-8 (LoadOutcome::utf8Suspected).
constexpr const char* kUtf8Note =
    "Pozor: soubor se cte jako UTF-8, zaznamy her jsou ve Windows-1250. Jmena v nem proto nesedi a cisla mohou byt jina.";

// The policy's sources for the inline elements of the player, one 'sha256-...' for each
// hash of hashes (kPlayerStyleHashes, kPlayerScriptHashes), so that only the player's own
// scripts and styles run.
std::string PolicySources(std::string_view hashes)
{
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string sources;
    for (size_t from = 0; from + 64 <= hashes.size(); from += 64) {
        std::array<unsigned char, 32> hash{};
        for (size_t i = 0; i < hash.size(); ++i)
            hash[i] = static_cast<unsigned char>(digit(hashes[from + 2 * i]) * 16 + digit(hashes[from + 2 * i + 1]));
        sources += " 'sha256-" + Base64(hash.data(), hash.size()) + "'";
    }
    return sources;
}

}  // namespace

ReportOutcome WriteReport(const std::string& path, const Options& options, std::ostream& out)
{
    World world;
    std::vector<std::string> loadMessages;
    const LoadOutcome loaded = cli::LoadForTool(world, path, loadMessages);  // out of memory ends the run
    const int64_t count = world.EventCount;
    if (const std::string why = cli::NotShown(loaded, loadMessages, count, options.at, options.atText); !why.empty()) {
        return {loaded.unreadable ? ReportOutcome::Status::Unreadable : ReportOutcome::Status::AtOutsideEvents,
                "quillmoor-report: " + cli::TerminalText(path) + ": " + why};
    }
    return WritePage(world, {path, std::move(loadMessages), loaded.line, options.at.value_or(count), loaded.utf8Suspected},
                     out);
}

namespace {

// The page from its head to the timeline: the game's pass, and every figure of it. What
// the pass gathered (the players' figures, the charts' series, the key events) lasts only
// as long as this call, and is let go of before the player is written.
void WriteGame(std::ostream& out, World& world, const PageInput& input, int64_t last, bool player)
{
    const std::string& path = input.name;
    // The time axis spans the events shown.
    int64_t firstTime = 0;
    int64_t lastTime = 0;
    for (int64_t k = 1; k <= last; ++k) {
        const int64_t t = world.Events[k].Time.SecondsSinceZero();
        firstTime = k == 1 ? t : std::min(firstTime, t);
        lastTime = k == 1 ? t : std::max(lastTime, t);
    }

    GameSummaryRecorder recorder(world);
    recorder.leaveOutWorldName();  // the page shows the world's own
    Pass pass(recorder, firstTime, lastTime);
    pass.loadMessages(input.loadMessages, input.loadLine);
    ApplyEvents(world, 1, last, pass.sink(), pass);
    const GameSummary summary = std::move(recorder).finish(world);  // the pass is over: its figures move out
    // Game time 0 is the start of the game; without one, the first event.
    const DateTime origin = summary.start.value_or(last >= 1 ? world.Events[1].Time : DateTime());

    // The policy lets the page use its own style sheet, named by its hash, and its data:
    // pictures, and nothing else: no other style, no fetch, no frame, whatever a replay's
    // texts might smuggle in; no script but the player's own, each named by its hash, with
    // the compiling of its WebAssembly core.
    const std::array<uint8_t, 32> styleHash = Sha256(kStyle);
    out << "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'sha256-"
        << Base64(styleHash.data(), styleHash.size()) << "'" << (player ? PolicySources(kPlayerStyleHashes) : "")
        << (player ? "; script-src" + PolicySources(kPlayerScriptHashes) + " 'wasm-unsafe-eval'" : "")
        << "; img-src data:; base-uri 'none'; form-action 'none'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"quillmoor-report "
        << kVersion << "\">\n<title>" << Escape(ShortText(world.WorldName.empty() ? std::string_view("Hra") : std::string_view(world.WorldName)))
        << " - prubeh hry</title>\n<link rel=\"icon\" href=\"" << PngDataUri(kPictures[kIconPicture]) << "\">\n<style>"
        << kStyle << "</style>\n</head>\n<body>\n<header>\n<h1>"
        << Escape(ShortText(world.WorldName.empty() ? std::string_view("Svet bez jmena") : std::string_view(world.WorldName)))
        << "</h1>\n<p class=\"sub\">Prehled hry</p>\n";
    // A replay re-saved as UTF-8 is read as the format says; its names then match
    // nothing, which the page says before any figure.
    if (input.utf8Suspected)
        out << "<p class=\"note\" role=\"note\"><strong>" << kUtf8Note << "</strong></p>\n";
    Chart frame;
    frame.firstTime = firstTime;
    frame.lastTime = lastTime;
    frame.originTime = origin.SecondsSinceZero();
    WriteHeadline(out, summary);
    out << "</header>\n<main>\n";
    WriteResult(out, summary, path, world.WorldName);
    WritePlayers(out, summary);
    WriteChartSection(out, world, pass, frame);
    WriteMapSection(out, world, last);
    WriteTimeline(out, pass.keyEvents(), summary, origin);
}

// The page's buffer in front of its stream: the page is written in thousands of small
// pieces (the tiles' titles, the charts' markers, the rows), each of which would otherwise
// pass through the stream's own checks and small buffer; here they go out 64 kB at a
// time, and a piece larger than the buffer (the game's player) straight through. A failed
// write leaves the stream behind failed, as a write of its own would.
class PageBuffer : public std::streambuf {
public:
    explicit PageBuffer(std::ostream& out) : m_out(out), m_data(kSize) { setp(m_data.data(), m_data.data() + kSize); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

protected:
    int_type overflow(int_type c) override
    {
        if (drain() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        if (n > epptr() - pptr() && drain() != 0)
            return 0;
        if (n >= static_cast<std::streamsize>(kSize)) {
            m_out.write(text, n);
            return m_out ? n : 0;
        }
        std::memcpy(pptr(), text, static_cast<size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    int sync() override { return drain(); }

private:
    static constexpr size_t kSize = 64 << 10;
    int drain()
    {
        if (pptr() > pbase())
            m_out.write(pbase(), pptr() - pbase());
        setp(m_data.data(), m_data.data() + kSize);
        return m_out ? 0 : -1;
    }
    std::ostream& m_out;
    std::vector<char> m_data;
};

}  // namespace

ReportOutcome WritePage(World& world, const PageInput& input, std::ostream& out)
{
    const int64_t last = std::clamp<int64_t>(input.last, 0, world.EventCount);
    // Whether there is a player the page's head already says; its replay is packed after
    // the pass (ReplayForPlayer).
    std::optional<std::ifstream> player = ReplayForPlayer(input.name, last);
    {
        PageBuffer buffer(out);
        std::ostream page(&buffer);
        WriteGame(page, world, input, last, player.has_value());
        if (player)
            WritePlayerSection(page, *player, last);
        page << "</main>\n<footer><p class=\"note\">Vytvoril quillmoor-report " << kVersion
             << ".</p></footer>\n</body>\n</html>\n";
        page.flush();
    }

    out.flush();
    if (!out)
        return {ReportOutcome::Status::WriteFailed, cli::WriteFailure("quillmoor-report", errno)};
    return {};
}

}  // namespace quillmoor::report
