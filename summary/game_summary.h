// The result and the statistics of one game, gathered in one pass while ApplyEvents runs
// events 1..N of a loaded replay. Every figure is derived from what an event changed (the
// world right before and right after it) and from the event's record; no handler knows
// about it. The dump tool's --summary and the report print these figures and never
// compute one of their own.
//
// Invariants a reader must keep:
// - The summary holds figures per player and per team, never an earlier state: besides
//   them it keeps only what the event being applied may change (the moves, nectar and
//   flag of the few players it touches, and before an attack that may take a command
//   post the players on that post and the owner of each field, by index), so its memory
//   does not grow with the length of the replay, and no name is copied per use.
// - The work per event follows what the event changes, never the number of players:
//   only an attack that takes a command post visits the players on it and the map, as
//   the engine does.
// - Players are those of the world after the last event applied, in index order, the
//   placeholder (element 0) excluded. A "create_world" in the middle of a list empties
//   the players, and their figures start again with them.
// - A player's figures are found through the player the game itself finds: the owner of
//   a field is the first player of that name (FindPlayer), and what lands on the
//   placeholder counts for nobody.
#pragma once

// own
#include "engine/engine.h"
#include "model/command.h"
#include "model/date_time.h"
#include "model/failure.h"
#include "model/text.h"
#include "model/world.h"

// std
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmoor {

// Where an event stands: its number in the list (from 1), the file line it came from
// (ReplayEvent::SourceLine) and its time.
struct EventPlace {
    int64_t index = 0;
    int32_t line = 0;
    DateTime time;
    friend bool operator==(const EventPlace&, const EventPlace&) = default;
};

// The fall of a player's command post: the attack that took it and the attacker, the
// player holding the attacking field right before the attack (0 when the field was free
// or held by no player). The attacker is kept by index only: one attacker may take the
// posts of thousands, and its name is found once, in the players (AttackerName).
struct PlayerOut {
    EventPlace event;
    int64_t byIndex = 0;
    friend bool operator==(const PlayerOut&, const PlayerOut&) = default;
};

// One message box of the pass: index 0 for the loader's (line: where the load ended),
// otherwise the event that showed it.
struct SummaryProblem {
    int64_t index = 0;
    int64_t line = 0;
    std::string text;
    friend bool operator==(const SummaryProblem&, const SummaryProblem&) = default;
};

// One player's figures. Counts of events and units are plain sums of what the events
// changed and may be negative where a forged record made a change go the other way.
// A game of thousands of players holds thousands of these, so a count that cannot leave
// 32 bits is kept in 32: no more than 32,767 events, each changing at most one field's
// owner per attack and at most every field of the map (65,025 fields, at most 32,767 units
// each) per capture. The sums of nectar, of the units bought or sold and of the moves
// (up to 65,535 per event) are kept in 64.
struct PlayerSummary {
    int64_t index = 0;  // in Players, from 1
    // The player's record after the last event applied: the world's own texts, shared, so
    // that a name of megabytes is not copied once more per player.
    Text Name;
    Text Team;
    Text HQ;
    std::optional<PlayerOut> out;    // set once the command post has fallen
    // The small members side by side, so that none of them is padded to 8 bytes.
    int16_t Moves = 0;
    uint8_t Territory = 0;           // as the game counts it: a fallen player keeps it
    bool playing = false;            // Active
    int32_t Nectar = 0;
    // The map after the last event applied.
    int32_t fields = 0;              // fields whose owner is this player
    int32_t units = 0;               // units standing on them
    // Attacks from a field the player held: every "attack" record counts, also one the
    // engine stopped at a failure or warned about as forged; won/lost by its Won flag.
    int32_t attacks = 0;
    int32_t attacksWon = 0;
    int32_t attacksLost = 0;
    // Fields whose owner changed during an attack: to this player, or away from it
    // (taken by the attacker, or freed when the command post fell).
    int32_t fieldsTaken = 0;
    int32_t fieldsLost = 0;
    // "convert_gnd" events applied without a failure on a field the player held, and the
    // nectar they cost the player (nectarConverted, below).
    int32_t conversions = 0;
    // "buy": units added to the field, nectar the player paid.
    int64_t unitsBought = 0;
    int64_t nectarBought = 0;
    // "retreat": units taken off the field, nectar the player received.
    int64_t unitsSold = 0;
    int64_t nectarSold = 0;
    // "trade": the fall of the sender's nectar, the rise of the receiver's.
    int64_t nectarSent = 0;
    int64_t nectarReceived = 0;
    int64_t nectarConverted = 0;
    // Moves the player was charged by "attack", "move", "buy" and "convert_gnd".
    int64_t movesSpent = 0;
    friend bool operator==(const PlayerSummary&, const PlayerSummary&) = default;
};

// One team, in the order its first player appears in Players.
struct TeamSummary {
    std::string Team;
    int64_t players = 0;
    int64_t playing = 0;  // players still playing
    int64_t fields = 0;   // the sum of its players' fields
    int64_t Nectar = 0;   // the sum of its players' Nectar
    friend bool operator==(const TeamSummary&, const TeamSummary&) = default;
};

struct GameSummary {
    // The header values; the world's name is copied once, when the summary is finished,
    // unless the recorder was told to leave it out (leaveOutWorldName).
    Text WorldName;
    uint8_t MapCols = 0;
    uint8_t MapRows = 0;
    int64_t events = 0;          // events applied: 1..events
    int64_t EventCount = 0;      // events in the list
    int64_t problems = 0;        // message boxes of the load and of the events applied
    std::optional<SummaryProblem> firstProblem;
    std::optional<DateTime> start;  // the first "start" event applied
    std::optional<DateTime> end;    // the last event applied
    std::optional<int64_t> durationSeconds;  // end - start, when both are known
    bool finished = false;       // an "end" event was applied without a failure
    std::optional<std::string> winner;  // the team the last such "end" names ("" possible)
    std::optional<EventPlace> endEvent;
    // That "end" was added by the loader when the file stopped before one: the game's rule
    // still ends the game there, but the file never said so.
    bool endInserted = false;
    // The game was won on the map: finished, the winning team still has a player in play
    // and every other team has none.
    bool decided = false;
    std::vector<PlayerSummary> players;
    std::vector<TeamSummary> teams;
    friend bool operator==(const GameSummary&, const GameSummary&) = default;
};

// The player a field held by owner counts for: the player the game finds for the name, the
// first of that name (FindPlayer); 0, nobody, for a free field or a name no player has.
// The summary's figures, the report's charts and the field tracker all count by it. The
// owner is the field's own text, whose hash is worked out once: a name of megabytes on
// every field costs its length once, not at every lookup.
int64_t FieldHolder(const World& world, const Text& owner);

// The name of the player who took the post ("" for none): the players' Name, looked up
// by index.
const std::string& AttackerName(const GameSummary& game, const PlayerOut& out);

// Gathers a summary while events are applied. Give it to ApplyEvents as its observer,
// and pass the messages of the pass through sink() so that they count as problems:
//
//   GameSummaryRecorder recorder(world);
//   recorder.loadMessages(texts, outcome.line);
//   ApplyEvents(world, 1, last, recorder.sink(show), recorder);
//   GameSummary summary = recorder.finish(world);
//
// The events must be applied in order from 1, as a rebuild does.
class GameSummaryRecorder : public EventObserver {
public:
    explicit GameSummaryRecorder(const World& world);

    // The loader's message boxes; line is where the load ended (LoadOutcome::line).
    void loadMessages(const std::vector<std::string>& texts, int64_t line);

    // A sink that counts every message as a problem of the event being applied, then
    // passes it on to next (when next is set).
    MessageSink sink(MessageSink next = {});

    void beforeEvent(const World& world, int16_t index) override;
    void afterEvent(const World& world, int16_t index) override;

    // The players whose command post the last event applied took: in play before it, out
    // after it, in index order. Empty outside an attack on a post.
    const std::vector<int64_t>& captured() const { return m_captured; }

    // Whether the event applied last is one whose changes of the players' moves, nectar
    // and flags the recorder follows (an attack, a move, a purchase, a sale, a trade, a
    // conversion): then no player's values changed but those of watchedPlayer(0) to
    // watchedPlayer(watchedPlayers() - 1), by index in Players (some may be 0 or past the
    // players). Any other command may change every player (the start, granted moves).
    bool watchesEveryChange() const { return m_snapshot; }
    size_t watchedPlayers() const { return m_before.size(); }
    int64_t watchedPlayer(size_t k) const { return m_before[k].index; }

    // The summary of the events applied so far; the second form hands over the figures
    // instead of copying them, and leaves the recorder spent.
    GameSummary finish(const World& world) const&;
    GameSummary finish(const World& world) &&;

    // The finished summary's WorldName stays empty: for a caller that shows the name from
    // the world itself (the report), so that a world name of megabytes is not held twice.
    void leaveOutWorldName() { m_worldName = false; }

private:
    // A player the event may change, with its values right before it.
    struct PlayerValues {
        int64_t index = 0;
        int16_t Moves = 0;
        int32_t Nectar = 0;
        bool Active = false;
    };
    void watch(const World& world, int64_t player);
    // The same for a player (from 1) known not to be watched yet.
    void watchNew(const World& world, int64_t player);
    // FindPlayer for a stored text, answered from the last few names found while the
    // players stay the same: the events of a game name the same few players over and over.
    int64_t findPlayer(const World& world, const Text& name);
    // The players changed (ChangesPlayers): the posts' players and the names found go.
    void forgetPlayers();
    const PlayerValues* watched(int64_t player) const;
    // A message box at event index (0 for the load) and file line: counted, and kept when
    // it is the first.
    void noteProblem(int64_t index, int64_t line, const std::string& text);
    static GameSummary Finish(GameSummary game, const World& world, bool worldName);
    PlayerSummary& figures(int64_t player);
    // The parts of afterEvent, in the order it takes them.
    void followPlayers(const World& world, int64_t lastPlayer);  // Players.Last(), at least 0
    void noteStartAndEnd(const ReplayEvent& event, const EventPlace& place, bool failed);
    void noteCaptured(const World& world, int64_t lastPlayer);
    void creditPlayers(const World& world, const EventPlace& place, int64_t lastPlayer, bool actor);
    void creditAttack(const World& world, const ReplayEvent& event, int64_t lastPlayer, bool actor);
    // "buy", "retreat" and "convert_gnd": the units on the source field and the nectar.
    void creditStock(const World& world, const PlayerValues& actorBefore, bool failed);
    void creditTrade(const World& world, int64_t lastPlayer);
    void creditOwnerChange(const World& world, const Text& before, const Text& after);

    GameSummary m_game;               // figures of the game and its players so far
    std::vector<PlayerValues> m_before;  // the players the event may change, once each
    std::vector<int64_t> m_ownersBefore;  // per field, its owner's index before an attack
                                          // that may capture (0 for none)
    int64_t m_current = 0;            // the event being applied, 0 outside
    int64_t m_currentLine = 0;        // its SourceLine
    Command m_command = Command::Unknown;  // its command
    int64_t m_messagesAtStart = 0;    // problems counted when it began
    int64_t m_actor = 0;              // the player holding the event's Arg1 field before it
    int64_t m_sender = 0;             // a trade's players, found before it
    int64_t m_receiver = 0;
    int64_t m_sourceIndex = -1;       // Cells index of Arg1's field, -1 when it has none
    int64_t m_targetIndex = -1;       // Cells index of Arg2's field, -1 when it has none
    int16_t m_sourceUnits = 0;
    Text m_targetOwner;               // shared with the field, never copied
    bool m_snapshot = false;          // m_before holds this event's players
    // Per command post attacked since the players last changed (ChangesPlayers), its
    // players still in play; the post of this event's attack, if any.
    std::unordered_map<std::string, std::vector<int64_t>> m_inPlayOnPost;
    std::vector<int64_t>* m_capturedPost = nullptr;
    std::vector<int64_t> m_captured;  // captured()
    bool m_mayCapture = false;        // m_ownersBefore holds this event's owners
    bool m_worldName = true;          // finish() copies the world's name
    // The names findPlayer found since the players last changed (ChangesPlayers), by their
    // stored text; index -1 for a free place.
    struct Found {
        Text name;
        int64_t index = -1;
    };
    std::array<Found, 4> m_found{};
    size_t m_nextFound = 0;
    bool m_foundAny = false;  // some entry of m_found is set
};

// Applies events 1..last to a loaded world and summarizes them: the whole pass in one
// call. loadTexts and loadLine are what the load showed; message receives every message
// of the pass (may be empty).
GameSummary SummarizeGame(World& world, const std::vector<std::string>& loadTexts, int64_t loadLine, int64_t last,
                          const MessageSink& message = {});

}  // namespace quillmoor
