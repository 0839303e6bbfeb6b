/*
 * Plays the opening animation and then runs the title menu over the same star field. title_start
 * builds the animation's state, and each pass of attract_frame fires the events due, erases old
 * places, then draws stars, bands, pieces and credits. attract_sequence must succeed before
 * main_menu, since it loads the datafile and makes the stars and palette the menu draws with. The
 * menu hands its rows and three callbacks to run_menu_screen, and its result comes back through a
 * TitleMenu the callbacks share.
 */
#include "tunnelix/screen_title.h"

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "tunnelix/data.h"
#include "tunnelix/data_items.h"
#include "tunnelix/display.h"
#include "tunnelix/menu.h"
#include "tunnelix/prefs.h"
#include "tunnelix/sound.h"
#include "tunnelix/sound_cues.h"

namespace tunnelix {

// Half the height of an opening band, by ticks since it opened. It swells to 16 at index 41,
// shrinks back to 0 at 84 and grows to 16 again, so the last entry must stay 16 for the band to
// end fully open.
const int bounce_table[BOUNCE_LAST + 1] = {
    0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
    7,  8,  9,  10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16,
    16, 16, 16, 15, 15, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 11, 11, 10, 10, 9,  8,  7,
    7,  6,  6,  5,  5,  4,  4,  4,  3,  3,  3,  2,  2,  2,  1,  1,  1,  1,  0,  0,  0,  0,
    0,  0,  1,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,  7,  8,
    9,  10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 16,
    16,
};

// Lines 3-6 are two rows in the library's 8x8 font: a cream label whose
// leader dots stop one character short of its ember value, and values of a
// length that centres each row on the screen.
const char *const credit_lines[6] = {
    "by",
    "Team Tunnelix",
    "Digging & design ...",
    "Team Tunnelix, underground",
    "Built with ........",
    "Allegro 4, libxmp, FreeType, DejaVu",
};

namespace {

// A piece starts at (x, y) and heads for (tx, ty); later ty is swapped for final_ty, which lifts
// it to the top of the screen.
struct PieceStart {
    int picture;
    float x, y, tx, ty, final_ty;
};

const PieceStart piece_starts[8] = {
    {18, 640, 244, 62, 212, 4},   {22, -100, 172, 184, 240, 32},
    {16, 640, 140, 244, 208, 0},  {5, -100, 272, 286, 240, 32},
    {7, 640, 242, 348, 210, 2},   {6, -100, 172, 398, 240, 32},
    {26, 640, 172, 462, 240, 32}, {29, -100, 254, 518, 222, 14},
};

// Where the pieces come to rest, in the order of piece_starts.
const int rest_x[8] = {62, 183, 244, 285, 348, 397, 462, 517};
// These are the targets as the flight really ends on them. A piece from the left creeps up on tx
// without reaching it, and the cast to int cuts 183.99 to 183, hence 183 here for a tx of 184.
// Pieces from the right end just above tx and keep it. Change both tables together, or the title
// jumps when the menu takes over.
const int rest_y[8] = {4, 32, 0, 32, 2, 32, 32, 14};

// Band centres: fully open, 200 spans 184 to 216, which starts at the first row's top in
// title_rows.
const int band_y[TITLE_ROWS] = {200, 240, 280, 340};

}  // namespace

Attract title_start()
{
    Attract attract{};
    for (int i = 0; i < 8; i++) {
        TitlePiece &p = attract.pieces[i];
        const PieceStart &s = piece_starts[i];
        p.x = s.x;
        p.y = s.y;
        p.tx = s.tx;
        p.ty = s.ty;
        p.erase_x = (int)(s.x - 30);
        p.erase_y = (int)(s.y - 30);
        p.spin = 255;
        p.picture = -1;
    }
    for (int i = 0; i < TITLE_ROWS; i++)
        attract.bands[i] = Band{band_y[i], -1};
    // A hundred frames of bare stars pass before frame 0 brings the first piece.
    attract.frame = -100;
    return attract;
}

// Events match f exactly, so the caller must pass every frame number once; a skipped number would
// lose its piece or band for the whole run. Piece 7, for example, appears at 140 and gets its
// final height at 170, and the four bands open at 180, 190, 200 and 210.
void title_events(Attract &a, int f)
{
    for (int i = 0; i < 8; i++) {
        if (f == 20 * i)
            a.pieces[i].picture = piece_starts[i].picture;
        if (f == 100 + 10 * i)
            a.pieces[i].ty = piece_starts[i].final_ty;
    }
    for (int i = 0; i < TITLE_ROWS; i++)
        if (f == 180 + 10 * i)
            a.bands[i].bounce = 0;
}

void title_pieces_move(Attract &a, int n)
{
    for (TitlePiece &p : a.pieces) {
        if (p.picture < 0)
            continue;
        for (int k = 0; k < n; k++) {
            // Each tick covers an eighth of the distance left, so pieces start fast and settle
            // softly: from 640 toward 62 the first step is 72.25.
            p.x -= (p.x - p.tx) * 0.125f;
            p.y -= (p.y - p.ty) * 0.125f;
            // Spin also loses an eighth, 255 to 224 to 196. From 7 down the integer division would
            // give 0 and the piece would never come upright, so it then drops by 1.
            if (p.spin != 0)
                p.spin = p.spin <= 7 ? p.spin - 1 : p.spin - p.spin / 8;
        }
    }
}

// The corner in p lies 30 pixels up and left of the piece, leaving room for corners that stick out
// while it turns. Passing that same corner as to_x and to_y gives 30 pixels on the far side too:
// for x 100 and width 50, the area runs from 70 to 180.
static void erase_piece(BITMAP *page, const TitlePiece &p, int to_x, int to_y)
{
    BITMAP *pic = item_bitmap(p.picture);
    if (pic)
        rectfill(page, p.erase_x, p.erase_y, to_x + pic->w + 60, to_y + pic->h + 60, 0);
}

static void draw_pieces(BITMAP *page, const Attract &a)
{
    for (const TitlePiece &p : a.pieces) {
        BITMAP *pic = p.picture >= 0 ? item_bitmap(p.picture) : nullptr;
        if (!pic)
            continue;
        // Allegro counts 256 angle steps to a full turn, so 255 is just short of one and 0 is
        // upright.
        if (p.spin != 0)
            rotate_sprite_anywhere(page, pic, (int)p.x, (int)p.y, itofix(p.spin));
        else
            draw_sprite(page, pic, (int)p.x, (int)p.y);
    }
}

void draw_title_at_rest(BITMAP *page)
{
    for (int i = 0; i < 8; i++) {
        BITMAP *pic = item_bitmap(piece_starts[i].picture);
        if (pic)
            draw_sprite(page, pic, rest_x[i], rest_y[i]);
    }
}

void draw_credits(BITMAP *page, int count)
{
    struct Place {
        int x, y, colour;
        bool own_font;
    };
    // The x values depend on the text lengths: the third line's 20 characters of 8 pixels run from
    // 128 to 288, and its value follows at 296. Changing a text means working out its row again.
    static const Place places[6] = {
        {460, 110, MENU_VALUE, true},         {490, 110, MENU_NAME, true},
        {128, 460, MENU_CREAM + 26, false}, {296, 460, MENU_EMBER + 28, false},
        {104, 470, MENU_CREAM + 26, false}, {264, 470, MENU_EMBER + 28, false},
    };
    for (int i = 0; i < count && i < 6; i++) {
        const Place &p = places[i];
        textout_ex(page, p.own_font ? item_font() : font, credit_lines[i], p.x, p.y, p.colour,
                   -1);
    }
}

static void attract_palette()
{
    const RGB *base = item_palette(ITEM_MENU_PALETTE);
    if (base)
        make_menu_palette(base, display.palette);
}

// Any typed key skips, not just Esc.
static bool skip_pressed()
{
    return sampled.key(KEY_ESC) || (sampled.buttons & MOUSE_LEFT) || !sampled.typed.empty() ||
           quit_requested();
}

// One frame of the sequence after n ticks; false once it is over or skipped.
static bool attract_frame(Attract &attract, Starfield &stars, int n)
{
    // The frame drawn last time is shown first, and draw_page is read only afterwards because
    // presenting can change it.
    present_frame();
    BITMAP *page = pages.draw_page;
    title_events(attract, attract.frame);
    acquire_bitmap(page);
    for (TitlePiece &p : attract.pieces) {
        if (p.picture < 0)
            continue;
        erase_piece(page, p, p.erase_x, p.erase_y);
        // Stored before this frame's move, this is the place drawn in the previous frame. By the
        // time it is used for erasing, one frame on, it is two frames old, which is what a page
        // holds when two take turns.
        p.erase_x = (int)(p.x - 30);
        p.erase_y = (int)(p.y - 30);
    }
    for (Band &b : attract.bands) {
        if (b.bounce < 0)
            continue;
        // A shrinking band would leave its old edges behind, so the full height is cleared first.
        // The stars follow the clearing and precede the bands and pieces, which therefore lie over
        // them.
        rectfill(page, MENU_BAND_LEFT, b.y - 16, MENU_BAND_RIGHT, b.y + 31, 0);
        // Several ticks may pass in one frame, so the index is held at the table's end: 131 plus 3
        // gives 132.
        b.bounce = b.bounce + n > BOUNCE_LAST ? BOUNCE_LAST : b.bounce + n;
    }
    release_bitmap(page);
    starfield_draw_on(stars, page, n);

    if (skip_pressed()) {
        // The page on screen still shows the pieces in flight.
        BITMAP *shown = pages.draw_page == pages.first_page ? pages.second_page
                                                            : pages.first_page;
        for (const TitlePiece &p : attract.pieces)
            if (p.picture >= 0)
                erase_piece(shown, p, (int)p.x, (int)p.y);
        // The menu reads Esc as Exit and a click as a choice, so the press that skipped must be
        // let go before it starts.
        wait_release({KEY_ESC}, MOUSE_LEFT);
        return false;
    }

    acquire_bitmap(page);
    for (const Band &b : attract.bands) {
        if (b.bounce < 0)
            continue;
        const int h = bounce_table[b.bounce];
        rectfill(page, MENU_BAND_LEFT, b.y - h, MENU_BAND_RIGHT, b.y + h, MENU_BAND_OPENING + h);
    }
    // Movement follows ticks while the events follow frames, so a slow frame moves pieces further
    // but brings no event sooner.
    title_pieces_move(attract, n);
    draw_pieces(page, attract);
    const int f = attract.frame;
    // The first two lines appear together after frame 200, then one more every 20 frames.
    const int credits = f > 280 ? 6 : f > 260 ? 5 : f > 240 ? 4 : f > 220 ? 3 : f > 200 ? 2 : 0;
    draw_credits(page, credits);
    release_bitmap(page);
    if (display.switched) {
        // Clearing is enough after a switch, because the next frames draw everything again from
        // the state in attract.
        draw_into_both_pages(clear_bitmap);
        display.switched = 0;
    }
    attract.frame++;
    // The Exit band opens last, so its reaching the end of the table ends the sequence; at one
    // tick a frame that is frame 341.
    return attract.bands[3].bounce < BOUNCE_LAST;
}

// True means the menu can run, whether the sequence was skipped or played out.
bool attract_sequence(Starfield &stars)
{
    if (load_mole_datafile() != 0)
        return false;
    if (!starfield_make(stars, TUNNELIX_STARS)) {
        unload_mole_datafile();
        return false;
    }
    attract_palette();
    draw_into_both_pages(clear_bitmap);
    apply_palette(display.palette);
    show_mouse(nullptr);
    music_start(0, prefs.music_volume);

    Attract attract = title_start();
    input_ticks_drop();
    // A key typed earlier would otherwise count as a skip on the first frame.
    input_forget_typed();

    loop_frames([&](int n) { return attract_frame(attract, stars, n); });
    return true;
}

// The title menu's rows, TITLE_ROW_START to TITLE_ROW_EXIT in order.
static const MenuRow title_rows[TITLE_ROWS] = {
    {184, 185, 215, "Start game", 274, 190, 200},
    {224, 225, 255, "Options", 288, 230, 240},
    {264, 265, 295, "High scores", 274, 270, 282},
    {324, 325, 355, "Exit", 308, 330, 342},
};
// The choice each row makes, in row order.
static const MenuChoice row_choices[TITLE_ROWS] = {MenuChoice::START, MenuChoice::OPTIONS,
                                                   MenuChoice::SCORES, MenuChoice::EXIT};
enum { IDLE_TICKS = 3600 };  // a minute without the pointer moving goes back to the attract sequence

int title_row_at(int x, int y)
{
    return menu_row_at(title_rows, TITLE_ROWS, x, y);
}

int title_row_after(int row, bool down)
{
    return menu_row_after(row, TITLE_ROWS, down);
}

// The row indexes the table directly, so it must be 0 to TITLE_ROWS - 1; the -1 of title_row_at
// must not be passed on.
int title_row_pointer_y(int row)
{
    return title_rows[row].pointer_y;
}

namespace {

// The title menu's own part of the loop: the title at rest, F4's retrace
// setting, the credits, and the idle time that restarts the attract sequence.
struct TitleMenu {
    Latch f4_latch;
    int idle;
    int seen_x[2], seen_y[2];  // pointer positions of the last two frames
    MenuChoice choice;
};

void title_menu_frame(TitleMenu &m, BITMAP *page, int ticks, int px, int py)
{
    draw_title_at_rest(page);
    if (latch_press(m.f4_latch, sampled.key(KEY_F4))) {
        display.vsync_mode = (display.vsync_mode + 1) % 3;
        cue(FX_ALERT, 1000);
    }
    m.idle += ticks;
    // The comparison is with the position two frames back, so the count restarts for two frames
    // after a move. Only the pointer resets it; F4 alone does not.
    if (px != m.seen_x[0] || py != m.seen_y[0])
        m.idle = 0;
    m.seen_x[0] = m.seen_x[1];
    m.seen_y[0] = m.seen_y[1];
    m.seen_x[1] = px;
    m.seen_y[1] = py;
}

bool title_menu_leave(TitleMenu &m, int selected)
{
    if (sampled.key(KEY_ESC) || quit_requested()) {
        m.choice = MenuChoice::EXIT;
        return true;
    }
    // With no row selected the index would be -1, so such a press is ignored.
    if (choose_down() && selected >= 0) {
        cue(FX_CONFIRM, 1000);
        m.choice = row_choices[selected];
        return true;
    }
    // Leaving by idle time keeps the choice at IDLE, as main_menu set it.
    return m.idle > IDLE_TICKS;
}

}  // namespace

MenuChoice main_menu(Starfield &stars)
{
    TitleMenu m{};
    m.seen_x[0] = m.seen_x[1] = sampled.mouse_x;
    m.seen_y[0] = m.seen_y[1] = sampled.mouse_y;
    m.choice = MenuChoice::IDLE;

    MenuScreen screen;
    screen.rows = title_rows;
    screen.count = TITLE_ROWS;
    // With no row selected, Up or Down goes to the first row.
    screen.none_pointer_y = title_rows[TITLE_ROW_START].pointer_y;
    screen.before_rows = [&m](BITMAP *page, int, int ticks, int px, int py) {
        title_menu_frame(m, page, ticks, px, py);
    };
    screen.after_rows = [](BITMAP *page, int) { draw_credits(page, 6); };
    screen.leave = [&m](int selected) { return title_menu_leave(m, selected); };
    run_menu_screen(screen, stars);
    // Going back to the attract sequence leaves the music playing; a chosen row or Exit stops it.
    if (m.choice != MenuChoice::IDLE)
        music_stop();
    return m.choice;
}

}  // namespace tunnelix
