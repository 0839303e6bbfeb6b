// The level editor.
#pragma once

// Edits levels with the tileset of level set `set_number`; -1 at once when
// that tileset cannot be loaded, else 0 when the player leaves with Esc.
int run_editor(int set_number);
