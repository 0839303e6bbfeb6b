#include "tunnelix/rules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tunnelix {

Rules rules;

void rules_reset()
{
    rules = Rules{};
}

void rules_event(int effect, int speed)
{
    if (rules.event_count < RULE_EVENTS_MAX)
        rules.events[rules.event_count++] = RuleEvent{effect, speed};
}

int random_piece()
{
    return random_below(rules.rng, 7) + 1;
}

void set_message(const char *text, int ticks)
{
    std::snprintf(rules.message, sizeof rules.message, "%s", text);
    rules.message_timer = ticks;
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
static int next_queue_piece()
{
    for (int t = 1; t <= 7; t++) {
        if (rules.piece_counters[t]-- == 1) {
            rules.piece_counters[t] = 6;
            return t;
        }
    }
    return random_piece();
}

void lay_piece_at(int col, int row)
{
    if (!on_ground(col, row))
        return;
    uint8_t &cell = rules.ground[cell_index(col, row)];
    if (cell_dug(cell)) {
        rules_event(FX_ALERT, 1000);
        return;
    }
    if (cell_tunnel(cell)) {
        rules.alter_timer = 150 + 50 * rules.difficulty;
        rules.score -= 25;
        rules.alter_col = col;
        rules.alter_row = row;
        rules.alter_piece = rules.piece_queue[0] << 4;
        cell &= 0x8F;
        set_message("Alter block -25", 300);
    } else {
        cell = (uint8_t)((cell & 0x8F) | (rules.piece_queue[0] << 4));
    }
    rules.queue_scroll = 32;
    rules.piece_laid = true;
    rules_event(FX_CONFIRM, 1000);
    std::memmove(rules.piece_queue, rules.piece_queue + 1, 5 * sizeof rules.piece_queue[0]);
    rules.piece_queue[5] = next_queue_piece();
}

void alter_tick()
{
    if (rules.alter_timer == 0)
        return;
    rules.alter_timer--;
    if (rules.alter_timer == 4)
        rules.ground[cell_index(rules.alter_col, rules.alter_row)] |= (uint8_t)rules.alter_piece;
}

static bool heading_horizontal(int heading)
{
    return (heading >= 32 && heading <= 95) || (heading >= 160 && heading <= 223);
}

// A corner turns the mole one unit per step toward its exit side.
static void turn_in_corner(int piece)
{
    int h = rules.mole_heading;
    int turn;
    switch (piece) {
    case PIECE_CORNER_RB: turn = h <= 63 ? 1 : -1; break;
    case PIECE_CORNER_LB: turn = h >= 64 && h <= 127 ? 1 : -1; break;
    case PIECE_CORNER_LT: turn = h >= 128 && h <= 191 ? 1 : -1; break;
    case PIECE_CORNER_RT: turn = h >= 192 && h <= 255 ? 1 : -1; break;
    default: return;
    }
    rules.mole_heading = (h + turn) & 255;
}

static void cross_bonus()
{
    rules.cross_count++;
    if (rules.cross_count == 5) {
        set_message("FIVE crosses +10000", 300);
        rules.score += 10000;
        rules_event(FX_CHEER, 1000);
    } else if (rules.cross_count == 10) {
        set_message("TEN crosses +50000", 300);
        rules.score += 50000;
        rules_event(FX_CHEER, 1000);
    } else {
        set_message("Cross bonus +2000", 300);
        rules.score += 2000;
    }
}

static void leave_cell()
{
    static const int dcol[] = {0, 0, 1, 0, -1}, drow[] = {0, -1, 0, 1, 0};
    int here = cell_index(rules.mole_col, rules.mole_row);
    rules.mole_step = 0;
    rules.mole_wait = rules.blocks_left != 0 ? rules.mole_speed : 1;
    rules.prev_col = rules.mole_col;
    rules.prev_row = rules.mole_row;
    rules.prev_redraw = 2;
    rules.dig_passes[here] += heading_horizontal(rules.mole_heading) ? 1 : 2;
    rules.cross_repass = 0;

    int moving = rules.mole_exit;
    if (moving < MOVE_UP || moving > MOVE_LEFT) {
        mole_halt();
        return;
    }
    rules.mole_heading = (moving - 1) * 64;
    int col = rules.mole_col + dcol[moving], row = rules.mole_row + drow[moving];
    int exit = MOVE_NONE;
    if (on_ground(col, row))
        exit = piece_exit(cell_tunnel(rules.ground[cell_index(col, row)]), moving);
    if (exit == MOVE_NONE) {
        // The halted mole stays where it was: nothing happens to a cell it
        // never entered.
        mole_halt();
        return;
    }

    rules.mole_col = col;
    rules.mole_row = row;
    uint8_t &cell = rules.ground[cell_index(col, row)];
    rules.mole_exit = exit;
    if (cell_tunnel(cell) == PIECE_CROSS && cell_dug(cell))
        rules.cross_repass = 1;
    rules.score += 150;
    if ((cell >> 4) == 0xB)
        cross_bonus();
    cell |= CELL_DUG;
    rules.score += 100 * rules.difficulty;
    if (rules.blocks_left > 0)
        rules.blocks_left--;
    else
        rules.score += 150;
}

void mole_tick()
{
    if (!on_ground(rules.mole_col, rules.mole_row))
        return;
    if (rules.start_delay > 0) {
        rules.start_delay--;
        return;
    }
    if (rules.mole_wait > 1) {
        rules.mole_wait -= 2;
        return;
    }
    rules.mole_step++;
    if (rules.mole_step <= 63) {
        turn_in_corner(cell_tunnel(rules.ground[cell_index(rules.mole_col, rules.mole_row)]));
        rules.mole_wait = rules.blocks_left != 0 ? rules.mole_speed : 1;
        return;
    }
    leave_cell();
}

void mole_halt()
{
    rules.prev_redraw = 0;
    if (rules.blocks_left == 0) {
        rules.start_delay = 10000;
        rules.blocks_left = -1;
    } else {
        rules_event(FX_ALERT, 100);
        rules.game_end = GAME_LOST;
    }
}

int undug_piece_penalty(int *charged)
{
    int n = 0;
    for (int i = 0; i < GROUND_CELLS; i++) {
        uint8_t c = rules.ground[i];
        if (cell_tunnel(c) && !cell_dug(c)) {
            rules.score -= 200;
            if (charged)
                charged[n] = i;
            n++;
        }
    }
    rules_event(FX_CHEER, 1000);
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

void rules_tick(const TickInput &in)
{
    if (in.lay) {
        if (rules.alter_timer != 0)
            rules_event(FX_ALERT, 1000);
        else if (on_ground(in.col, in.row) && rules.ground[cell_index(in.col, in.row)] != 0)
            lay_piece_at(in.col, in.row);
    }
    alter_tick();
    mole_tick();
    if (rules.queue_scroll > 0)
        rules.queue_scroll--;
    if (rules.message_timer == 0)
        rules.message[0] = 0;
    else if (--rules.message_timer == 0)
        rules.message[0] = 0;
}

}  // namespace tunnelix
