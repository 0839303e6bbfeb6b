/*
 * Keeps two stacks of whole levels: undo and redo each push the current level on the other stack
 * before taking their own last one, so a step can be walked both ways until a new commit empties
 * redo.
 */
#include "kegway/editor/edit_history.h"

namespace kegway {

void history_clear(EditHistory &h)
{
    h.undo.clear();
    h.redo.clear();
}

bool level_same(const Level &a, const Level &b)
{
    return a.has_tileset == b.has_tileset && level_serialise(a) == level_serialise(b);
}

bool history_commit(EditHistory &h, const Level &before, const Level &after)
{
    if (level_same(before, after))
        return false;
    h.undo.push_back(before);
    // Runs after the push, so a 257th step drops the oldest.
    while (h.undo.size() > HISTORY_STEPS)
        h.undo.pop_front();
    h.redo.clear();
    return true;
}

bool history_undo(EditHistory &h, Level &level)
{
    if (h.undo.empty())
        return false;
    h.redo.push_back(level);
    level = h.undo.back();
    h.undo.pop_back();
    return true;
}

bool history_redo(EditHistory &h, Level &level)
{
    if (h.redo.empty())
        return false;
    h.undo.push_back(level);
    level = h.redo.back();
    h.redo.pop_back();
    return true;
}

}  // namespace kegway
