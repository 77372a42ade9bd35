// What the game's rules say about each command, for the dispatch and for whatever watches
// a pass (the summary, the report): the vocabulary itself is model/command.h.
#pragma once

// own
#include "model/command.h"

namespace quillmoor {

// Only these three give or take fields: "create_world" frees the fields it lays out,
// "create_hq" gives the command post to its player, and "attack" moves the field attacked
// and, when it takes a command post, frees the fields of every player on it.
constexpr bool ChangesOwners(Command command)
{
    return command == Command::CreateWorld || command == Command::CreateHq || command == Command::Attack;
}

// Only these two add players or start the list again: "create_world" empties it and
// "create_hq" appends one. No other command changes a name, a post or the list; only a
// capture (of an "attack") turns a player's flag off.
constexpr bool ChangesPlayers(Command command)
{
    return command == Command::CreateWorld || command == Command::CreateHq;
}

// The commands that charge their player's moves: the attack and the move by the distance,
// the purchase and the conversion of ground one move each.
constexpr bool ChargesMoves(Command command)
{
    return command == Command::Attack || command == Command::Move || command == Command::Buy
        || command == Command::ConvertGround;
}

}  // namespace quillmoor
