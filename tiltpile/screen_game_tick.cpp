#include "tiltpile/screen_game_tick.h"

#include "shell/input.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"
#include "tiltpile/sound.h"

namespace tiltpile {

namespace {

// Finds the cell under a screen point; false when there is none.
bool cell_at(int x, int y, int *row, int *column)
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

// Raised before the tick's matching: their bursts fly in this tick.
bool before_matching(EventKind kind)
{
    return kind == EventKind::ZAPPED || kind == EventKind::DROPPED;
}

void play_event(Game &game, const Event &e, bool &burst_sounded)
{
    switch (e.kind) {
    case EventKind::ZAPPED:
    case EventKind::CLEARED:
        // Several blocks removed in one tick make one sound.
        if (!burst_sounded) {
            burst_sounded = true;
            play_item(ITEM_SND_BURST, 1000);
        }
        spawn_burst(game.particles, cell_screen_x(e.row, e.col), cell_screen_y(e.row), e.value);
        break;
    case EventKind::DROPPED: play_item(ITEM_SND_DROP, 1000); break;
    case EventKind::LEVEL_UP: play_item(ITEM_SND_LEVELUP, 500); break;
    }
}

}  // namespace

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

void play_events(Game &game, const std::vector<Event> &events)
{
    bool burst_sounded = false;
    for (const Event &e : events)
        if (before_matching(e.kind))
            play_event(game, e, burst_sounded);
    particles_step(game.particles);
    for (const Event &e : events)
        if (!before_matching(e.kind))
            play_event(game, e, burst_sounded);
}

Outcome play_tick(Game &game, int px, int py, int buttons, bool escape)
{
    const TickInput in{cell_column_at(px, py), cell_row_at(px, py), (buttons & MOUSE_LEFT) != 0,
                       (buttons & MOUSE_RIGHT) != 0, escape};
    const TickResult result = rules_tick(game.board, in);
    // A game given up ends before anything of the tick moves.
    if (result.outcome != Outcome::ESCAPED)
        play_events(game, result.events);
    return result.outcome;
}

void point_at(Game &game, int px, int py)
{
    PointerView &p = game.pointer;
    p.x = px;
    p.y = py;
    p.col = cell_column_at(px, py);
    p.row = cell_row_at(px, py);
    if (p.col < 0 || p.row < 0)
        return;
    const Cell &cell = game.board.cell[p.row][p.col];
    if (!is_block(cell) || !at_rest(cell))
        p.col = p.row = -1;
}

void play_hover(Hover &hover, const PointerView &pointer)
{
    if (pointer.col < 0)
        return;
    if (pointer.col != hover.col || pointer.row != hover.row) {
        play_item(ITEM_SND_TICK, 2000);
        hover.col = pointer.col;
        hover.row = pointer.row;
    }
}

}  // namespace tiltpile
