// The world of one open replay: the header values, the event list, the fields of the map,
// the players, and the status of the event last applied. One World per viewer window,
// test or dump run, passed by reference; there are no globals.
//
// Invariants a reader must keep:
// - Element 0 of Events, Cells and Players is a blank record that is never shown. It is
//   the "none" answer of the lookups, and changes aimed at no player or at a field with an
//   empty name land on it harmlessly. It exists from the start, before any load and after
//   a load that failed before the map was sized, and nothing removes it.
// - Every index goes through CheckedArray, so an index outside raises
//   "Subscript out of range" instead of reading or writing past the end.
#pragma once

// own
#include "model/date_time.h"
#include "model/failure.h"

// std
#include <cstdint>
#include <string>
#include <vector>

namespace quillmoor {

// An array with lower bound 0 whose every access is checked.
template <typename T>
class CheckedArray {
public:
    T& operator[](int64_t index)
    {
        Check(index);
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
    void Append(T item) { m_items.push_back(std::move(item)); }
    T& AppendBlank() { return m_items.emplace_back(); }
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
    std::vector<T> m_items;
};

// One event of the replay.
struct ReplayEvent {
    DateTime Time;
    std::string Command;    // compared case-sensitively
    std::string Arg1;
    std::string Arg2;
    int16_t Count = 0;      // units, an amount or a number of hours
    bool Won = false;       // an attack succeeded
    int16_t Survivors = 0;  // units that survived an attack
    std::string PlayerName; // a player, or for "end" the winning team
    std::string ArmyType;
    // Where the event came from, for tools that point a user at the file: the file line
    // being read when it joined the list (the header is line 1), and whether the loader
    // added it rather than read it. The engine never reads these.
    int32_t SourceLine = 0;
    bool Inserted = false;
    friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

// One field of the map.
struct Cell {
    std::string Terrain;   // "X" impassable, "N" normal land, "B" swamp, "S" rock
    std::string Owner;     // "" for free territory
    std::string ArmyType;  // "" for none
    int16_t ArmyCount = 0;
    bool Known = false;    // visible in the current view mode; written only by the fog marking
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Player {
    std::string Name;
    std::string Team;  // "les" or "louka"
    std::string HQ;    // cell name of the command post
    int16_t Moves = 0;
    int32_t Nectar = 0;  // millilitres
    int16_t NectarIncome = 0;
    uint8_t Territory = 0;
    bool Active = false;  // false once the command post has been captured
    friend bool operator==(const Player&, const Player&) = default;
};

struct World {
    std::string WorldName;
    uint8_t PlayerLimit = 0;
    uint8_t MapCols = 0;
    uint8_t MapRows = 0;
    uint8_t Speed = 0;  // moves granted to every player per hour
    CheckedArray<ReplayEvent> Events = CheckedArray<ReplayEvent>::WithBlankZero();
    int16_t EventCount = 0;
    CheckedArray<Cell> Cells = CheckedArray<Cell>::WithBlankZero();
    CheckedArray<Player> Players = CheckedArray<Player>::WithBlankZero();
    bool Loaded = false;  // a replay has been loaded; never returns to false
    std::string ActionText;  // lines joined by "\r\n"
    DateTime CurrentTime;
};

}  // namespace quillmoor
