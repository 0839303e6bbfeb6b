// The main menu and what the title, the menu and the options screen share:
// the common datafile's objects, the title palette, the dirty-rectangle
// lists, the menu's buttons and their hit test, and the credits line.
#pragma once

#include <allegro.h>

#include "kegway/data_common.h"
#include "shell/dirty_rects.h"
#include "shell/pages.h"

namespace kegway {

// Objects of KDATA/COMMON.DAT, by index (the font is COMMON_FONT).
enum CommonObject {
    OBJ_LOGO_PALETTE_LOW = 4,   // title palette entries 0-47
    OBJ_LOGO_PALETTE_HIGH = 5,  // entries 48-95
    OBJ_MENU_PALETTE = 7,       // entries 144-255 once the menu is up
    OBJ_POINTER = 8,
    OBJ_TITLE_PALETTE = 9,      // entries 192-255 during the animation
    OBJ_BARREL = 10,
    OBJ_QUIT = 12,
    OBJ_QUIT_LIT = 13,
    OBJ_SCORES = 14,
    OBJ_SCORES_LIT = 15,
    OBJ_EDITOR = 16,
    OBJ_EDITOR_LIT = 17,
    OBJ_OPTIONS = 18,
    OBJ_OPTIONS_LIT = 19,
    OBJ_PLAY = 20,
    OBJ_PLAY_LIT = 21
};

// Palette ranges the screens rewrite.
enum {
    LOGO_LOW_FIRST = 0,
    LOGO_HIGH_FIRST = 48,
    LOGO_HALF = 48,         // entries per logo palette half
    RED_RAMP = 96,          // three dark ramps of 16 for the stars
    GREEN_RAMP = 112,
    BLUE_RAMP = 128,
    RAMP_SIZE = 16,
    FLASH_FIRST = 144,      // 48 entries the logo flash lights up
    MENU_FIRST = 144,       // from here on the menu palette takes over
    TITLE_ART_FIRST = 192,  // the animation's own colours
    FULL_LEVEL = 100        // a palette scaled by level / 100
};

// The pointer is drawn with its hot spot this far into the picture.
enum { POINTER_HOT = 3 };

// The logo: six pieces placed from (LOGO_X, logo y), each fading in with a
// flash of its own palette half before it is drawn (title tick T).
enum { LOGO_PIECES = 6, LOGO_X = 90, NO_FLASH = -1 };

struct LogoPiece {
    int object;
    int dx, dy;
    int flash_half;   // first palette entry of the half it flashes in, or NO_FLASH
    int flash_after;  // the flash starts once T passes this...
    bool flash_exact; // ...or only on a frame where T is exactly this
    int drawn_after;  // drawn once T passes this
};

extern const LogoPiece logo_pieces[LOGO_PIECES];

// Menu items, in hit-test order; the values are what the menu reports.
enum MenuItemId {
    ITEM_NONE = 0,
    ITEM_PLAY = 1,
    ITEM_EDITOR = 2,
    ITEM_SCORES = 3,
    ITEM_OPTIONS = 4,
    ITEM_QUIT = 5,
    MENU_ITEMS = 5
};

struct MenuButton {
    int normal;  // run-length sprite
    int lit;     // highlighted picture, also the hit mask
    int x, y;    // top-left corner on the screen
    int slide;   // -1 slides in from the left, +1 from the right, 0 stays
};

// Indexed by item - 1.
extern const MenuButton menu_buttons[MENU_ITEMS];

enum { CREDIT_LINES = 6, CREDIT_CYCLE = 310, CREDIT_Y = 460, CREDIT_BAND_MARGIN = 64 };
// Shown in the credits' place while the title animation runs.
#define TITLE_SKIP_HINT "Click or Space to skip"
extern const char *const credit_lines[CREDIT_LINES];

enum { MENU_RECTS = 128, FADE_FRAMES = 64 };

struct Menu {
    DATAFILE *data = nullptr;  // the common datafile, for the visit
    PALETTE title_palette;     // kept for the whole title and menu visit
    PALETTE fade_palette;
    DirtyRects rects;
    int credit_timer = 0;
    int credit_line = -1;      // -1 before the first line; CREDIT_LINES is the empty slot
    int fade = -1;             // frames of fading left; -1 while not fading
    int last_hovered = ITEM_NONE;
    int mouse_x = 0, mouse_y = 0;
};

extern Menu menu;

void menu_reset();

// Objects of menu.data, or null when the index or its kind does not fit.
RLE_SPRITE *common_sprite(int index);
BITMAP *common_bitmap(int index);
const RGB *common_palette(int index);

// The palette of the title animation built from the common datafile's
// palettes (a missing one leaves its entries black).
void title_palette_build(PALETTE pal, const RGB *logo_low, const RGB *logo_high,
                         const RGB *title_art);
// Entries [first, first + count) of `pal` = `src` entries from src_first,
// each component scaled by level / 100 and rounded.
void palette_scale(PALETTE pal, int first, int count, const RGB *src, int src_first, int level);
// Entries [first, first + count) black.
void palette_black(PALETTE pal, int first, int count);

// The item whose button lies under (x, y): the first whose rectangle holds
// the point strictly inside decides, by its mask's pixel there. `masks`
// and `buttons` are indexed alike; a missing mask never hits.
int menu_hit_test(const MenuButton *buttons, BITMAP *const *masks, int count, int x, int y);
int menu_item_at(int x, int y);

// Colour of the credits line `timer` ticks before the next line; 0 is
// unseen.
int credit_colour(int timer);

// The title music (or its new volume); waits while X is held.
void start_title_music();
// Fills the rectangles drawn two frames ago on this page and starts a new list.
void erase_dirty_rects();

// Draws a sprite of the common datafile and records its rectangle.
void draw_recorded(BITMAP *page, int object, int x, int y);
// The six logo pieces with the logo's top at `logo_y`, each only once
// `drawn` says so (null: all of them).
void draw_logo(BITMAP *page, int logo_y, const bool *drawn);

// Returns ITEM_PLAY, ITEM_EDITOR or ITEM_QUIT.
int main_menu();
// The High scores button: the table of the set in use, untouched.
void high_score_view();

}  // namespace kegway
