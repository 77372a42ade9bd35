// A text of the world, stored once and shared by every record that holds it: the owner of
// a field is the very text of its player's name, an army type on the map the text of the
// purchase that brought it, a command word or an army type of the game's tables a text
// made once for the whole program. Copying a Text copies a pointer, so a name of
// megabytes held by every field of the map costs its length once, not once per field.
//
// A Text reads as the string it holds: it converts to const std::string& and to
// std::string_view, compares with strings, and joins them with +. The empty text holds
// nothing ("" stands for none: no owner, no army type).
//
// Invariants:
// - The characters of a Text never change: assigning gives the Text another text, it never
//   writes into the one it shares.
// - The count of holders is plain, not atomic: the texts of one world are used on one
//   thread at a time, as the world itself is. Permanent texts (the tables') are never
//   counted or freed, so they may be shared by the worlds of all threads.
// - A handle that holds no count is a permanent text's; every other handle holds its text.
// - A TextTable's numbers never change: entries are only added, so a record that keeps a
//   text as its number in a table reads the same text for as long as the table lives.
#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmoor {

// A key of one to eight bytes as one word, which with the key's length tells the key:
// four bytes from each end (overlapping for fewer than eight), or the first, middle
// and last byte of a shorter key. Fixed loads only: a copy of a variable length would
// call the library and stall the load.
inline uint64_t ShortKey(std::string_view key)
{
    const size_t size = key.size();
    const auto byte = [&key](size_t k) { return uint64_t{static_cast<unsigned char>(key[k])}; };
    if (size >= 4 && size <= 8) {
        uint32_t head;
        uint32_t tail;
        __builtin_memcpy(&head, key.data(), sizeof head);
        __builtin_memcpy(&tail, key.data() + size - sizeof tail, sizeof tail);
        return uint64_t{head} | uint64_t{tail} << 32;
    }
    if (size >= 1 && size < 4)
        return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
    return 0;
}

// The hash of the world's indexes and of the loader's pool of texts. Inline: every text
// field of a replay line comes here, and most are cell names of two or three bytes, for
// which a library hash's call costs more than the hashing.
//
// The tables probe from the hash's low bits, so every byte of the key must reach them.
// A product's low bits depend on the factor's low bits alone: without the closing fold
// and second multiplication, the names "P1" to "P16380" fell into 1,920 of 65,536 slots
// and a lookup probed 31 of them on average.
inline uint64_t TextHash64(std::string_view key)
{
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    uint64_t hash;
    if (key.size() <= sizeof(uint64_t)) {
        hash = (ShortKey(key) ^ uint64_t{key.size()} << 59) * kMix;
    } else {
        hash = key.size() * kMix;
        size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            uint64_t word;
            __builtin_memcpy(&word, key.data() + i, sizeof word);
            hash = (hash ^ word) * kMix;
            hash ^= hash >> 32;
        }
        uint64_t tail = 0;
        for (; i < key.size(); ++i)
            tail = tail << 8 | static_cast<unsigned char>(key[i]);
        hash = (hash ^ tail) * kMix;
    }
    hash ^= hash >> 32;
    hash *= kMix;
    return hash ^ (hash >> 29);
}

// The same, its lower half: what a table of the world keeps of it.
inline uint32_t TextHash(std::string_view text)
{
    return static_cast<uint32_t>(TextHash64(text));
}

// The copy, move and end of a handle of one word that either holds one count of what it
// points at or borrows it (the lowest bit, kBorrowed, set: no count): a copy or a move is
// always a holder of its own (a borrowed handle's copy counts), and only a holder releases.
// Derived supplies TakeBits (the bits of a new holder of what `bits` points at, counted
// where that is counted) and DropBits (releases the count that a holder's bits hold).
template <typename Derived>
class CountedWord {
protected:
    static constexpr uintptr_t kBorrowed = 1;

    constexpr CountedWord() = default;
    explicit constexpr CountedWord(uintptr_t bits) noexcept : m_bits(bits) {}
    CountedWord(const CountedWord& other) noexcept : m_bits(Derived::TakeBits(other.m_bits)) {}
    CountedWord(CountedWord&& other) noexcept
        : m_bits(other.borrowed() ? Derived::TakeBits(other.m_bits) : std::exchange(other.m_bits, 0))
    {
    }
    CountedWord& operator=(const CountedWord& other) noexcept
    {
        if (m_bits != other.m_bits || borrowed()) {
            const uintptr_t bits = Derived::TakeBits(other.m_bits);
            Derived::DropBits(m_bits);
            m_bits = bits;
        }
        return *this;
    }
    CountedWord& operator=(CountedWord&& other) noexcept
    {
        if (this != &other) {
            if (other.borrowed())
                return *this = other;
            Derived::DropBits(m_bits);
            m_bits = std::exchange(other.m_bits, 0);
        }
        return *this;
    }
    ~CountedWord() { Derived::DropBits(m_bits); }

    bool borrowed() const { return (m_bits & kBorrowed) != 0; }
    void Release() noexcept
    {
        Derived::DropBits(m_bits);
        m_bits = 0;
    }

    uintptr_t m_bits = 0;
};

class Text : public CountedWord<Text> {
public:
    Text() = default;
    // A text of its own, copied from strings: for records made by hand (the tests'). The
    // loader and the engine share stored texts instead.
    Text(const char* text) : Text(std::string_view(text)) {}
    Text(const std::string& text) : Text(std::string_view(text)) {}
    Text(std::string&& text) : CountedWord(text.empty() ? 0 : Bits(new Node{std::move(text)})) {}
    explicit Text(std::string_view text) : CountedWord(text.empty() ? 0 : Bits(new Node{std::string(text)})) {}

    // A copy or a move is always a holder of its own (CountedWord).
    Text(const Text&) noexcept = default;
    Text(Text&&) noexcept = default;
    Text& operator=(const Text&) noexcept = default;
    Text& operator=(Text&&) noexcept = default;
    ~Text() = default;
    Text& operator=(std::string_view text) { return *this = Text(text); }
    Text& operator=(const char* text) { return *this = Text(std::string_view(text)); }
    Text& operator=(const std::string& text) { return *this = Text(std::string_view(text)); }

    // The permanent text of one ASCII character (below 128), as a field's terrain letter is;
    // any other character gets a text of its own.
    static Text Letter(std::string_view character);

    const std::string& str() const { return m_bits ? node()->text : kEmpty; }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return m_bits ? std::string_view(node()->text) : std::string_view(); }

    bool empty() const { return m_bits == 0; }
    size_t size() const { return str().size(); }
    size_t length() const { return size(); }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    char operator[](size_t k) const { return str()[k]; }
    std::string_view substr(size_t from, size_t count = std::string_view::npos) const
    {
        return std::string_view(str()).substr(from, count);
    }
    void clear() { *this = Text(); }
    // Whether two Texts share one stored text (then they are equal without a look).
    bool SameAs(const Text& other) const { return node() == other.node(); }
    // TextHash of the text, worked out once for the stored text: a lookup by a long name
    // costs its length once, not at every lookup.
    uint32_t Hash() const
    {
        if (!m_bits)
            return TextHash({});
        Node* n = node();
        if (!n->hashed) {
            n->hash = TextHash(n->text);
            n->hashed = true;
        }
        return n->hash;
    }

    friend bool operator==(const Text& a, const Text& b) { return a.node() == b.node() || a.str() == b.str(); }
    friend bool operator==(const Text& a, std::string_view b) { return std::string_view(a) == b; }
    friend bool operator==(const Text& a, const char* b) { return std::string_view(a) == b; }
    friend bool operator==(const Text& a, const std::string& b) { return a.str() == b; }
    friend std::string operator+(const Text& a, std::string_view b) { return std::string(a.str()).append(b); }
    friend std::string operator+(std::string_view a, const Text& b) { return std::string(a).append(b.str()); }
    friend std::string operator+(const Text& a, const Text& b) { return a.str() + b.str(); }
    friend std::string operator+(const Text& a, const char* b) { return std::string(a.str()).append(b); }
    friend std::string operator+(const char* a, const Text& b) { return std::string(a).append(b.str()); }
    friend std::string operator+(std::string&& a, const Text& b) { return std::move(a.append(b.str())); }
    friend std::string operator+(const std::string& a, const Text& b) { return a + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const Text& text);

private:
    friend class PermanentText;
    // Aligned to 8 bytes, so the lowest bit of its address is free for kBorrowed.
    struct Node {
        std::string text;
        uint32_t holders = 1;  // 0: permanent, never counted
        mutable uint32_t hash = 0;
        mutable bool hashed = false;
    };
    static_assert(alignof(Node) >= 4, "the two lowest bits of a node's address mark the handle");
    // The handle: the node's address, with kBorrowed set on a handle that holds no count
    // (any handle on a permanent text), and kPermanent as well, so that copying one needs
    // no look at the node. A handle without kBorrowed always holds one count of a counted
    // node.
    friend class CountedWord<Text>;
    static constexpr uintptr_t kPermanent = 2;
    static uintptr_t Bits(Node* n) { return reinterpret_cast<uintptr_t>(n); }
    static Node* NodeOf(uintptr_t bits) { return reinterpret_cast<Node*>(bits & ~(kBorrowed | kPermanent)); }
    Node* node() const { return NodeOf(m_bits); }
    // The bits of a new handle on this text, counted where the text is counted.
    static uintptr_t TakeBits(uintptr_t bits)
    {
        if (bits == 0 || (bits & kPermanent) != 0)
            return bits;
        Node* n = NodeOf(bits);
        ++n->holders;
        return Bits(n);
    }
    static void DropBits(uintptr_t bits)
    {
        if (bits != 0 && (bits & kBorrowed) == 0) {
            Node* n = NodeOf(bits);
            if (--n->holders == 0)
                delete n;
        }
    }
    // Constant-initialized: reading it needs no guard and no call.
    static inline const std::string kEmpty;
};

// A text that lives as long as the program, in static storage, and is shared without
// counting: for the game's fixed words (command words, terrain letters), each one a
// function-local static. Not copied or moved: the Texts it hands out point at it.
class PermanentText {
public:
    PermanentText() = default;
    explicit PermanentText(std::string_view text) { Set(text); }
    PermanentText(const PermanentText&) = delete;
    PermanentText& operator=(const PermanentText&) = delete;
    void Set(std::string_view text) { m_node.text = std::string(text); }
    Text Get() const
    {
        Text text;
        if (!m_node.text.empty())
            text.m_bits = Text::Bits(&m_node) | Text::kBorrowed | Text::kPermanent;
        return text;
    }

private:
    mutable Text::Node m_node{std::string(), 0};
};

// Texts numbered in the order they were added, 0 being the empty text, for records that keep
// a text as a number of 32 bits instead of a handle of 64: the event list's records number
// theirs in the world's FileTexts. Entries are only added, never changed or removed, so a
// number keeps its text for as long as the table lives. Shared through TextTableRef.
//
// The texts lie in one array, which a handle points at, so that reading a number costs one
// load. An array that is full is copied into one twice as large, and the old one is kept
// (as aliases of the texts, never released on its own) until the table goes: a handle that
// still points at it reads every number it was given there, and a reference into any of
// the arrays lasts as long as the table.
class TextTable {
public:
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

private:
    friend class TextTableRef;
    // In front of every array: the table it belongs to, for a handle that holds only the
    // array's address.
    struct alignas(16) ArrayHeader {
        TextTable* table;
    };

    TextTable() { Grow(16); }
    ~TextTable();
    static TextTable* Of(const Text* texts) { return (reinterpret_cast<const ArrayHeader*>(texts) - 1)->table; }
    uint32_t Add(Text text)
    {
        if (m_size == m_capacity)
            Grow(2 * m_capacity);
        ::new (static_cast<void*>(m_texts + m_size)) Text(std::move(text));
        return m_size++;
    }
    // A new array of `capacity` texts, which takes the texts over.
    void Grow(uint32_t capacity);

    Text* m_texts = nullptr;  // the newest array; element 0 is the empty text
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    uint32_t m_holders = 1;
    std::vector<ArrayHeader*> m_arrays;  // every array, the newest last
};

// A handle on a TextTable, counted like a Text: copies share the table, the last holder
// frees it. A borrowed handle (BorrowFrom) holds no count: the records of a world's event
// list borrow the table of the world's FileTexts, which outlives the list, so filling or
// freeing the records of a long replay touches no count. A copy of a borrowed handle is a
// holder again, so nothing that leaves the list borrows. The empty handle has no table and
// reads every number as the empty text.
//
// A handle points at the array that was the table's newest when it got its table or last
// added to it: it reads the numbers given until then, and only those (a record borrows its
// table after its numbers are given).
class TextTableRef : public CountedWord<TextTableRef> {
public:
    TextTableRef() = default;

    // A handle on a new table of its own.
    static TextTableRef Make()
    {
        TextTableRef ref;
        ref.m_bits = reinterpret_cast<uintptr_t>((new TextTable)->m_texts);
        return ref;
    }
    // Shares `keeper`'s table without holding it (see above).
    void BorrowFrom(const TextTableRef& keeper) noexcept
    {
        Release();
        m_bits = keeper.m_bits == 0 ? 0 : (keeper.m_bits | kBorrowed);
    }

    bool empty() const { return m_bits == 0; }
    // The number of texts in the table, the empty one included; 0 without a table.
    uint32_t size() const { return m_bits == 0 ? 0 : TextTable::Of(texts())->m_size; }
    // The text of `number`: only 0 (the empty text) without a table.
    const Text& At(uint32_t number) const { return number == 0 ? kNone : texts()[number]; }
    // Room for `count` texts in all without another array, for a table that is about to be
    // filled (the loader's guess of a file's texts); the table is made first when there is
    // none. Only for a table that nothing borrows yet: a borrower would keep reading the
    // array it has.
    void Reserve(uint32_t count)
    {
        if (m_bits == 0)
            *this = Make();
        TextTable* table = TextTable::Of(texts());
        if (count > table->m_capacity)
            table->Grow(count);
        m_bits = reinterpret_cast<uintptr_t>(table->m_texts) | (m_bits & kBorrowed);
    }
    // Adds `text` to the table, which is made first when there is none, and gives its number.
    uint32_t Add(Text text)
    {
        if (text.empty())
            return 0;
        if (m_bits == 0)
            *this = Make();
        TextTable* table = TextTable::Of(texts());
        const uint32_t number = table->Add(std::move(text));
        m_bits = reinterpret_cast<uintptr_t>(table->m_texts) | (m_bits & kBorrowed);
        return number;
    }

private:
    friend class CountedWord<TextTableRef>;
    static const Text* TextsOf(uintptr_t bits) { return reinterpret_cast<const Text*>(bits & ~kBorrowed); }
    const Text* texts() const { return TextsOf(m_bits); }
    static uintptr_t TakeBits(uintptr_t bits)
    {
        if (bits == 0)
            return 0;
        ++TextTable::Of(TextsOf(bits))->m_holders;
        return bits & ~kBorrowed;
    }
    static void DropBits(uintptr_t bits) noexcept
    {
        if (bits != 0 && (bits & kBorrowed) == 0) {
            TextTable* table = TextTable::Of(TextsOf(bits));
            if (--table->m_holders == 0)
                delete table;
        }
    }
    static inline const Text kNone;
};

// Equal texts as one: the loader keeps every text of a file here while it reads, so that a
// player's name, a cell name or an army type written on many lines is stored once.
//
// A pool is keyed by one kind of text for all its entries: either the texts themselves
// (Intern) or a replay file's Windows-1250 bytes (InternCp1250), which are decoded once per
// distinct text, when it is first seen, instead of on every line that holds it. Decoding
// is one-to-one, so equal bytes and equal texts are the same thing.
//
// The texts are numbered in the pool's TextTable (Texts()), which records borrow: the
// number of a text is what a record of the event list keeps.
class TextPool {
public:
    const Text& Intern(std::string_view text) { return m_texts.At(Find(text, false)); }
    const Text& InternCp1250(std::string_view bytes) { return m_texts.At(Find(bytes, true)); }
    // The same, as the text's number in Texts().
    uint32_t NumberOfCp1250(std::string_view bytes) { return Find(bytes, true); }
    // Room for `count` texts without another array of the table (TextTableRef::Reserve).
    void Reserve(uint32_t count) { m_texts.Reserve(count); }
    // The table of the pool's texts, made with the pool's first text or first asked for.
    const TextTableRef& Texts()
    {
        if (m_texts.empty())
            m_texts = TextTableRef::Make();
        return m_texts;
    }

    // Frees the copies of a file's bytes kept as keys, once the file is read: the texts
    // stay. A text entered from bytes is not found by them again (a later lookup enters
    // it anew), and nothing else changes.
    void ForgetFileBytes() noexcept;

private:
    // A slot is small: the pool's table of a file of 16,000 players has 65,536 of them.
    // A key of up to eight bytes (a cell name, a count, most army types) is kept in the
    // slot itself, so finding it compares two words and never reads the stored text.
    struct Slot {
        uint32_t hash = 0;  // the key's hash, its lower half: the probes use no more
        uint32_t number = 0;  // the text's number in m_texts; 0 marks a free slot
        uint32_t bytes = 0;  // 1 + the index in m_bytes of the file's bytes when they differ from the text
        uint32_t keySize = 0;
        uint64_t shortKey = 0;  // the key's bytes when it has at most eight, else 0
    };
    static_assert(sizeof(void*) != 8 || sizeof(Slot) == 24, "a slot of 24 bytes");
    std::string_view KeyOf(const Slot& slot) const
    {
        return slot.bytes == 0 ? std::string_view(m_texts.At(slot.number).str()) : std::string_view(m_bytes[slot.bytes - 1]);
    }
    uint32_t Find(std::string_view key, bool cp1250)
    {
        if (key.empty())
            return 0;
        const bool isShort = key.size() <= sizeof(uint64_t);
        const uint64_t shortKey = isShort ? ShortKey(key) : 0;
        const uint64_t hash = TextHash64(key);
        if (!m_slots.empty()) {
            const size_t mask = m_slots.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot& slot = m_slots[i];
                if (slot.number == 0)
                    break;
                if (slot.hash != static_cast<uint32_t>(hash) || slot.keySize != key.size())
                    continue;
                if (isShort ? slot.shortKey == shortKey : KeyOf(slot) == key)
                    return slot.number;
            }
        }
        return Enter(hash, key, cp1250);
    }
    uint32_t Enter(uint64_t hash, std::string_view key, bool cp1250);
    void Grow();
    std::vector<Slot> m_slots;
    std::vector<std::string> m_bytes;  // the keys that are not ASCII, as the file has them
    size_t m_used = 0;
    TextTableRef m_texts;
};

}  // namespace quillmoor
