#include "model/text.h"

// own
#include "model/code_page.h"

// std
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <ostream>

namespace quillmoor {

Text Text::Letter(std::string_view character)
{
    if (character.size() != 1 || static_cast<unsigned char>(character[0]) >= 128)
        return Text(character);
    static const std::array<Text, 128> letters = [] {
        static std::array<PermanentText, 128> stored;
        std::array<Text, 128> made;
        for (size_t k = 0; k < made.size(); ++k) {
            // The NUL character is a text of one character too, not the empty text.
            const char letter = static_cast<char>(k);
            stored[k].Set(std::string_view(&letter, 1));
            made[k] = stored[k].Get();
        }
        return made;
    }();
    return letters[static_cast<unsigned char>(character[0])];
}

std::ostream& operator<<(std::ostream& out, const Text& text)
{
    return out << text.str();
}

TextTable::~TextTable()
{
    // The newest array holds the texts; the older ones only alias them.
    std::destroy_n(m_texts, m_size);
    for (ArrayHeader* array : m_arrays)
        ::operator delete(static_cast<void*>(array));
}

void TextTable::Grow(uint32_t capacity)
{
    m_arrays.reserve(m_arrays.size() + 1);
    void* block = ::operator new(sizeof(ArrayHeader) + size_t{capacity} * sizeof(Text));
    auto* header = ::new (block) ArrayHeader{this};
    Text* texts = reinterpret_cast<Text*>(header + 1);
    if (m_texts == nullptr) {
        ::new (static_cast<void*>(texts)) Text();
        m_size = 1;
    } else {
        // A Text is its handle's bits: the new array takes them over, and the old one goes
        // on reading them without holding them.
        std::memcpy(static_cast<void*>(texts), static_cast<const void*>(m_texts), size_t{m_size} * sizeof(Text));
    }
    m_arrays.push_back(header);
    m_texts = texts;
    m_capacity = capacity;
}

uint32_t TextPool::Enter(uint64_t hash, std::string_view key, bool cp1250)
{
    // At most half the slots are used, so every probe ends at a free slot.
    if (2 * (m_used + 1) > m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].number != 0)
        i = (i + 1) & mask;
    Slot& slot = m_slots[i];
    slot.hash = static_cast<uint32_t>(hash);
    slot.keySize = static_cast<uint32_t>(key.size());
    slot.shortKey = ShortKey(key);
    if (cp1250 && !IsAscii(key)) {
        std::string decoded;
        DecodeCp1250Into(key, decoded);
        slot.number = m_texts.Add(Text(std::move(decoded)));
        m_bytes.emplace_back(key);
        slot.bytes = static_cast<uint32_t>(m_bytes.size());
    } else {
        slot.number = m_texts.Add(Text(key));
    }
    ++m_used;
    return slot.number;
}

void TextPool::ForgetFileBytes() noexcept
{
    if (m_bytes.empty())
        return;
    for (Slot& slot : m_slots) {
        if (slot.bytes != 0) {
            slot.bytes = 0;
            slot.keySize = UINT32_MAX;  // longer than any key: never compared again
        }
    }
    std::vector<std::string>().swap(m_bytes);
}

void TextPool::Grow()
{
    std::vector<Slot> old(std::max<size_t>(64, 2 * m_slots.size()));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (Slot& slot : old) {
        if (slot.number == 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].number != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

}  // namespace quillmoor
