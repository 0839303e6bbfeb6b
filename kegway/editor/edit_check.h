// What T checks before a play-test: whether any start can send barrels and
// whether every end that needs barrels can be reached from a start at all.
// Pure, over the level alone.
#pragma once

#include <string>
#include <vector>

#include "kegway/level.h"

namespace kegway {

struct ReachCheck {
    bool start_sends;               // a placed start has barrels to send
    std::vector<int> unreachable;   // end records (4-7) needing barrels that no way reaches
};

// Follows barrels from every start that sends through every way they could
// roll: a fixed cell (or one the player cannot click) only along its own
// path; a cell the player may change along any path kind that lies in such
// a cell, or none (so a barrel may arrive at an end there). An end is
// reached when a barrel can enter its cell through one of its open sides
// with no path taking it on.
ReachCheck check_reach(const Level &level);

// The lines of T's warning naming the record, or false when there is
// nothing to warn about.
bool playtest_warning(const Level &level, std::string &first, std::string &second);

}  // namespace kegway
