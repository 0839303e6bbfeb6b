/*
 * Plays a level on a Ground that the caller holds, reporting what happens as events. rules_tick
 * lays the clicked piece, moves the mole, runs the message down and then reads the outcome;
 * rules_frame runs a pending replacement separately. mole_tick counts the mole through a cell, and
 * leave_cell takes it into the next one by piece_exit or stops it through mole_halt. blocks_left
 * and lost carry the result from there to ground_outcome.
 */
#include "tunnelix/rules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tunnelix {

int random_piece(Ground &g)
{
    return random_below(g.rng, 7) + 1;
}

void set_message(Ground &g, const char *text, int ticks)
{
    std::snprintf(g.message, sizeof g.message, "%s", text);
    g.message_timer = ticks;
}

int piece_exit(int piece, int moving)
{
    // A corner is named by its two open sides. A mole moving up enters by the bottom, so RB sends
    // it right; moving left, it enters by the right side and goes down.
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
static int next_queue_piece(Ground &g)
{
    for (int t = 1; t <= 7; t++) {
        // The test sees the value before the decrement, so a counter set to 6 forces its type on
        // the sixth call that reaches it. The return leaves later counters as they were: two
        // standing at 1 come out in successive calls.
        if (g.piece_counters[t]-- == 1) {
            g.piece_counters[t] = 6;
            return t;
        }
    }
    return random_piece(g);
}

void lay_piece_at(Ground &g, int col, int row, std::vector<Event> &events)
{
    if (!on_ground(col, row))
        return;
    uint8_t &cell = g.cells[cell_index(col, row)];
    if (cell_dug(cell)) {
        events.push_back({EventKind::REFUSED, col, row, 0});
        return;
    }
    const int piece = g.piece_queue[0];
    if (cell_tunnel(cell)) {
        g.alter_timer = 150 + 50 * g.difficulty;
        g.score -= 25;
        g.alter_col = col;
        g.alter_row = row;
        g.alter_piece = g.piece_queue[0] << 4;
        // Clears bits 4-6 and keeps soil and dug: 0x13 becomes 0x03. The cell is closed to the
        // mole until alter_tick puts alter_piece in.
        cell &= 0x8F;
        set_message(g, "Alter block -25", 300);
        events.push_back({EventKind::REPLACING, col, row, piece});
    } else {
        cell = (uint8_t)((cell & 0x8F) | (piece << 4));
        events.push_back({EventKind::LAID, col, row, piece});
    }
    std::memmove(g.piece_queue, g.piece_queue + 1, 5 * sizeof g.piece_queue[0]);
    g.piece_queue[5] = next_queue_piece(g);
}

void alter_tick(Ground &g)
{
    if (g.alter_timer == 0)
        return;
    g.alter_timer--;
    // The OR relies on the piece bits being clear, and they stay so because rules_tick refuses
    // clicks while the timer runs. From 150, the piece lands on the 146th frame.
    if (g.alter_timer == 4)
        g.cells[cell_index(g.alter_col, g.alter_row)] |= (uint8_t)g.alter_piece;
}

static bool heading_horizontal(int heading)
{
    return (heading >= 32 && heading <= 95) || (heading >= 160 && heading <= 223);
}

// A corner turns the mole one unit per step toward its exit side.
static void turn_in_corner(Ground &g, int piece)
{
    int h = g.mole_heading;
    int turn;
    switch (piece) {
    // Entered upwards, the heading rises from 0 to 63; entered leftwards, it falls from 192 to
    // 129. leave_cell then sets the exact 64 or 128.
    case PIECE_CORNER_RB: turn = h <= 63 ? 1 : -1; break;
    case PIECE_CORNER_LB: turn = h >= 64 && h <= 127 ? 1 : -1; break;
    case PIECE_CORNER_LT: turn = h >= 128 && h <= 191 ? 1 : -1; break;
    case PIECE_CORNER_RT: turn = h >= 192 && h <= 255 ? 1 : -1; break;
    default: return;
    }
    g.mole_heading = (h + turn) & 255;
}

static void cross_bonus(Ground &g, std::vector<Event> &events)
{
    g.cross_count++;
    struct Bonus {
        const char *message;
        int points;
        EventKind kind;
    };
    static const Bonus ordinary = {"Cross bonus +2000", 2000, EventKind::BONUS},
                       fifth = {"FIVE crosses +10000", 10000, EventKind::BIG_BONUS},
                       tenth = {"TEN crosses +50000", 50000, EventKind::BIG_BONUS};
    const Bonus &b = g.cross_count == 5 ? fifth : g.cross_count == 10 ? tenth : ordinary;
    set_message(g, b.message, 300);
    g.score += b.points;
    events.push_back({b.kind, g.mole_col, g.mole_row, b.points});
}

static void leave_cell(Ground &g, std::vector<Event> &events)
{
    static const int dcol[] = {0, 0, 1, 0, -1}, drow[] = {0, -1, 0, 1, 0};
    int here = cell_index(g.mole_col, g.mole_row);
    g.mole_step = 0;
    g.mole_wait = g.blocks_left != 0 ? g.mole_speed : 1;
    // Counted before the heading is reset below: in a corner it has nearly turned to the exit
    // side, so that side decides.
    g.dig_passes[here] += heading_horizontal(g.mole_heading) ? 1 : 2;
    g.cross_repass = 0;

    int moving = g.mole_exit;
    if (moving < MOVE_UP || moving > MOVE_LEFT) {
        mole_halt(g, events);
        return;
    }
    g.mole_heading = (moving - 1) * 64;
    int col = g.mole_col + dcol[moving], row = g.mole_row + drow[moving];
    int exit = MOVE_NONE;
    if (on_ground(col, row))
        exit = piece_exit(cell_tunnel(g.cells[cell_index(col, row)]), moving);
    if (exit == MOVE_NONE) {
        // The halted mole stays where it was: nothing happens to a cell it
        // never entered.
        mole_halt(g, events);
        return;
    }

    events.push_back({EventKind::LEFT_CELL, g.mole_col, g.mole_row, 0});
    g.mole_col = col;
    g.mole_row = row;
    uint8_t &cell = g.cells[cell_index(col, row)];
    g.mole_exit = exit;
    // Both tests for a dug cross must come before CELL_DUG is set, or a first crossing would count
    // as a repeat. 0xB is the dug bit, 8, plus PIECE_CROSS, 3.
    if (cell_tunnel(cell) == PIECE_CROSS && cell_dug(cell))
        g.cross_repass = 1;
    g.score += 150;
    if ((cell >> 4) == 0xB)
        cross_bonus(g, events);
    cell |= CELL_DUG;
    // On medium a cell brings 150 + 100 = 250 points, and 400 once blocks_left has reached 0.
    g.score += 100 * g.difficulty;
    if (g.blocks_left > 0)
        g.blocks_left--;
    else
        g.score += 150;
}

void mole_tick(Ground &g, std::vector<Event> &events)
{
    if (!on_ground(g.mole_col, g.mole_row))
        return;
    if (g.start_delay > 0) {
        g.start_delay--;
        return;
    }
    // The wait falls by 2 a tick, 7, 5, 3, 1, so a mole_speed of 7 gives one step in four ticks.
    if (g.mole_wait > 1) {
        g.mole_wait -= 2;
        return;
    }
    g.mole_step++;
    if (g.mole_step <= 63) {
        turn_in_corner(g, cell_tunnel(g.cells[cell_index(g.mole_col, g.mole_row)]));
        g.mole_wait = g.blocks_left != 0 ? g.mole_speed : 1;
        return;
    }
    leave_cell(g, events);
}

void mole_halt(Ground &g, std::vector<Event> &events)
{
    // The long delay keeps the winning mole at rest; if it ran on and halted again, blocks_left at
    // -1 would lead to the other branch and lose the level.
    if (g.blocks_left == 0) {
        g.start_delay = 10000;
        g.blocks_left = -1;
    } else {
        g.lost = true;
        events.push_back({EventKind::STUCK, g.mole_col, g.mole_row, 0});
    }
}

std::vector<Event> charge_undug_pieces(Ground &g)
{
    enum { CHARGE = 200 };
    std::vector<Event> charged;
    for (int i = 0; i < GROUND_CELLS; i++) {
        const uint8_t c = g.cells[i];
        // A cell still awaiting its replacement has no piece bits and is not charged.
        if (cell_tunnel(c) && !cell_dug(c)) {
            g.score -= CHARGE;
            charged.push_back({EventKind::CHARGED, i % GROUND_COLS, i / GROUND_COLS, CHARGE});
        }
    }
    return charged;
}

Outcome ground_outcome(const Ground &g)
{
    if (g.lost)
        return Outcome::LOST;
    return g.blocks_left < 0 ? Outcome::WON : Outcome::PLAY_ON;
}

int start_delay_for(int level, int difficulty)
{
    int d = 1000 - 200 * difficulty - 50 * level;
    return d <= 199 ? 200 : d;
}

int mole_speed_for(int level, int difficulty)
{
    // The halving drops the remainder: level 5 on medium gives 7 - 1 - 2 = 4.
    int s = 7 - difficulty - level / 2;
    return s <= 0 ? 1 : s;
}

int blocks_for(int level)
{
    return 2 * level + 8;
}

TickResult rules_tick(Ground &g, const TickInput &in)
{
    TickResult result{Outcome::PLAY_ON, {}};
    // The click comes before the mole's move, so a piece laid in this tick can still receive it. A
    // cell byte of 0 is outside the playfield and is passed over without an event.
    if (in.lay) {
        if (g.alter_timer != 0)
            result.events.push_back({EventKind::REFUSED, -1, -1, 0});
        else if (on_ground(in.col, in.row) && g.cells[cell_index(in.col, in.row)] != 0)
            lay_piece_at(g, in.col, in.row, result.events);
    }
    mole_tick(g, result.events);
    if (g.message_timer == 0)
        g.message[0] = 0;
    else if (--g.message_timer == 0)
        g.message[0] = 0;
    result.outcome = ground_outcome(g);
    return result;
}

void rules_frame(Ground &g)
{
    alter_tick(g);
}

}  // namespace tunnelix
