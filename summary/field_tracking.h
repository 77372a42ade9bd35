// The fields each player holds and the two teams' share of them, followed event by event
// while ApplyEvents runs. The tracker passes every event on to the game's summary first
// and counts by its answers: a field counts for its FieldHolder, and the command posts an
// event took are the summary's captured(). Give the tracker to ApplyEvents as its
// observer (or call it from one) in place of the summary, events in order from 1, as a
// rebuild does.
//
// Owners change only by the commands of ChangesOwners: "create_world" (a new map),
// "create_hq" (a new player and its field) and "attack" (the field attacked, and the
// fields of every player whose command post the attack takes, which become free).
//
// The tracker keeps a player index per field (at most 255), the field's owner text it
// found it for (shared, never copied) and a count and a side per player, so its memory
// does not grow with the names' length; an attack looks at the one field attacked unless
// it took a post, and a new player at the fields whose owner it may be, so that a pass
// costs a constant per event.
#pragma once

// own
#include "engine/engine.h"
#include "model/text.h"
#include "model/world.h"
#include "summary/game_summary.h"

// std
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmoor {

class FieldTracker : public EventObserver {
public:
    explicit FieldTracker(GameSummaryRecorder& summary) : m_summary(summary) {}

    void beforeEvent(const World& world, int16_t index) override;
    void afterEvent(const World& world, int16_t index) override;

    // Fields held by player p (from 1) after the last event applied; 0 past the players.
    int64_t held(int64_t p) const
    {
        return p >= 0 && p < static_cast<int64_t>(m_held.size()) ? m_held[static_cast<size_t>(p)] : 0;
    }
    // The same for every player at once, by player index (element 0 the placeholder's):
    // for an observer that reads many players after every event.
    const std::vector<int32_t>& heldCounts() const { return m_held; }
    // The players whose count the last event changed (some more than once), when they are
    // a few: an observer that keeps the counts it saw last needs to look only at them.
    // None when the event counted every field again (then any count may have changed).
    bool changedFew() const { return !m_changedMany; }
    const std::vector<int64_t>& changed() const { return m_changed; }
    int64_t lesHeld() const { return m_lesHeld; }
    int64_t loukaHeld() const { return m_loukaHeld; }

    // Team les's share of the fields held by les and louka, in tenths of a percent rounded
    // half up (louka's is 1000 minus it); none while neither team holds a field.
    std::optional<int64_t> lesShare() const;

private:
    void countAll(const World& world);
    // Field j's holder found again for its owner now, and its count moved to it.
    void lookAgain(const World& world, int64_t j);
    // The "create_hq" that added player m_players + 1 to the same map.
    void addPlayer(const World& world, const ReplayEvent& event);
    void credit(int64_t player, int64_t delta);
    // The team whose share of the fields a player's count goes to.
    enum class Side : uint8_t { Other, Les, Louka };
    static Side SideOf(std::string_view team);
    // The sides of players `from` to the last one in m_held, from their teams.
    void noteSides(const World& world, int64_t from);

    GameSummaryRecorder& m_summary;
    std::vector<int64_t> m_owner;  // by field index: the player credited, 0 for none
    std::vector<Text> m_ownerText; // by field index: the owner's text it was found for
    std::vector<int32_t> m_held;   // by player index (at most every field of the map)
    // By player index, its side: a player's team never changes, so it is read once, when
    // the player is added, not at every field it gains or loses.
    std::vector<Side> m_side;
    int64_t m_lesHeld = 0;
    int64_t m_loukaHeld = 0;
    int64_t m_players = -1;        // Players.Last() after the last event
    std::vector<int64_t> m_changed;  // changed()
    bool m_changedMany = false;      // past kFewChanged, or every field counted again
    static constexpr size_t kFewChanged = 16;
    int64_t m_namedNobody = 0;     // fields with an owner's text that no player has
    // The command post of the last player added, and its field (CellIndexOrNone) on a map
    // of that size.
    struct Post {
        Text name;
        uint8_t cols = 0;
        uint8_t rows = 0;
        int64_t index = -1;
    };
    Post m_lastPost;
};

}  // namespace quillmoor
