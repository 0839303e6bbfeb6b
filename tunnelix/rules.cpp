#include "tunnelix/rules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tunnelix {

Rules rules;

void rules_reset(Rules &r)
{
    r = Rules{};
}

void rules_event(Rules &r, int effect, int speed)
{
    if (r.event_count < RULE_EVENTS_MAX)
        r.events[r.event_count++] = RuleEvent{effect, speed};
}

int random_piece(Rules &r)
{
    return random_below(r.rng, 7) + 1;
}

void set_message(Rules &r, const char *text, int ticks)
{
    std::snprintf(r.message, sizeof r.message, "%s", text);
    r.message_timer = ticks;
}

int piece_exit(int piece, int moving)
{
    switch (piece) {
    case PIECE_HORIZONTAL:
        return moving == MOVE_LEFT || moving == MOVE_RIGHT ? moving : MOVE_NONE;
    case PIECE_VERTICAL:
        return moving == MOVE_UP || moving == MOVE_DOWN ? moving : MOVE_NONE;
    case PIECE_CROSS:
        return moving;
    case PIECE_CORNER_RB:
        return moving == MOVE_UP ? MOVE_RIGHT : moving == MOVE_LEFT ? MOVE_DOWN : MOVE_NONE;
    case PIECE_CORNER_LB:
        return moving == MOVE_UP ? MOVE_LEFT : moving == MOVE_RIGHT ? MOVE_DOWN : MOVE_NONE;
    case PIECE_CORNER_LT:
        return moving == MOVE_RIGHT ? MOVE_UP : moving == MOVE_DOWN ? MOVE_LEFT : MOVE_NONE;
    case PIECE_CORNER_RT:
        return moving == MOVE_DOWN ? MOVE_RIGHT : moving == MOVE_LEFT ? MOVE_UP : MOVE_NONE;
    default:
        return MOVE_NONE;
    }
}

// The counters count placements: every type's counter runs down in turn and
// the first to run out forces its type in, so no type stays away for long.
static int next_queue_piece(Rules &r)
{
    for (int t = 1; t <= 7; t++) {
        if (r.piece_counters[t]-- == 1) {
            r.piece_counters[t] = 6;
            return t;
        }
    }
    return random_piece(r);
}

void lay_piece_at(Rules &r, int col, int row)
{
    if (!on_ground(col, row))
        return;
    uint8_t &cell = r.ground[cell_index(col, row)];
    if (cell_dug(cell)) {
        rules_event(r, FX_ALERT, 1000);
        return;
    }
    if (cell_tunnel(cell)) {
        r.alter_timer = 150 + 50 * r.difficulty;
        r.score -= 25;
        r.alter_col = col;
        r.alter_row = row;
        r.alter_piece = r.piece_queue[0] << 4;
        cell &= 0x8F;
        set_message(r, "Alter block -25", 300);
    } else {
        cell = (uint8_t)((cell & 0x8F) | (r.piece_queue[0] << 4));
    }
    r.queue_scroll = 32;
    r.piece_laid = true;
    rules_event(r, FX_CONFIRM, 1000);
    std::memmove(r.piece_queue, r.piece_queue + 1, 5 * sizeof r.piece_queue[0]);
    r.piece_queue[5] = next_queue_piece(r);
}

void alter_tick(Rules &r)
{
    if (r.alter_timer == 0)
        return;
    r.alter_timer--;
    if (r.alter_timer == 4)
        r.ground[cell_index(r.alter_col, r.alter_row)] |= (uint8_t)r.alter_piece;
}

static bool heading_horizontal(int heading)
{
    return (heading >= 32 && heading <= 95) || (heading >= 160 && heading <= 223);
}

// A corner turns the mole one unit per step toward its exit side.
static void turn_in_corner(Rules &r, int piece)
{
    int h = r.mole_heading;
    int turn;
    switch (piece) {
    case PIECE_CORNER_RB: turn = h <= 63 ? 1 : -1; break;
    case PIECE_CORNER_LB: turn = h >= 64 && h <= 127 ? 1 : -1; break;
    case PIECE_CORNER_LT: turn = h >= 128 && h <= 191 ? 1 : -1; break;
    case PIECE_CORNER_RT: turn = h >= 192 && h <= 255 ? 1 : -1; break;
    default: return;
    }
    r.mole_heading = (h + turn) & 255;
}

static void cross_bonus(Rules &r)
{
    r.cross_count++;
    if (r.cross_count == 5) {
        set_message(r, "FIVE crosses +10000", 300);
        r.score += 10000;
        rules_event(r, FX_CHEER, 1000);
    } else if (r.cross_count == 10) {
        set_message(r, "TEN crosses +50000", 300);
        r.score += 50000;
        rules_event(r, FX_CHEER, 1000);
    } else {
        set_message(r, "Cross bonus +2000", 300);
        r.score += 2000;
    }
}

static void leave_cell(Rules &r)
{
    static const int dcol[] = {0, 0, 1, 0, -1}, drow[] = {0, -1, 0, 1, 0};
    int here = cell_index(r.mole_col, r.mole_row);
    r.mole_step = 0;
    r.mole_wait = r.blocks_left != 0 ? r.mole_speed : 1;
    r.prev_col = r.mole_col;
    r.prev_row = r.mole_row;
    r.prev_redraw = 2;
    r.dig_passes[here] += heading_horizontal(r.mole_heading) ? 1 : 2;
    r.cross_repass = 0;

    int moving = r.mole_exit;
    if (moving < MOVE_UP || moving > MOVE_LEFT) {
        mole_halt(r);
        return;
    }
    r.mole_heading = (moving - 1) * 64;
    int col = r.mole_col + dcol[moving], row = r.mole_row + drow[moving];
    int exit = MOVE_NONE;
    if (on_ground(col, row))
        exit = piece_exit(cell_tunnel(r.ground[cell_index(col, row)]), moving);
    if (exit == MOVE_NONE) {
        // The halted mole stays where it was: nothing happens to a cell it
        // never entered.
        mole_halt(r);
        return;
    }

    r.mole_col = col;
    r.mole_row = row;
    uint8_t &cell = r.ground[cell_index(col, row)];
    r.mole_exit = exit;
    if (cell_tunnel(cell) == PIECE_CROSS && cell_dug(cell))
        r.cross_repass = 1;
    r.score += 150;
    if ((cell >> 4) == 0xB)
        cross_bonus(r);
    cell |= CELL_DUG;
    r.score += 100 * r.difficulty;
    if (r.blocks_left > 0)
        r.blocks_left--;
    else
        r.score += 150;
}

void mole_tick(Rules &r)
{
    if (!on_ground(r.mole_col, r.mole_row))
        return;
    if (r.start_delay > 0) {
        r.start_delay--;
        return;
    }
    if (r.mole_wait > 1) {
        r.mole_wait -= 2;
        return;
    }
    r.mole_step++;
    if (r.mole_step <= 63) {
        turn_in_corner(r, cell_tunnel(r.ground[cell_index(r.mole_col, r.mole_row)]));
        r.mole_wait = r.blocks_left != 0 ? r.mole_speed : 1;
        return;
    }
    leave_cell(r);
}

void mole_halt(Rules &r)
{
    r.prev_redraw = 0;
    if (r.blocks_left == 0) {
        r.start_delay = 10000;
        r.blocks_left = -1;
    } else {
        rules_event(r, FX_ALERT, 100);
        r.game_end = GAME_LOST;
    }
}

int undug_piece_penalty(Rules &r, int *charged)
{
    int n = 0;
    for (int i = 0; i < GROUND_CELLS; i++) {
        uint8_t c = r.ground[i];
        if (cell_tunnel(c) && !cell_dug(c)) {
            r.score -= 200;
            if (charged)
                charged[n] = i;
            n++;
        }
    }
    rules_event(r, FX_CHEER, 1000);
    return n;
}

int start_delay_for(int level, int difficulty)
{
    int d = 1000 - 200 * difficulty - 50 * level;
    return d <= 199 ? 200 : d;
}

int mole_speed_for(int level, int difficulty)
{
    int s = 7 - difficulty - level / 2;
    return s <= 0 ? 1 : s;
}

int blocks_for(int level)
{
    return 2 * level + 8;
}

void rules_tick(Rules &r, const TickInput &in)
{
    if (in.lay) {
        if (r.alter_timer != 0)
            rules_event(r, FX_ALERT, 1000);
        else if (on_ground(in.col, in.row) && r.ground[cell_index(in.col, in.row)] != 0)
            lay_piece_at(r, in.col, in.row);
    }
    mole_tick(r);
    if (r.queue_scroll > 0)
        r.queue_scroll--;
    if (r.message_timer == 0)
        r.message[0] = 0;
    else if (--r.message_timer == 0)
        r.message[0] = 0;
}

void rules_frame(Rules &r)
{
    alter_tick(r);
}

}  // namespace tunnelix
