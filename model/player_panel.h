// What the player panel says: the entry of a player in the list, and the four values of the
// chosen player at the event shown. The window's panel and the browser page both show
// these texts, so they have one source.
#pragma once

// own
#include "model/world.h"

// std
#include <cstdint>
#include <string>

namespace quillmoor {

// "{Name} ({Team})": the player's entry in the list of players.
std::string PlayerListEntry(const Player& player);

struct PlayerPanelTexts {
    std::string Moves;      // "{Moves} (+ {Speed}/hod)"
    std::string Nectar;     // "{Nectar} (+ {NectarIncome}/hod)"
    std::string Post;       // the command post, or "Uz nehraje" once it has been taken
    std::string Territory;  // the number of fields held
    friend bool operator==(const PlayerPanelTexts&, const PlayerPanelTexts&) = default;
};

// The panel for Players[index]: a player whose command post has been taken shows
// "Uz nehraje" and three empty values. Raises "Subscript out of range" for an index
// outside the list.
PlayerPanelTexts DescribePlayer(const World& world, int64_t index);

}  // namespace quillmoor
