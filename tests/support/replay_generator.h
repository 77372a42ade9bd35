// Deterministic replays for the tests and the benchmarks:
// - a large one: a 15 x 17 map (the largest), eight players in two teams, and a seeded mix
//   of every command word, with lines one minute apart so that the loader inserts an
//   "add_rounds" event every hour;
// - a small whole game on a 6 x 5 map that reaches every kind of event, failures and
//   warnings included;
// - a capture storm: many players founding their command post on one field, then as many
//   attacks that win it, each capturing every one of them again.
#pragma once

// std
#include <cstdint>
#include <string>

namespace quillmoor::support {

// The replay as Windows-1250 bytes with CR LF line ends. The loader makes exactly
// eventCount events of it (eventCount at most 32767).
std::string GenerateReplay(int eventCount, uint32_t seed = 1);

// The same mix as a game its players could have played: every attack within its player's
// moves, so applying it warns of no forged attack and fails nowhere (tested). For the
// window's end-to-end test, where every message box would be a round trip to close.
std::string GenerateFairReplay(int eventCount);

// A whole game of four players on a 6 x 5 map, lines 13 minutes apart over three days, so
// the loader adds the start, the hourly grants, the end of the protection period and the
// closing "end". The mix holds every command word, unknown ones, fields outside the map,
// counts that overflow, captured command posts (two players share one) and forged attacks.
// Windows-1250 bytes with CR LF line ends.
std::string GenerateSmallGame(uint32_t seed);

// Header ";M;0;6;5;3", a map of rock on A0 and normal land elsewhere, `players` players
// founding their command post on A0, two fighters of the other team on B0 and C0, "start",
// then `players` attacks from B0 and C0 in turn that win A0; every line at the same time.
// Each attack captures the command post of all `players` players. At most 16380 players
// (the list holds 2 * players + 6 events). With `fighterNameBytes` above the length of its
// name, the fighter on B0 is named "Bojovnik1" followed by as many "x" as make it that long.
std::string GenerateCaptureReplay(int players);
std::string GenerateCaptureReplay(int players, size_t fighterNameBytes);

// Header ";M;1;15;17;3", 255 fields of normal land, one player named `nameBytes` bytes
// (letters, the last one "Ž") founding the command post on A0, "start", then 254 attacks
// from A0 that win every other field of the map, at one time: each field's owner is that
// name. Windows-1250 bytes with CR LF line ends.
std::string GenerateLongOwnerReplay(size_t nameBytes);

// GenerateReplay(eventCount, seed) written to a file of its own in the temporary folder
// (TMPDIR), removed again when the object goes.
class GeneratedReplayFile {
public:
    explicit GeneratedReplayFile(int eventCount, uint32_t seed = 1);
    // Any replay bytes, under a file name that starts with `name`.
    GeneratedReplayFile(const std::string& name, const std::string& bytes);
    ~GeneratedReplayFile();
    GeneratedReplayFile(const GeneratedReplayFile&) = delete;
    GeneratedReplayFile& operator=(const GeneratedReplayFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Header ";M;2;6;5;3", a map of 30 normal fields, `players` players P1, P2, ... founding
// their command post on A0 (all of team "les"), "start", then `players` trades of 1 ml
// from the last player but one to the last; every line at the same time. Each trade
// looks up two of the last players of a long list. The loader adds a "start" after the
// second player, so from three players on the list holds 2 * players + 3 events: at most
// 16382 players.
std::string GenerateTradeReplay(int players);

// Replays where one name is `length` bytes long and is used many times over, for the
// bounds of the outputs:
// - Attacker: the capture storm of GenerateCaptureReplay(players) whose first fighter has
//   the long name and whose attacks are only two: the first takes every post at once;
// - Owner: a 15 x 17 map of normal land where the one player of the long name founds its
//   post on A0 and wins each of the other 254 fields (players is ignored);
// - World: a world of the long name where `players` players found their post on A0.
enum class LongName { Attacker, Owner, World };
std::string GenerateLongNameReplay(LongName which, size_t length, int players = 16380);

}  // namespace quillmoor::support
