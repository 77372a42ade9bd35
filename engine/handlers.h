// The event handlers behind ApplyEvent, one per command word. Each runs its steps in the
// game's order and looks every field and owner up afresh at each step; a failure raised
// inside passes to ApplyEvent's failure handler. Handlers read their event through the
// index because "end" rewrites a record of the list while it runs.
#pragma once

// own
#include "model/cell_address.h"
#include "model/failure.h"
#include "model/values.h"
#include "model/world.h"

// std
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace quillmoor::handlers {

// ActionText is rewritten by nearly every event: it is set and extended in place, so its
// buffer is reused from event to event. All parts are evaluated before the text changes,
// so a lookup that fails inside them leaves the previous event's text.
//
// The text is grown once for all the parts, and the short parts (cell names, numbers,
// most words) are copied with fixed-size moves: a call to the library per part costs
// more than the copying.
inline void CopyPart(char* out, std::string_view part)
{
    const char* in = part.data();
    const size_t n = part.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0 && n < 4) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    } else if (n > 16) {
        std::memcpy(out, in, n);
    }
}
inline void AppendText(World& world, std::initializer_list<std::string_view> parts)
{
    std::string& text = world.ActionText;
    size_t at = text.size();
    size_t total = at;
    for (std::string_view part : parts)
        total += part.size();
    text.resize(total);
    for (std::string_view part : parts) {
        CopyPart(text.data() + at, part);
        at += part.size();
    }
}
inline void SetText(World& world, std::initializer_list<std::string_view> parts)
{
    world.ActionText.clear();
    AppendText(world, parts);
}

// The lookups of the event being applied, each made afresh at the moment of use: a step
// that changes an owner or a field changes what the next step finds. The record itself is
// the one of the list (never a copy). S is the field named by Arg1, T the one named by
// Arg2, A the player holding S (the placeholder when S is free). The lookups hand out the
// fields and players for the handler to change: only the event is read-only.
class EventLookups {
public:
    // The record is taken once: ApplyEvent has checked its index, and no handler adds to
    // or removes from the list, so the reference stays the record ("end" rewriting it
    // included). A text read from it may be held for the whole event: the record's table
    // keeps every text, and every array of them, while the list lives.
    EventLookups(World& world, int16_t index) : m_world(world), m_event(std::as_const(world.Events)[index]) {}

    const ReplayEvent& event() const { return m_event; }
    Cell& field(std::string_view name) { return m_world.Cells[CellIndex(m_world, name)]; }
    // The index of a name depends only on the map's width, which no event changes: it is
    // read once per event, and the field itself is still taken (and checked) at each use.
    Cell& source()
    {
        if (m_source == kNotRead)
            m_source = CellIndex(m_world, m_event.Arg1());
        return m_world.Cells[m_source];
    }
    Cell& target()
    {
        if (m_target == kNotRead)
            m_target = CellIndex(m_world, m_event.Arg2());
        return m_world.Cells[m_target];
    }
    // The first player of that name, or the placeholder.
    Player& player(const Text& name) { return m_world.Players[FindPlayer(m_world, name)]; }
    int16_t actorIndex() { return FindPlayer(m_world, source().Owner); }
    Player& actor() { return m_world.Players[actorIndex()]; }

private:
    static constexpr int32_t kNotRead = INT32_MIN;

    World& m_world;
    const ReplayEvent& m_event;
    int32_t m_source = kNotRead;
    int32_t m_target = kNotRead;
};

// Checked arithmetic in place: the value is looked up once for the step, and a result out
// of its width raises "Overflow" and leaves the value as it was.
inline void AddTo(int16_t& value, int64_t amount) { value = Add16(value, amount); }
inline void AddTo(int32_t& value, int64_t amount) { value = Add32(value, amount); }
inline void AddTo(uint8_t& value, int64_t amount) { value = CheckedByte(int64_t{value} + amount); }
inline void SubtractFrom(int16_t& value, int64_t amount) { value = Sub16(value, amount); }
inline void SubtractFrom(int32_t& value, int64_t amount) { value = Sub32(value, amount); }
inline void SubtractFrom(uint8_t& value, int64_t amount) { value = CheckedByte(int64_t{value} - amount); }

// World and player set-up (setup_events.cpp).
void CreateWorld(World& world, int16_t index);
void CreateHq(World& world, int16_t index);
void Start(World& world, int16_t index);
void End(World& world, int16_t index);
void EndHoldFire(World& world, int16_t index);
void AddRounds(World& world, int16_t index);

// Army movement and combat (combat_events.cpp). The attack may show the forgery warning.
void Attack(World& world, int16_t index, const MessageSink& message);
void Move(World& world, int16_t index);

// Economy (economy_events.cpp).
void Buy(World& world, int16_t index);
void Retreat(World& world, int16_t index);
void Trade(World& world, int16_t index);
void ConvertGround(World& world, int16_t index);

}  // namespace quillmoor::handlers
