/*
 * Turns one tick's mouse state into zaps and gravity turns on the shared board, then runs the
 * board's steps and the particles. Latches in `play` make a held button act once; play_hover,
 * called apart from the tick, remembers the last block pointed at.
 */
#include "tiltpile/play.h"

#include "tiltpile/board.h"
#include "tiltpile/particles.h"
#include "tiltpile/sounds.h"
#include "tiltpile/tiltdata.h"

Play play;

void play_reset()
{
    play = Play{};
}

void play_start_game()
{
    // The hover cell keeps its value.
    play.left = play.right = Latch{};
}

void play_tick(int mouse_x, int mouse_y, int buttons)
{
    particles.burst_sounded = 0;
    const bool left = buttons & LEFT_BUTTON;
    // Without zaps a press waits: it acts once zaps return, if still held.
    if (!left || board.zaps != 0) {
        if (latch_press(play.left, left)) {
            if (board.combo_points) {
                board.last_combo = board.combo_points;
                board.combo_points = 0;
            }
            zap_at_mouse(mouse_x, mouse_y);
        }
    }
    if (latch_press(play.right, buttons & RIGHT_BUTTON))
        board.gravity_flag = 1 - board.gravity_flag;
    gravity_step();
    drop_step();
    particles_step();
    match_step();
}

bool hovered_block(int mouse_x, int mouse_y, int *column, int *row)
{
    int c = cell_column_at(mouse_x, mouse_y), r = cell_row_at(mouse_x, mouse_y);
    if (c < 0 || r < 0)
        return false;
    const Cell &cell = board.cell[r][c];
    if (!is_block(cell) || !at_rest(cell))
        return false;
    *column = c;
    *row = r;
    return true;
}

void play_hover(int mouse_x, int mouse_y)
{
    int c, r;
    // Leaving a block does not clear the remembered cell, so coming back to it is silent.
    if (!hovered_block(mouse_x, mouse_y, &c, &r))
        return;
    if (c != play.hover_column || r != play.hover_row) {
        play_item(ITEM_SND_TICK, 2000);
        play.hover_column = c;
        play.hover_row = r;
    }
}

void play_finish()
{
    // The points are not cleared, so a second call would add them again.
    if (board.combo_points) {
        board.last_combo = board.combo_points;
        board.score += board.combo_points;
    }
}
