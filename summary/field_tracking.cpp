#include "field_tracking.h"

// own
#include "engine/commands.h"
#include "model/cell_address.h"

// std
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace quillmoor {

using namespace std::string_view_literals;

void FieldTracker::beforeEvent(const World& world, int16_t index)
{
    m_changed.clear();
    m_changedMany = false;
    m_summary.beforeEvent(world, index);
}

void FieldTracker::afterEvent(const World& world, int16_t index)
{
    m_summary.afterEvent(world, index);
    const ReplayEvent& event = world.Events[index];
    const Command command = event.Kind();
    // A player added to the same map (thousands of "create_hq" one after another): it
    // gives its name to one field, and may hold only that one and those named like it
    // that no player held so far.
    if (command == Command::CreateHq && m_summary.captured().empty() && m_players >= 0 &&
        world.Players.Last() == m_players + 1 && m_owner.size() == static_cast<size_t>(world.Cells.Last() + 1)) {
        addPlayer(world, event);
        return;
    }
    // A new map, a new player or a capture: the fields are counted again, at most 255.
    if (ChangesPlayers(command) || !m_summary.captured().empty() || world.Players.Last() != m_players ||
        m_owner.size() != static_cast<size_t>(world.Cells.Last() + 1)) {
        countAll(world);
        return;
    }
    if (command != Command::Attack)
        return;
    // The one field an attack may give to another owner, when the attack named one.
    const int64_t j = CellIndexOrNone(world, event.Arg2());
    if (j < 1 || j >= static_cast<int64_t>(m_owner.size()))
        return;
    lookAgain(world, j);
}

void FieldTracker::addPlayer(const World& world, const ReplayEvent& event)
{
    const int64_t added = m_players + 1;
    if (m_held.size() == static_cast<size_t>(added)) {
        m_held.push_back(0);
        m_side.push_back(SideOf(world.Players[added].Team));
    } else {
        m_held.resize(static_cast<size_t>(added + 1), 0);
        noteSides(world, added);
    }
    m_players = added;
    // The new player's command post: the one field whose owner the command writes. Players
    // founded one after another often share a post, and then its very text.
    const Text& postName = event.Arg1();
    if (!postName.SameAs(m_lastPost.name) || world.MapCols != m_lastPost.cols || world.MapRows != m_lastPost.rows)
        m_lastPost = {postName, world.MapCols, world.MapRows, CellIndexOrNone(world, postName)};
    const int64_t post = m_lastPost.index;
    if (post >= 1 && post < static_cast<int64_t>(m_owner.size()))
        lookAgain(world, post);
    // Fields of an owner that no player had: the new player holds them when it is the
    // first player of that name.
    if (m_namedNobody == 0)
        return;
    const std::string& name = world.Players[added].Name;
    for (int64_t j = 1; j < static_cast<int64_t>(m_owner.size()) && m_namedNobody > 0; ++j) {
        if (m_owner[static_cast<size_t>(j)] == 0 && !m_ownerText[static_cast<size_t>(j)].empty() &&
            m_ownerText[static_cast<size_t>(j)].str() == name)
            lookAgain(world, j);
    }
}

void FieldTracker::lookAgain(const World& world, int64_t j)
{
    const Text& owner = world.Cells[j].Owner;
    Text& text = m_ownerText[static_cast<size_t>(j)];
    int64_t& before = m_owner[static_cast<size_t>(j)];
    const bool wasNamedNobody = before == 0 && !text.empty();
    text = owner;
    const int64_t now = FieldHolder(world, owner);
    m_namedNobody += int64_t{now == 0 && !owner.empty()} - int64_t{wasNamedNobody};
    if (before == now)
        return;
    credit(before, -1);
    credit(now, 1);
    before = now;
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
    const int64_t players = std::max<int64_t>(world.Players.Last(), 0);
    const int64_t cells = std::max<int64_t>(world.Cells.Last() + 1, 0);
    if (players < m_players || m_owner.size() != static_cast<size_t>(cells)) {
        // Another world: every count starts again.
        m_held.assign(static_cast<size_t>(players + 1), 0);
        noteSides(world, 1);
        m_changedMany = true;
        m_owner.assign(static_cast<size_t>(cells), 0);
        m_ownerText.assign(static_cast<size_t>(cells), Text());
        m_lesHeld = m_loukaHeld = 0;
        m_namedNobody = 0;
        m_players = players;
        for (int64_t j = 1; j < cells; ++j)
            lookAgain(world, j);
        return;
    }
    // The same map, with players added (a "create_hq" after every other one, thousands of
    // them) or posts taken. The player a field counts for is the first of its owner's name,
    // so it changes only where the owner's text changed, or where the owner is named like
    // a player just added: only those fields are looked up again, never the players.
    const int64_t added = m_players;
    m_held.resize(static_cast<size_t>(players + 1), 0);
    noteSides(world, added + 1);
    m_players = players;
    const auto namesAdded = [&](const Text& owner) {
        for (int64_t k = added + 1; k <= players; ++k) {
            if (world.Players[k].Name.str() == owner.str())
                return true;
        }
        return false;
    };
    for (int64_t j = 1; j < cells; ++j) {
        const Text& owner = world.Cells[j].Owner;
        if (!owner.SameAs(m_ownerText[static_cast<size_t>(j)]) || (!owner.empty() && namesAdded(owner)))
            lookAgain(world, j);
    }
}

void FieldTracker::credit(int64_t player, int64_t delta)
{
    if (player <= 0)
        return;
    m_held[static_cast<size_t>(player)] += static_cast<int32_t>(delta);
    if (m_changed.size() < kFewChanged)
        m_changed.push_back(player);
    else
        m_changedMany = true;
    const Side side = m_side[static_cast<size_t>(player)];
    if (side == Side::Les)
        m_lesHeld += delta;
    else if (side == Side::Louka)
        m_loukaHeld += delta;
}

FieldTracker::Side FieldTracker::SideOf(std::string_view team)
{
    return team == "les"sv ? Side::Les : team == "louka"sv ? Side::Louka : Side::Other;
}

void FieldTracker::noteSides(const World& world, int64_t from)
{
    const auto players = static_cast<int64_t>(m_held.size()) - 1;
    m_side.resize(m_held.size(), Side::Other);
    for (int64_t k = std::max<int64_t>(from, 1); k <= players; ++k)
        m_side[static_cast<size_t>(k)] = SideOf(world.Players[k].Team);
}

}  // namespace quillmoor
