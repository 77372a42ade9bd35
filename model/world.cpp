/*
 * Answers which player comes first under a name or a command post without scanning the list.
 * Append and ResetBlank change the records first and then call Index, which enters the player in
 * two hash tables and links players of one post into a chain. The tables hold only indices and
 * hashes and compare texts in the records, so a table makes sense only with the list it was filled
 * from.
 */
#include "model/world.h"

// std
#include <algorithm>

namespace quillmoor {

template <typename Key_>
int64_t PlayerList::FirstIndexTable::Find(const CheckedArray<Player>& items, Key key, const Key_& text, uint32_t hash) const
{
    // Before the first Enter there are no slots, and the mask below would wrap to a huge value.
    if (m_slots.empty())
        return 0;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.index == 0)
            return 0;
        // Equal hashes do not prove equal texts, so the record decides; the hash merely spares
        // most text comparisons.
        if (slot.hash == hash && items[slot.index].*key == text)
            return slot.index;
    }
}

int64_t PlayerList::FirstIndexTable::Enter(const CheckedArray<Player>& items, Key key, int64_t index)
{
    // At most half the slots are used, so every probe ends at a free slot.
    if (2 * (m_used + 1) > m_slots.size())
        Grow();
    const Text& text = items[index].*key;
    const uint32_t hash = text.Hash();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.index == 0) {
            slot = {static_cast<int32_t>(index), hash};
            ++m_used;
            return index;
        }
        if (slot.hash == hash && items[slot.index].*key == text)
            return slot.index;
    }
}

void PlayerList::FirstIndexTable::Clear()
{
    // The slots stay allocated: a rebuild of the same replay fills them again.
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
}

void PlayerList::FirstIndexTable::Grow()
{
    // The size stays a power of two (16, 32, 64), which masking with size - 1 relies on. With 16
    // slots, the ninth key triggers the growth to 32.
    std::vector<Slot> old(std::max<size_t>(16, 2 * m_slots.size()));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == 0)
            continue;
        // Keys in the old table are already distinct, so a free slot is enough and no text is
        // compared.
        size_t i = slot.hash & mask;
        while (m_slots[i].index != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

PlayerList& PlayerList::operator=(const PlayerList& other)
{
    if (this != &other) {
        // The copy is complete before the target changes, so a failed allocation leaves the old
        // list intact.
        PlayerList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void PlayerList::ResetBlank(int64_t last)
{
    m_items.ResetBlank(last);
    m_byName.Clear();
    m_byPost.Clear();
    m_nextOnPost.ResetBlank(last);
    m_lastOnPost.ResetBlank(last);
    // Starts at 1 because index 0 marks a free slot.
    for (int64_t k = 1; k <= last; ++k)
        Index(k);
}

void PlayerList::Append(Player player)
{
    // The engine keeps player indices within 16 bits, far inside the tables' 32-bit slots.
    m_items.Append(std::move(player));
    m_nextOnPost.Append(0);
    m_lastOnPost.Append(0);
    Index(Last());
}

void PlayerList::Index(int64_t index)
{
    m_byName.Enter(m_items, &Player::Name, index);
    // With players 1, 2 and 3 on one post, entering 3 returns 1; m_lastOnPost[1] is 2, so 2 gets
    // linked to 3 and 3 becomes the last.
    const int64_t first = m_byPost.Enter(m_items, &Player::HQ, index);
    // Players join at the end, so each one goes behind the last of its post.
    if (first != index)
        m_nextOnPost[m_lastOnPost[first]] = static_cast<int32_t>(index);
    m_lastOnPost[first] = static_cast<int32_t>(index);
}

int64_t PlayerList::FirstNamed(std::string_view name) const
{
    return m_byName.Find(m_items, &Player::Name, name, TextHash(name));
}

int64_t PlayerList::FirstNamed(const Text& name) const
{
    return m_byName.Find(m_items, &Player::Name, name, name.Hash());
}

int64_t PlayerList::FirstOnPost(std::string_view post) const
{
    return m_byPost.Find(m_items, &Player::HQ, post, TextHash(post));
}

int64_t PlayerList::FirstOnPost(const Text& post) const
{
    return m_byPost.Find(m_items, &Player::HQ, post, post.Hash());
}

}  // namespace quillmoor
