// Name entry of a high-score table: what one typed key does to the name
// being typed, and which keys a tick gives it. The tables' fields differ
// only in the data of a NameField.
#pragma once

#include <vector>

struct FONT;

struct NameField {
    int longest;             // characters a name may hold
    int lowest, highest;     // the character codes taken
    const char *when_empty;  // stored by Enter on an empty name (null: it stays empty)
    bool full_takes_none;    // once `longest` are typed no key is taken, Enter included
    int room;                // pixels the name may take in the screen's font
};

// What a key did, so that a screen knows what to redraw.
enum NameKey { NAME_SAME, NAME_SHORTER, NAME_LONGER, NAME_ENTERED };

// One key (scancode and character of a readkey() value) on `name`, which
// has room for field.longest characters and the NUL. Enter ends the name,
// Backspace removes its last character, a character of the field's range is
// added while there are fewer than `longest`. With a font, a character is
// refused when it would make the name wider than the field's room.
NameKey name_key(const NameField &field, char *name, int scancode, int ascii,
                 FONT *font = nullptr);

// The name holds all the characters the field takes.
bool name_full(const NameField &field, const char *name);

// The keys of this tick (readkey() values), or only Enter while the quit
// request is up: leaving the program ends a name with what was typed.
std::vector<int> name_keys();
