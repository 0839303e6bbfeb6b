// A pointer over a still screen, one that both pages show the same: where
// the player may click to go on. Each page keeps what lay under the pointer
// it shows and puts it back when the pointer moves; the screen's own
// drawing only changes while the pointer is taken off (still_pointer_hide).
#pragma once

#include <allegro.h>

struct StillPointer {
    RLE_SPRITE *sprite = nullptr;
    int hot_x = 0, hot_y = 0;  // the sprite's point that lies on the mouse position
    BITMAP *under[2] = {};     // per page: what the pointer covers there
    int x[2] = {}, y[2] = {};  // per page: the sprite's corner
    bool shown[2] = {};
    int drawn_x = -1, drawn_y = -1;  // mouse position the last present showed
};

// Takes a sprite (null: no pointer, every call does nothing); false when
// its save areas cannot be made.
bool still_pointer_open(StillPointer &p, RLE_SPRITE *sprite, int hot_x, int hot_y);
// Once a tick, with the tick's pointer position: when it has moved since
// the last present, draws the pointer there on the draw page and presents it.
void still_pointer_step(StillPointer &p, int mouse_x, int mouse_y);
// Takes the pointer off both pages.
void still_pointer_hide(StillPointer &p);
// Takes it off and frees the save areas.
void still_pointer_close(StillPointer &p);
