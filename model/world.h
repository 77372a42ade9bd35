// The world of one open replay: the header values, the event list, the fields of the map,
// the players, and the status of the event last applied. One World per viewer window,
// test or dump run, passed by reference; there are no globals.
//
// Invariants a reader must keep:
// - Element 0 of Events, Cells and Players is a blank record that is never shown. It is
//   the "none" answer of the lookups, and changes aimed at no player or at a field with an
//   empty name land on it harmlessly. It exists from the start, before any load and after
//   a load that failed before the map was sized, and nothing removes it.
// - Every index goes through CheckedArray or PlayerList, so an index outside raises
//   "Subscript out of range" instead of reading or writing past the end.
// - A player's Name and HQ are fixed once it is in the list, and the list changes only
//   through PlayerList's ResetBlank and Append: the lookups by name and by command post
//   answer from indexes that these two keep in step with the records.
#pragma once

// own
#include "model/command.h"
#include "model/date_time.h"
#include "model/failure.h"
#include "model/large_pages.h"
#include "model/text.h"

// std
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmoor {

struct ReplayEvent;

// The event list's storage: the few operations of std::vector that CheckedArray uses, on
// huge pages where the kernel offers them (LargePageAllocator), and one fact beside the
// records: whether any of them may hold a count on a table of texts. The loader's records
// borrow the table of the world's FileTexts, so their destructors would only read them and
// find nothing to release; while none holds a count they are not run, and freeing the list
// of a long replay does not read its records again. For the same reason the records are
// moved to a larger block as bytes then, as a move would turn each borrowed handle into a
// counted one.
//
// Whoever may give a record a counted table marks the store first (MarkHolding):
// CheckedArray does on every writable access except the loader's AppendBorrowing. A copy
// holds counts (a borrowed handle's copy counts) and is marked from the start; clear()
// leaves nothing to hold.
template <typename T>
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore& other) : m_holding(true)
    {
        reserve(other.m_size);
        for (const T& item : other)
            emplace_back(item);
    }
    RecordStore(RecordStore&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)),
          m_holding(std::exchange(other.m_holding, false))
    {
    }
    RecordStore& operator=(RecordStore other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_holding, other.m_holding);
        return *this;
    }
    ~RecordStore()
    {
        clear();
        if (m_data)
            LargePageAllocator<T>().deallocate(m_data, m_capacity);
    }

    size_t size() const { return m_size; }
    T& operator[](size_t k) { return m_data[k]; }
    const T& operator[](size_t k) const { return m_data[k]; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

    void MarkHolding() { m_holding = true; }

    void clear() noexcept
    {
        if (m_holding)
            std::destroy_n(m_data, m_size);
        m_size = 0;
        m_holding = false;
    }
    void resize(size_t n)
    {
        while (m_size > n)
            pop_back();
        reserve(n);
        while (m_size < n)
            emplace_back();
    }
    void reserve(size_t n)
    {
        if (n <= m_capacity)
            return;
        T* data = LargePageAllocator<T>().allocate(n);
        if (m_holding) {
            std::uninitialized_move_n(m_data, m_size, data);
            std::destroy_n(m_data, m_size);
        } else if (m_size != 0) {
            // Records of borrowed handles and plain values: their bytes are the whole of
            // them.
            std::memcpy(static_cast<void*>(data), static_cast<const void*>(m_data), m_size * sizeof(T));
        }
        if (m_data)
            LargePageAllocator<T>().deallocate(m_data, m_capacity);
        m_data = data;
        m_capacity = n;
    }
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_size == m_capacity)
            reserve(m_capacity < 8 ? 16 : 2 * m_capacity);
        T* item = ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
        ++m_size;
        return *item;
    }
    void push_back(T item) { emplace_back(std::move(item)); }
    void pop_back() noexcept
    {
        --m_size;
        if (m_holding)
            std::destroy_at(m_data + m_size);
    }

    friend bool operator==(const RecordStore& a, const RecordStore& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_holding = false;
};

// Where an array's elements live: the event list in a RecordStore, everything else in a
// std::vector as ever.
template <typename T>
struct ArrayStorage {
    using type = std::vector<T>;
};
template <>
struct ArrayStorage<ReplayEvent> {
    using type = RecordStore<ReplayEvent>;
};

// An array with lower bound 0 whose every access is checked.
template <typename T>
class CheckedArray {
public:
    T& operator[](int64_t index)
    {
        Check(index);
        MayHold();
        return m_items[static_cast<size_t>(index)];
    }
    const T& operator[](int64_t index) const
    {
        Check(index);
        return m_items[static_cast<size_t>(index)];
    }

    // The highest index; -1 while the array has no elements at all.
    int64_t Last() const { return static_cast<int64_t>(m_items.size()) - 1; }

    // Replaces the contents by blank elements 0..last.
    void ResetBlank(int64_t last)
    {
        m_items.clear();
        m_items.resize(static_cast<size_t>(last + 1));
    }
    void Append(T item)
    {
        MayHold();
        m_items.push_back(std::move(item));
    }
    T& AppendBlank()
    {
        MayHold();
        return m_items.emplace_back();
    }
    // A blank element at the end that the caller fills only with values and a borrowed
    // table of texts (ReplayEvent::BorrowTexts): the loader's records, which then cost
    // nothing to destroy (RecordStore).
    T& AppendBorrowing() { return m_items.emplace_back(); }
    void RemoveLast() { m_items.pop_back(); }
    void Reserve(size_t n) { m_items.reserve(n); }

    // An array holding only the blank element 0.
    static CheckedArray WithBlankZero()
    {
        CheckedArray array;
        array.ResetBlank(0);
        return array;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    friend bool operator==(const CheckedArray&, const CheckedArray&) = default;

private:
    void Check(int64_t index) const
    {
        if (index < 0 || index >= static_cast<int64_t>(m_items.size()))
            Raise(desc::kSubscriptOutOfRange);
    }
    // An element may be given a counted text from here on.
    void MayHold()
    {
        if constexpr (requires { m_items.MarkHolding(); })
            m_items.MarkHolding();
    }
    typename ArrayStorage<T>::type m_items;
};

// One event of the replay, kept small: a long replay's list holds 32,767 of them. The
// command is decided once, when it is set (Kind(); the word of an unknown command is kept
// as a text), and the texts are numbers in a TextTable that the record shares: the records
// of a loaded list borrow the table of the world's FileTexts, a record made by hand gets a
// table of its own with its first text, and copies of it share that table. The texts read
// through accessors; the setters take any text (a string converts).
struct ReplayEvent {
    // The texts a record has, as setters and SetNumber name them.
    enum class Field : uint8_t { Word, Arg1, Arg2, PlayerName, ArmyType };

    DateTime Time;

    // The command as decided from its word; Unknown for any other word.
    quillmoor::Command Kind() const { return m_kind; }
    // The word as the line wrote it, compared case-sensitively: the command's own word, or
    // the one kept for an unknown command.
    const Text& Word() const { return m_kind == quillmoor::Command::Unknown ? Get(Field::Word) : WordText(m_kind); }
    const Text& Arg1() const { return Get(Field::Arg1); }
    const Text& Arg2() const { return Get(Field::Arg2); }
    const Text& PlayerName() const { return Get(Field::PlayerName); }  // a player, or for "end" the winning team
    const Text& ArmyType() const { return Get(Field::ArmyType); }

    void SetCommand(quillmoor::Command command)
    {
        m_kind = command;
        m_text[0] = 0;
    }
    // The command a word names; an unknown word is kept.
    void SetCommand(const Text& word)
    {
        m_kind = CommandOf(word);
        m_text[0] = 0;
        if (m_kind == quillmoor::Command::Unknown)
            Set(Field::Word, word);
    }
    void SetCommand(std::string_view word) { SetCommand(Text(word)); }
    void SetCommand(const char* word) { SetCommand(Text(word)); }
    void SetCommand(const std::string& word) { SetCommand(Text(word)); }
    void SetArg1(const Text& text) { Set(Field::Arg1, text); }
    void SetArg2(const Text& text) { Set(Field::Arg2, text); }
    void SetPlayerName(const Text& text) { Set(Field::PlayerName, text); }
    void SetArmyType(const Text& text) { Set(Field::ArmyType, text); }
    // Gives `field` the text of `text` (unless it has it already), adding it to the
    // record's table, which is made first when the record has none.
    void Set(Field field, const Text& text)
    {
        uint32_t& number = m_text[static_cast<size_t>(field)];
        if (!Get(field).SameAs(text))
            number = m_texts.Add(text);
    }

    // For the loader: SetNumber gives a field the text of that number in a table, which the
    // record then borrows (TextTableRef::BorrowFrom) once its numbers are given, so that it
    // reads the table as it stands with all of them. Only for a record without texts of its
    // own.
    void SetNumber(Field field, uint32_t number) { m_text[static_cast<size_t>(field)] = number; }
    void BorrowTexts(const TextTableRef& table) { m_texts.BorrowFrom(table); }

private:
    const Text& Get(Field field) const { return m_texts.At(m_text[static_cast<size_t>(field)]); }
    TextTableRef m_texts;
    uint32_t m_text[5] = {};  // by Field

public:
    // Where the event came from, for tools that point a user at the file: the file line
    // being read when it joined the list (the header is line 1), and whether the loader
    // added it rather than read it. The engine never reads these.
    int32_t SourceLine = 0;
    int16_t Count = 0;      // units, an amount or a number of hours
    int16_t Survivors = 0;  // units that survived an attack

private:
    quillmoor::Command m_kind = quillmoor::Command::Unknown;

public:
    bool Won = false;  // an attack succeeded
    bool Inserted = false;

    // Equal when every value and text reads the same, whatever tables hold the texts.
    friend bool operator==(const ReplayEvent& a, const ReplayEvent& b)
    {
        return a.Time == b.Time && a.m_kind == b.m_kind && a.Count == b.Count && a.Won == b.Won
            && a.Survivors == b.Survivors && a.SourceLine == b.SourceLine && a.Inserted == b.Inserted
            && a.Word() == b.Word() && a.Arg1() == b.Arg1() && a.Arg2() == b.Arg2()
            && a.PlayerName() == b.PlayerName() && a.ArmyType() == b.ArmyType();
    }
};
// 43,690 of them are one huge page, the 32,767 events of the longest replay 1.5 MB.
static_assert(sizeof(void*) != 8 || sizeof(ReplayEvent) <= 48, "an event record of 48 bytes at most");

// One field of the map.
struct Cell {
    Text Terrain;   // "X" impassable, "N" normal land, "B" swamp, "S" rock
    Text Owner;     // "" for free territory; the text of the owner's name, not a copy
    Text ArmyType;  // "" for none
    int16_t ArmyCount = 0;
    bool Known = false;    // visible in the current view mode; written only by the fog marking
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Name and HQ are set when the player joins the list and never change after: the list's
// indexes are keyed on them. Everything else is the player's state, written freely.
struct Player {
    const Text Name{};
    Text Team{};  // "les" or "louka"
    const Text HQ{};  // cell name of the command post
    int16_t Moves = 0;
    int32_t Nectar = 0;  // millilitres
    int16_t NectarIncome = 0;
    uint8_t Territory = 0;
    bool Active = false;  // false once the command post has been captured
    friend bool operator==(const Player&, const Player&) = default;
};

// The players in the order of their "create_hq" events, element 0 the placeholder. Read
// like a CheckedArray; a player's state (Moves, Nectar, Active, ...) is written through
// operator[] as ever. Beside the records it keeps two indexes, so that a lookup costs the
// same with thousands of players as with two:
// - by name: the first player of each name, in list order (the answer of FindPlayer);
// - by command post: every player of each HQ text, in list order (the capture of a post).
// Keys are compared exactly (whole strings, case-sensitive, no trimming); element 0 is in
// neither index.
class PlayerList {
public:
    PlayerList() = default;  // no elements at all
    // A list holding only the blank placeholder, element 0.
    static PlayerList WithBlankZero()
    {
        PlayerList list;
        list.ResetBlank(0);
        return list;
    }
    PlayerList(const PlayerList&) = default;
    PlayerList(PlayerList&&) noexcept = default;
    // Players cannot be assigned one over another (their Name and HQ are fixed), so a
    // whole list is copied into a new one and moved in.
    PlayerList& operator=(const PlayerList& other);
    PlayerList& operator=(PlayerList&&) noexcept = default;
    ~PlayerList() = default;

    Player& operator[](int64_t index) { return m_items[index]; }
    const Player& operator[](int64_t index) const { return m_items[index]; }
    // The highest index; -1 while the list has no elements at all.
    int64_t Last() const { return m_items.Last(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Replaces the contents by blank players 0..last.
    void ResetBlank(int64_t last);
    // Adds a player after the last one.
    void Append(Player player);

    // The index of the first player from 1 on whose Name equals `name`; 0 for none.
    int64_t FirstNamed(std::string_view name) const;
    int64_t FirstNamed(const Text& name) const;  // the same, hashing a stored text once
    int64_t FirstNamed(const std::string& name) const { return FirstNamed(std::string_view(name)); }
    int64_t FirstNamed(const char* name) const { return FirstNamed(std::string_view(name)); }
    // The players whose HQ equals `post`, in ascending order: FirstOnPost, then NextOnPost
    // of each until 0.
    int64_t FirstOnPost(std::string_view post) const;
    int64_t FirstOnPost(const Text& post) const;
    int64_t FirstOnPost(const std::string& post) const { return FirstOnPost(std::string_view(post)); }
    int64_t FirstOnPost(const char* post) const { return FirstOnPost(std::string_view(post)); }
    int64_t NextOnPost(int64_t index) const { return m_nextOnPost[index]; }

    // The records alone: the indexes follow from them.
    friend bool operator==(const PlayerList& a, const PlayerList& b) { return a.m_items == b.m_items; }

private:
    // An open-addressing table from a text to the first player index that has it; 0 marks
    // a free slot. The texts are read from the records themselves, so the table holds
    // only indices and the hashes of their texts: a std::unordered_map would need a node
    // and a copy of the text per player and key, and makes checking a replay of 16,000
    // players a seventh slower.
    class FirstIndexTable {
    public:
        // The field of the records the table is keyed on.
        using Key = const Text Player::*;
        // 0 when no player of `items` has the key; `hash` is TextHash of the text.
        template <typename Key_>
        int64_t Find(const CheckedArray<Player>& items, Key key, const Key_& text, uint32_t hash) const;
        // Enters `index` for its key unless the key is already there; returns the index
        // the key stands for afterwards.
        int64_t Enter(const CheckedArray<Player>& items, Key key, int64_t index);
        void Clear();

    private:
        struct Slot {
            int32_t index = 0;
            uint32_t hash = 0;
        };
        void Grow();
        std::vector<Slot> m_slots;
        size_t m_used = 0;
    };

    void Index(int64_t index);

    CheckedArray<Player> m_items;
    FirstIndexTable m_byName;
    FirstIndexTable m_byPost;
    CheckedArray<int32_t> m_nextOnPost;  // per player: the next one with the same HQ, or 0
    CheckedArray<int32_t> m_lastOnPost;  // per first player of an HQ: the last one of it
};

struct World {
    std::string WorldName;
    uint8_t PlayerLimit = 0;
    uint8_t MapCols = 0;
    uint8_t MapRows = 0;
    uint8_t Speed = 0;  // moves granted to every player per hour
    // Every text of the loaded file once: the event list's records borrow its table and
    // keep their texts as numbers in it (ReplayEvent::BorrowTexts), so it is declared
    // before Events and outlives the list. A load starts it afresh.
    TextPool FileTexts;
    CheckedArray<ReplayEvent> Events = CheckedArray<ReplayEvent>::WithBlankZero();
    int16_t EventCount = 0;
    CheckedArray<Cell> Cells = CheckedArray<Cell>::WithBlankZero();
    PlayerList Players = PlayerList::WithBlankZero();
    bool Loaded = false;  // a replay has been loaded; never returns to false
    std::string ActionText;  // lines joined by "\r\n"
    DateTime CurrentTime;
};

}  // namespace quillmoor
