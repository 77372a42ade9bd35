#include "field_tracking.h"

// own
#include "engine/commands.h"
#include "model/cell_address.h"

// std
#include <algorithm>
#include <string_view>

namespace quillmoor {

namespace {

using namespace std::string_view_literals;

int64_t Credited(const World& world, int64_t field)
{
    const std::string& owner = world.Cells[field].Owner;
    return owner.empty() ? 0 : FindPlayer(world, owner);
}

}  // namespace

void FieldTracker::beforeEvent(const World&, int16_t)
{
    m_captured.clear();
}

void FieldTracker::afterEvent(const World& world, int16_t index)
{
    const ReplayEvent& event = world.Events[index];
    notePlayers(world);
    const Command command = event.Command.kind();
    if (command == Command::Attack) {
        // An attack takes the command post it names: its active players drop out.
        const auto post = m_activeOnPost.find(world.Players.FirstOnPost(event.Arg2));
        if (post != m_activeOnPost.end()) {
            std::vector<int64_t>& active = post->second;
            std::erase_if(active, [&](int64_t k) {
                if (world.Players[k].Active)
                    return false;
                m_captured.push_back(k);
                return true;
            });
        }
    }
    const int64_t players = world.Players.Last();
    if (ChangesPlayers(command) || !m_captured.empty() || players != m_players ||
        m_owner.size() != static_cast<size_t>(world.Cells.Last() + 1)) {
        countAll(world);
        return;
    }
    if (command != Command::Attack)
        return;
    // The one field an attack may give to another owner, when the attack named one.
    const int64_t j = CellIndexOrNone(world, event.Arg2);
    if (j < 1 || j >= static_cast<int64_t>(m_owner.size()))
        return;
    const int64_t now = Credited(world, j);
    int64_t& before = m_owner[static_cast<size_t>(j)];
    if (before == now)
        return;
    credit(world, before, -1);
    credit(world, now, 1);
    before = now;
}

void FieldTracker::notePlayers(const World& world)
{
    // Players are only ever appended (create_hq, active) or all removed (create_world).
    const int64_t last = world.Players.Last();
    if (last < m_noted) {
        m_activeOnPost.clear();
        m_noted = 0;
    }
    for (int64_t k = m_noted + 1; k <= last; ++k) {
        const Player& player = world.Players[k];
        if (player.Active)
            m_activeOnPost[world.Players.FirstOnPost(player.HQ)].push_back(k);
    }
    m_noted = std::max<int64_t>(last, 0);
}

std::optional<int64_t> FieldTracker::lesShare() const
{
    const int64_t total = m_lesHeld + m_loukaHeld;
    if (total <= 0)
        return std::nullopt;
    return (m_lesHeld * 1000 + total / 2) / total;
}

void FieldTracker::countAll(const World& world)
{
    m_players = world.Players.Last();
    m_held.assign(static_cast<size_t>(std::max<int64_t>(m_players + 1, 0)), 0);
    m_lesHeld = m_loukaHeld = 0;
    const int64_t cells = world.Cells.Last() + 1;
    m_owner.assign(static_cast<size_t>(std::max<int64_t>(cells, 0)), 0);
    for (int64_t j = 1; j < cells; ++j) {
        m_owner[static_cast<size_t>(j)] = Credited(world, j);
        credit(world, m_owner[static_cast<size_t>(j)], 1);
    }
}

void FieldTracker::credit(const World& world, int64_t player, int64_t delta)
{
    if (player <= 0)
        return;
    m_held[static_cast<size_t>(player)] += delta;
    const std::string& team = world.Players[player].Team;
    if (team == "les"sv)
        m_lesHeld += delta;
    else if (team == "louka"sv)
        m_loukaHeld += delta;
}

}  // namespace quillmoor
