#include "play.h"

#include "board.h"
#include "particles.h"
#include "sounds.h"
#include "tiltdata.h"

Play play;

void play_reset()
{
    play = Play{};
}

void play_start_game()
{
    play.left_held = play.right_held = 0;
}

void play_tick(int mouse_x, int mouse_y, int buttons)
{
    particles.burst_sounded = 0;
    if (!(buttons & LEFT_BUTTON))
        play.left_held = 0;
    if (!(buttons & RIGHT_BUTTON))
        play.right_held = 0;
    if (!play.left_held && (buttons & LEFT_BUTTON) && board.zaps != 0) {
        if (board.combo_points) {
            board.last_combo = board.combo_points;
            board.combo_points = 0;
        }
        play.left_held = 1;
        zap_at_mouse(mouse_x, mouse_y);
    }
    if (!play.right_held && (buttons & RIGHT_BUTTON)) {
        play.right_held = 1;
        board.gravity_flag = 1 - board.gravity_flag;
    }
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
    if (board.combo_points) {
        board.last_combo = board.combo_points;
        board.score += board.combo_points;
    }
}
