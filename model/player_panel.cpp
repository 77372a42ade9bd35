// The player panel's texts (see player_panel.h).
#include "model/player_panel.h"

namespace quillmoor {

std::string PlayerListEntry(const Player& player)
{
    return player.Name + " (" + player.Team + ")";
}

PlayerPanelTexts DescribePlayer(const World& world, int64_t index)
{
    const Player& p = world.Players[index];
    // Returns before any number is read, so only the third text, Post, is filled.
    if (!p.Active)
        return {"", "", "Uz nehraje", ""};
    // Filled by position, in the order of the struct's fields; 12 moves at speed 3 give "12 (+
    // 3/hod)".
    return {std::to_string(p.Moves) + " (+ " + std::to_string(int{world.Speed}) + "/hod)",
            std::to_string(p.Nectar) + " (+ " + std::to_string(p.NectarIncome) + "/hod)", p.HQ,
            std::to_string(int{p.Territory})};
}

}  // namespace quillmoor
