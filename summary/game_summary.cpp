// The game summary, gathered around each event: beforeEvent notes the few values the
// event may change (the players' moves, nectar and flag, the units on its source field,
// the owner of its target), afterEvent compares them with the world after it and credits
// the difference to the player the game found.
//
// The notes are taken only for the commands that change them and only of the players the
// engine touches: the one holding the source field, the two of a trade, and for an attack
// that may take a command post the players on that post and the owners of the map (by
// index). So the cost of an event follows what it changes, and every player, by name or
// by post, is found through the player list's indexes, as the engine finds them.
#include "summary/game_summary.h"

// own
#include "engine/commands.h"
#include "model/cell_address.h"

// std
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;

// The commands whose figures the summary credits to players: it notes the values they may
// change before them.
bool CreditsPlayers(Command command)
{
    switch (command) {
    case Command::Attack:
    case Command::Move:
    case Command::Buy:
    case Command::Retreat:
    case Command::Trade:
    case Command::ConvertGround: return true;
    case Command::Unknown:
    case Command::CreateWorld:
    case Command::EndHoldFire:
    case Command::AddRounds:
    case Command::Start:
    case Command::End:
    case Command::CreateHq: return false;
    }
    return false;
}

bool ValidEvent(const World& world, int16_t index) { return index >= 0 && index <= world.Events.Last(); }

}  // namespace

GameSummaryRecorder::GameSummaryRecorder(const World& world)
{
    m_game.MapCols = world.MapCols;
    m_game.MapRows = world.MapRows;
    m_game.EventCount = world.EventCount;
    // Room for every player the list may found, once: grown by doubling, the players'
    // figures of a game of thousands would stand twice in memory while they move.
    size_t founded = 0;
    for (int64_t k = 1; k <= world.EventCount; ++k)
        founded += world.Events[k].Kind() == Command::CreateHq ? 1 : 0;
    m_game.players.reserve(founded);
}

void GameSummaryRecorder::loadMessages(const std::vector<std::string>& texts, int64_t line)
{
    for (const std::string& text : texts)
        noteProblem(0, line, text);
}

void GameSummaryRecorder::noteProblem(int64_t index, int64_t line, const std::string& text)
{
    if (!m_game.firstProblem)
        m_game.firstProblem = SummaryProblem{index, line, text};
    ++m_game.problems;
}

MessageSink GameSummaryRecorder::sink(MessageSink next)
{
    return [this, next = std::move(next)](const std::string& text) {
        noteProblem(m_current, m_currentLine, text);
        if (next)
            next(text);
    };
}

PlayerSummary& GameSummaryRecorder::figures(int64_t player) { return m_game.players[static_cast<size_t>(player - 1)]; }

void GameSummaryRecorder::watch(const World& world, int64_t player)
{
    if (player > 0 && watched(player) == nullptr)
        watchNew(world, player);
}

void GameSummaryRecorder::watchNew(const World& world, int64_t player)
{
    const Player& p = world.Players[player];
    m_before.push_back({player, p.Moves, p.Nectar, p.Active});
}

const GameSummaryRecorder::PlayerValues* GameSummaryRecorder::watched(int64_t player) const
{
    for (const PlayerValues& v : m_before)
        if (v.index == player)
            return &v;
    return nullptr;
}

int64_t FieldHolder(const World& world, const Text& owner)
{
    return owner.empty() ? 0 : FindPlayer(world, owner);
}

const std::string& AttackerName(const GameSummary& game, const PlayerOut& out)
{
    static const std::string kNobody;
    if (out.byIndex <= 0 || out.byIndex > static_cast<int64_t>(game.players.size()))
        return kNobody;
    return game.players[static_cast<size_t>(out.byIndex - 1)].Name;
}

void GameSummaryRecorder::beforeEvent(const World& world, int16_t index)
{
    m_current = index;
    m_currentLine = 0;
    m_messagesAtStart = m_game.problems;
    m_command = Command::Unknown;
    m_snapshot = false;
    m_mayCapture = false;
    m_capturedPost = nullptr;
    m_captured.clear();
    m_actor = 0;
    m_sourceIndex = -1;
    m_targetIndex = -1;
    if (!ValidEvent(world, index))
        return;  // the engine fails before anything changes
    const ReplayEvent& event = world.Events[index];
    m_currentLine = event.SourceLine;
    const Command kind = event.Kind();
    m_command = kind;
    if (ChangesPlayers(kind))
        forgetPlayers();
    if (!CreditsPlayers(kind))
        return;

    m_before.clear();
    m_snapshot = true;
    if (kind == Command::Trade) {
        // The sender and the receiver, as the handler finds them; a trade adds no player,
        // so they are the same after it.
        m_sender = findPlayer(world, event.Arg1());
        m_receiver = findPlayer(world, event.Arg2());
        if (m_sender > 0)
            watchNew(world, m_sender);
        if (m_receiver > 0 && m_receiver != m_sender)
            watchNew(world, m_receiver);
        return;
    }

    m_sourceIndex = CellIndexOrNone(world, event.Arg1());
    if (m_sourceIndex >= 0) {
        const Cell& source = world.Cells[m_sourceIndex];
        m_actor = findPlayer(world, source.Owner);
        m_sourceUnits = source.ArmyCount;
    }
    if (kind != Command::Attack) {
        watch(world, m_actor);
        return;
    }
    m_targetIndex = CellIndexOrNone(world, event.Arg2());
    m_targetOwner.clear();
    if (m_targetIndex >= 0)
        m_targetOwner = world.Cells[m_targetIndex].Owner;
    // A won attack on a field that is some player's command post takes the post of every
    // player on it and frees their fields all over the map: note those players, and the
    // owner of every field.
    m_mayCapture = event.Won && world.Players.FirstOnPost(event.Arg2()) != 0;
    if (m_mayCapture) {
        // Only a player still in play can drop out, and a capture changes nothing else of
        // the players on the post; once out, a player never plays again. So the players
        // of a post still in play are found by walking it once, and kept until a
        // command changes the players (ChangesPlayers).
        auto [onPost, added] = m_inPlayOnPost.try_emplace(event.Arg2());
        if (added) {
            // Each player is on one post, so the chain holds each once.
            for (int64_t k = world.Players.FirstOnPost(event.Arg2()); k != 0; k = world.Players.NextOnPost(k))
                if (world.Players[k].Active)
                    onPost->second.push_back(k);
        }
        m_capturedPost = &onPost->second;
        for (int64_t k : onPost->second) {
            const Player& p = world.Players[k];
            m_before.push_back({k, p.Moves, p.Nectar, p.Active});
        }
        // An attacker that takes its own post loses the source field's owner before it is
        // charged: the moves then go to the player an empty name finds.
        watch(world, FindPlayer(world, ""));
        m_ownersBefore.resize(static_cast<size_t>(world.Cells.Last() + 1));
        // Neighbouring fields often share an owner, so the last lookup is kept.
        Text lastOwner;
        int64_t lastFound = -1;
        for (int64_t j = 0; j <= world.Cells.Last(); ++j) {
            const Text& owner = world.Cells[j].Owner;
            if (lastFound < 0 || !owner.SameAs(lastOwner)) {
                lastOwner = owner;
                lastFound = FieldHolder(world, owner);
            }
            m_ownersBefore[static_cast<size_t>(j)] = lastFound;
        }
    }
    watch(world, m_actor);
}

void GameSummaryRecorder::forgetPlayers()
{
    // Thousands of "create_hq" one after another find no player in between: what is
    // already empty is left alone.
    if (!m_inPlayOnPost.empty())
        m_inPlayOnPost.clear();
    if (m_foundAny) {
        m_found = {};
        m_foundAny = false;
    }
}

int64_t GameSummaryRecorder::findPlayer(const World& world, const Text& name)
{
    for (const Found& f : m_found) {
        if (f.index >= 0 && f.name.SameAs(name))
            return f.index;
    }
    Found& f = m_found[m_nextFound];
    m_nextFound = (m_nextFound + 1) % m_found.size();
    f = {name, FindPlayer(world, name)};
    m_foundAny = true;
    return f.index;
}

void GameSummaryRecorder::creditOwnerChange(const World& world, const Text& before, const Text& after)
{
    if (before == after)
        return;
    if (const int64_t loser = FieldHolder(world, before); loser > 0)
        ++figures(loser).fieldsLost;
    if (const int64_t taker = FieldHolder(world, after); taker > 0)
        ++figures(taker).fieldsTaken;
}

void GameSummaryRecorder::afterEvent(const World& world, int16_t index)
{
    ++m_game.events;
    // The players of the world now: a "create_world" empties them, a "create_hq" adds one.
    const int64_t lastPlayer = std::max<int64_t>(world.Players.Last(), 0);
    if (static_cast<int64_t>(m_game.players.size()) != lastPlayer)
        followPlayers(world, lastPlayer);
    if (!ValidEvent(world, index))
        return;

    const ReplayEvent& event = world.Events[index];
    const bool failed = m_game.problems > m_messagesAtStart;
    m_game.end = event.Time;
    if (m_command == Command::Start || m_command == Command::End)
        noteStartAndEnd(event, {index, event.SourceLine, event.Time}, failed);
    if (!m_snapshot)
        return;

    if (m_capturedPost != nullptr)
        noteCaptured(world, lastPlayer);
    if (m_command == Command::Trade) {
        // A trade charges no moves and puts nobody out: only the nectar of its two.
        creditTrade(world, lastPlayer);
        return;
    }
    const EventPlace place{index, event.SourceLine, event.Time};
    // No event of these kinds adds or removes players; the guard keeps a forged list safe.
    const PlayerValues* actorBefore = m_actor > 0 && m_actor <= lastPlayer ? watched(m_actor) : nullptr;
    creditPlayers(world, place, lastPlayer, actorBefore != nullptr);
    switch (m_command) {
    case Command::Attack: creditAttack(world, event, lastPlayer, actorBefore != nullptr); break;
    case Command::Buy:
    case Command::Retreat:
    case Command::ConvertGround:
        if (actorBefore != nullptr)
            creditStock(world, *actorBefore, failed);
        break;
    case Command::Trade:
    case Command::Unknown:
    case Command::CreateWorld:
    case Command::EndHoldFire:
    case Command::AddRounds:
    case Command::Move:
    case Command::Start:
    case Command::End:
    case Command::CreateHq: break;
    }
}

void GameSummaryRecorder::followPlayers(const World& world, int64_t lastPlayer)
{
    if (static_cast<int64_t>(m_game.players.size()) > lastPlayer)
        m_game.players.resize(static_cast<size_t>(lastPlayer));
    // A player's texts never change once it is founded: they are taken now, while its
    // record is at hand, and finishing assigns the same texts, which leaves them alone.
    while (static_cast<int64_t>(m_game.players.size()) < lastPlayer) {
        PlayerSummary& added = m_game.players.emplace_back();
        added.index = static_cast<int64_t>(m_game.players.size());
        const Player& p = world.Players[added.index];
        added.Name = p.Name;
        added.Team = p.Team;
        added.HQ = p.HQ;
    }
}

void GameSummaryRecorder::noteStartAndEnd(const ReplayEvent& event, const EventPlace& place, bool failed)
{
    if (m_command == Command::Start && !m_game.start)
        m_game.start = event.Time;
    if (m_command == Command::End && !failed) {
        // The text shows the PlayerName of the event applied, which the handler has just
        // set when the event is the last of the list.
        m_game.finished = true;
        m_game.winner = event.PlayerName();
        m_game.endEvent = place;
        m_game.endInserted = event.Inserted;
    }
}

void GameSummaryRecorder::noteCaptured(const World& world, int64_t lastPlayer)
{
    if (m_capturedPost == nullptr)
        return;
    // Those of the post out now were taken by it; the others are still in play (an attack
    // stopped by a failure).
    std::erase_if(*m_capturedPost, [&](int64_t k) {
        if (k <= lastPlayer && world.Players[k].Active)
            return false;
        if (k <= lastPlayer)
            m_captured.push_back(k);
        return true;
    });
    m_capturedPost = nullptr;
}

void GameSummaryRecorder::creditPlayers(const World& world, const EventPlace& place, int64_t lastPlayer, bool actor)
{
    for (const PlayerValues& was : m_before) {
        if (was.index > lastPlayer)
            continue;
        const Player& now = world.Players[was.index];
        PlayerSummary& f = figures(was.index);
        if (ChargesMoves(m_command))
            f.movesSpent += int64_t{was.Moves} - now.Moves;
        if (was.Active && !now.Active && !f.out)
            f.out = PlayerOut{place, actor ? m_actor : 0};
    }
}

void GameSummaryRecorder::creditAttack(const World& world, const ReplayEvent& event, int64_t lastPlayer, bool actor)
{
    if (actor) {
        PlayerSummary& f = figures(m_actor);
        ++f.attacks;
        ++(event.Won ? f.attacksWon : f.attacksLost);
    }
    if (m_mayCapture) {
        // Besides the target, an attack only frees fields: those of the players whose post
        // it took. A field of a player that is empty now was lost by that player.
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(m_ownersBefore.size()) - 1, world.Cells.Last());
        for (int64_t j = 1; j <= last; ++j) {
            const int64_t owner = m_ownersBefore[static_cast<size_t>(j)];
            if (j != m_targetIndex && owner > 0 && owner <= lastPlayer && world.Cells[j].Owner.empty())
                ++figures(owner).fieldsLost;
        }
    }
    if (m_targetIndex > 0)
        creditOwnerChange(world, m_targetOwner, world.Cells[m_targetIndex].Owner);
}

void GameSummaryRecorder::creditStock(const World& world, const PlayerValues& actorBefore, bool failed)
{
    PlayerSummary& f = figures(m_actor);
    const int64_t units = world.Cells[m_sourceIndex].ArmyCount;
    const int64_t paid = int64_t{actorBefore.Nectar} - world.Players[m_actor].Nectar;
    if (m_command == Command::Buy) {
        f.unitsBought += units - m_sourceUnits;
        f.nectarBought += paid;
    } else if (m_command == Command::Retreat) {
        f.unitsSold += m_sourceUnits - units;
        f.nectarSold -= paid;
    } else {
        if (!failed)
            ++f.conversions;
        f.nectarConverted += paid;
    }
}

void GameSummaryRecorder::creditTrade(const World& world, int64_t lastPlayer)
{
    // Sender and receiver as the game finds them (watched first, in that order, when they
    // are players); a trade to oneself changes nothing.
    const int64_t sender = m_sender;
    const int64_t receiver = m_receiver;
    if (sender == receiver)
        return;
    const PlayerValues* was = m_before.data();
    if (sender > 0) {
        if (sender <= lastPlayer)
            figures(sender).nectarSent += int64_t{was->Nectar} - world.Players[sender].Nectar;
        ++was;
    }
    if (receiver > 0 && receiver <= lastPlayer)
        figures(receiver).nectarReceived += int64_t{world.Players[receiver].Nectar} - was->Nectar;
}

GameSummary GameSummaryRecorder::finish(const World& world) const& { return Finish(m_game, world, m_worldName); }

GameSummary GameSummaryRecorder::finish(const World& world) && { return Finish(std::move(m_game), world, m_worldName); }

GameSummary GameSummaryRecorder::Finish(GameSummary game, const World& world, bool worldName)
{
    if (worldName)
        game.WorldName = world.WorldName;
    if (game.start && game.end)
        game.durationSeconds = game.end->SecondsSinceZero() - game.start->SecondsSinceZero();

    const int64_t lastPlayer = std::min<int64_t>(world.Players.Last(), static_cast<int64_t>(game.players.size()));
    // The map as it stands: each field counts for its holder (FieldHolder).
    // Neighbouring fields often share an owner, so the last lookup is kept.
    Text lastOwner;
    int64_t lastFound = -1;
    for (int64_t j = 1; j <= world.Cells.Last(); ++j) {
        const Cell& cell = world.Cells[j];
        if (lastFound < 0 || !cell.Owner.SameAs(lastOwner)) {
            lastOwner = cell.Owner;
            lastFound = FieldHolder(world, cell.Owner);
        }
        if (lastFound > 0 && lastFound <= lastPlayer) {
            PlayerSummary& f = game.players[static_cast<size_t>(lastFound - 1)];
            ++f.fields;
            f.units += cell.ArmyCount;
        }
    }
    // Then each player's values as the world has them, and its team's sums, in one walk
    // over the players: a game of thousands holds megabytes of their figures.
    // Teams by name, so that many teams cost no more than a few; players founded one after
    // another mostly share the very text of their team, which is then not looked up again.
    std::unordered_map<std::string_view, size_t> teamAt;
    Text lastTeam;
    size_t lastAt = 0;
    for (size_t i = 0; i < game.players.size(); ++i) {
        PlayerSummary& f = game.players[i];
        if (static_cast<int64_t>(i) < lastPlayer) {
            const Player& p = world.Players[static_cast<int64_t>(i + 1)];
            f.Name = p.Name;
            f.Team = p.Team;
            f.HQ = p.HQ;
            f.playing = p.Active;
            f.Moves = p.Moves;
            f.Nectar = p.Nectar;
            f.Territory = p.Territory;
        }
        if (lastTeam.empty() || !f.Team.SameAs(lastTeam)) {
            const auto [found, added] = teamAt.try_emplace(f.Team, game.teams.size());
            if (added)
                game.teams.push_back(TeamSummary{f.Team});
            lastTeam = f.Team;
            lastAt = found->second;
        }
        TeamSummary* team = &game.teams[lastAt];
        ++team->players;
        team->playing += f.playing ? 1 : 0;
        team->fields += f.fields;
        team->Nectar += f.Nectar;
    }
    if (game.finished && game.winner) {
        // Won on the map: the winning team plays on, every other team is out.
        bool winnerPlays = false;
        bool othersOut = true;
        for (const TeamSummary& t : game.teams) {
            if (t.Team == *game.winner)
                winnerPlays = t.playing > 0;
            else if (t.playing > 0)
                othersOut = false;
        }
        game.decided = winnerPlays && othersOut;
    }
    return game;
}

GameSummary SummarizeGame(World& world, const std::vector<std::string>& loadTexts, int64_t loadLine, int64_t last,
                          const MessageSink& message)
{
    GameSummaryRecorder recorder(world);
    recorder.loadMessages(loadTexts, loadLine);
    ApplyEvents(world, 1, last, recorder.sink(message), recorder);
    return std::move(recorder).finish(world);
}

}  // namespace quillmoor
