/*
 * Applies typed keys to a name held in the caller's buffer, measuring its length afresh each time,
 * so nothing is remembered between calls.
 */
#include "shell/name_entry.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "shell/input.h"
#include "shell/quit.h"

NameKey name_key(const NameField &field, char *name, int scancode, int ascii, FONT *font)
{
    const size_t n = std::strlen(name);
    // Tested before Backspace as well, so a full name can no longer be shortened.
    if (field.full_takes_none && name_full(field, name))
        return NAME_SAME;
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) {
        if (n == 0 && field.when_empty)
            std::snprintf(name, (size_t)field.longest + 1, "%s", field.when_empty);
        return NAME_ENTERED;
    }
    if (scancode == KEY_BACKSPACE) {
        if (n == 0)
            return NAME_SAME;
        name[n - 1] = 0;
        return NAME_SHORTER;
    }
    if (ascii < field.lowest || ascii > field.highest || name_full(field, name))
        return NAME_SAME;
    name[n] = (char)ascii;
    name[n + 1] = 0;
    // The width is measured with the character already in place, then undone; exactly `room`
    // pixels still fits.
    if (font && text_length(font, name) > field.room) {
        name[n] = 0;
        return NAME_SAME;
    }
    return NAME_LONGER;
}

bool name_full(const NameField &field, const char *name)
{
    return std::strlen(name) >= (size_t)field.longest;
}

std::vector<int> name_keys()
{
    // Keys typed in this tick are dropped here; the scancode sits above the character's eight
    // bits, as readkey() packs it.
    if (quit_requested())
        return {KEY_ENTER << 8 | '\r'};
    return sampled.typed;
}
