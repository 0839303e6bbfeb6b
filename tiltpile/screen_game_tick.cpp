#include "tiltpile/screen_game_tick.h"

#include "tiltpile/rules.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/sound.h"
#include "tiltpile/data.h"

namespace tiltpile {

Play play;

void play_reset()
{
    play = Play{};
}

// Finds the cell under a screen point; false when there is none.
static bool cell_at(int x, int y, int *row, int *column)
{
    int dx = x - BOARD_X, dy = y - BOARD_Y;
    if (dx < 0 || dy < 0)
        return false;
    *row = dy / CELL;
    if (*row % 2)
        dx -= CELL / 2;
    *column = dx / CELL;  // rounds toward zero: the odd rows' left half-cell is column 0
    return *column <= 6 && *row <= 6;
}

int cell_column_at(int x, int y)
{
    int row, column;
    return cell_at(x, y, &row, &column) ? column : -1;
}

int cell_row_at(int x, int y)
{
    int row, column;
    return cell_at(x, y, &row, &column) ? row : -1;
}

void play_board_events()
{
    for (int i = 0; i < board.event_count; i++) {
        const BoardEvent &e = board.events[i];
        switch (e.kind) {
        case EVENT_BURST: spawn_burst(e.column, e.row, e.colour); break;
        case EVENT_DROP: play_item(ITEM_SND_DROP, 1000); break;
        case EVENT_LEVEL_UP: play_item(ITEM_SND_LEVELUP, 500); break;
        }
    }
    board.event_count = 0;
}

void zap_at_mouse(int x, int y)
{
    int c = cell_column_at(x, y), r = cell_row_at(x, y);
    if (c < 0 || r < 0)
        return;
    zap_cell(board, r, c);
    play_board_events();
}

void play_tick(int px, int py, int buttons)
{
    particles.burst_sounded = 0;
    const TickInput in{cell_row_at(px, py), cell_column_at(px, py), (buttons & LEFT_BUTTON) != 0,
                       (buttons & RIGHT_BUTTON) != 0};
    rules_tick(board, in);
    play_board_events();
    particles_step();
    match_step(board);
    play_board_events();
}

bool hovered_block(int px, int py, int *column, int *row)
{
    int c = cell_column_at(px, py), r = cell_row_at(px, py);
    if (c < 0 || r < 0)
        return false;
    const Cell &cell = board.cell[r][c];
    if (!is_block(cell) || !at_rest(cell))
        return false;
    *column = c;
    *row = r;
    return true;
}

void play_hover(int px, int py)
{
    int c, r;
    if (!hovered_block(px, py, &c, &r))
        return;
    if (c != play.hover_column || r != play.hover_row) {
        play_item(ITEM_SND_TICK, 2000);
        play.hover_column = c;
        play.hover_row = r;
    }
}

}  // namespace tiltpile
