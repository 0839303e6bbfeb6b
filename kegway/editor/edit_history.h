// Undo and redo of the editor's level: whole-level snapshots, one per step
// (a painting drag, a marker, a dialog closed with OK, a tileset change).
// Pure: no library calls, so every kind of step can be tested.
#pragma once

#include <deque>

#include "kegway/level.h"

namespace kegway {

enum { HISTORY_STEPS = 256 };  // steps kept; the oldest go first

struct EditHistory {
    std::deque<Level> undo;  // the level before each step, oldest first
    std::deque<Level> redo;  // the level after each undone step, latest undone last
};

void history_clear(EditHistory &h);

// The same level as far as the editor keeps and writes it: its file text
// and whether it names a tileset.
bool level_same(const Level &a, const Level &b);

// Records the step that turned `before` into `after`; nothing when they are
// the same. A new step drops what could be redone. True when recorded.
bool history_commit(EditHistory &h, const Level &before, const Level &after);

// Puts `level` back as it was before the last step (undo) or after the last
// undone one (redo). False when there is nothing to go back or forth to.
bool history_undo(EditHistory &h, Level &level);
bool history_redo(EditHistory &h, Level &level);

}  // namespace kegway
