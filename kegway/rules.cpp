#include "kegway/rules.h"

#include <algorithm>
#include <climits>

#include "kegway/effects.h"

namespace kegway {

Playfield playfield;

namespace {

enum {
    PATH_KINDS = 9,
    TRAVEL_CENTRE = 31,     // travel at the cell centre; beyond it the exit side places the barrel
    TRAVEL_CROSS = 64,      // travel at which a barrel crosses into the next cell
    SPAWN_TRAVEL = 50,
    VALUE_CAP = 1000,       // doubling stops here; from then on each cell adds this much
    BURST_PENALTY = 50,
    TEXT_LIFE = 100,
    TEXT_RAISE = 10,        // texts above a barrel sit this far over its centre
    STATUS_X = 320,
    STATUS_Y = 10,
    STATUS_LIFE = 1000,
    LOW_TIME = 299,         // an end clock at or below this shows the warning
    BARREL_BOX_HALF = 8,    // collision boxes are 16 pixels square
    SIDE_BITS = 0x3f,       // only sides 0-5 of a record's A mean anything
    END_BITS_SHIFT = 8,
    END_SLOTS = 4
};

const char *const NOT_ENOUGH_TEXT = "Not enough barrels left to win!";
const char *const LOW_TIME_TEXT = "LOW TIME";

// The two sides each path kind joins, for P = 1-9.
const int PATH_SIDES[PATH_KINDS][2] = {
    {0, 4}, {1, 5}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 3}, {1, 4}, {2, 5},
};

// Offset of the barrel centre from the cell centre at distance d from the
// midpoint of side s: x = xa + xb * (3d / 4), y = ya + yb * (d / 2) for
// the slanted sides, and straight up or down for north and south.
struct SideOffset {
    int x0, x_sign, y0, y_sign, y_step;  // y_step 1: y moves by d, 2: by d / 2
};
const SideOffset SIDE_OFFSETS[SIDES] = {
    {0, 0, -32, 1, 1},
    {23, -1, -16, 1, 2},
    {23, -1, 15, -1, 2},
    {0, 0, 31, -1, 1},
    {-24, 1, 15, -1, 2},
    {-24, 1, -16, 1, 2},
};

const Cell NO_CELL = {0, 0, 0, 0};

const Cell &cell_of(const Playfield &pf, int col, int row)
{
    if (!in_grid(col, row))
        return NO_CELL;
    return pf.level.grid[row][col];
}

int saturating_add(int a, int b)
{
    const long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX)
        return INT_MAX;
    if (s < INT_MIN)
        return INT_MIN;
    return static_cast<int>(s);
}

// The lowest side whose bit is set in `a`, or 0 when none of sides 0-5 is.
int lowest_side(int a)
{
    const int bits = a & SIDE_BITS;
    for (int s = 0; s < SIDES; ++s)
        if (bits & (1 << s))
            return s;
    return 0;
}

// The next side after `side` whose bit is set, going round clockwise.
int next_side(int a, int side)
{
    const int bits = a & SIDE_BITS;
    if (bits == 0)
        return side;
    for (int step = 1; step <= SIDES; ++step) {
        const int s = (side + step) % SIDES;
        if (bits & (1 << s))
            return s;
    }
    return side;
}

bool point_in_play(const Point &p) { return p.x != -1; }

void set_status(Playfield &pf, const char *text)
{
    pf.texts[STATUS_SLOT] =
        Text{text, STATUS_X, STATUS_Y, TEXT_FONT_COLOURS, TEXT_CENTRED, STATUS_LIFE};
}

void burst_barrel(Playfield &pf, Barrel &b)
{
    if (b.burst > 0)
        return;
    b.burst = 1;
    pf.score = saturating_add(pf.score, -BURST_PENALTY);
    pf.effects.push_back(EFFECT_BURST);
    int x, y;
    barrel_centre(b, x, y);
    add_text(pf, "-50", x, y - TEXT_RAISE, TEXT_RED, TEXT_CENTRED, TEXT_LIFE);
}

void arrive(Playfield &pf, Barrel &b, Point &end)
{
    if (end.barrels_left != 0) {
        --end.barrels_left;
        end.time_left = end.barrels_left == 0 ? CLOCK_OFF : end.d;
    }
    b.burst = VANISH_START;
    pf.score = saturating_add(pf.score, b.value);
    int x, y;
    barrel_centre(b, x, y);
    add_text(pf, std::to_string(b.value), x, y - TEXT_RAISE, TEXT_YELLOW, TEXT_OWNED, TEXT_LIFE);
}

int next_value(int value)
{
    if (value < VALUE_CAP)
        return std::min(value * 2, static_cast<int>(VALUE_CAP));
    return saturating_add(value, VALUE_CAP);
}

// The end record whose flag bit marks a cell (the lowest bit decides), or -1.
int end_of_cell(const Cell &c)
{
    for (int e = 0; e < END_SLOTS; ++e)
        if (c.f & (CELL_END_BIT << e))
            return FIRST_END + e;
    return -1;
}

// A barrel that reached travel 64 moves into the next cell and either
// rolls on, is taken in by an end, or bursts.
void cross(Playfield &pf, Barrel &b)
{
    b.travel = 0;
    b.value = next_value(b.value);
    const CellPos next = neighbour(b.col, b.row, b.exit_side);
    b.entry_side = opposite_side(b.exit_side);
    b.col = next.col;
    b.row = next.row;
    const Cell &c = cell_of(pf, b.col, b.row);
    const int exit = path_exit(c.p, b.entry_side);
    if (exit >= 0) {
        b.exit_side = exit;
        return;
    }
    const int e = end_of_cell(c);
    if (e >= 0) {
        Point &end = pf.level.points[e];
        if (point_in_play(end) && ((end.a & SIDE_BITS) & (1 << b.entry_side))) {
            pf.effects.push_back(EFFECT_ARRIVE);
            arrive(pf, b, end);
            return;
        }
    }
    burst_barrel(pf, b);
}

void handle_click(Playfield &pf, CellPos cell)
{
    // Screen points always map into the grid; anything else cannot take a path.
    if (!in_grid(cell.col, cell.row) || barrel_in_cell(pf, cell) ||
        (pf.level.grid[cell.row][cell.col].f & CELL_FIXED)) {
        pf.effects.push_back(EFFECT_REFUSED);
        return;
    }
    pf.effects.push_back(EFFECT_CLICK);
    Cell &clicked = pf.level.grid[cell.row][cell.col];
    if (pf.held == 0) {
        pf.held_cell = cell;
        pf.held = clicked.p;
        pf.repaints.push_back(cell);
        return;
    }
    if (barrel_in_cell(pf, pf.held_cell)) {
        pf.effects.push_back(EFFECT_REFUSED);
        return;
    }
    if (clicked.p != 0 && cell != pf.held_cell)
        pf.swap_lock = pf.swap_lock_time;
    Cell &held = pf.level.grid[pf.held_cell.row][pf.held_cell.col];
    held.p = clicked.p;
    clicked.p = pf.held;
    pf.repaints.push_back(cell);
    pf.repaints.push_back(pf.held_cell);
    pf.held = 0;
}

}  // namespace

int path_exit(int p, int entry)
{
    if (p < 1 || p > PATH_KINDS)
        return -1;
    const int *sides = PATH_SIDES[p - 1];
    if (entry == sides[0])
        return sides[1];
    if (entry == sides[1])
        return sides[0];
    return -1;
}

int barrel_side(const Barrel &b)
{
    return b.travel <= TRAVEL_CENTRE ? b.entry_side : b.exit_side;
}

void barrel_centre(const Barrel &b, int &x, int &y)
{
    cell_origin(b.col, b.row, x, y);
    x += CELL_CENTRE;
    y += CELL_CENTRE;
    const int side = barrel_side(b);
    if (side < 0 || side >= SIDES)
        return;
    const int d = b.travel <= TRAVEL_CENTRE ? b.travel : 63 - b.travel;
    const SideOffset &o = SIDE_OFFSETS[side];
    x += o.x0 + o.x_sign * (3 * d / 4);
    y += o.y0 + o.y_sign * (o.y_step == 1 ? d : d / 2);
}

void playfield_reset()
{
    playfield = Playfield();
}

void playfield_start(Playfield &pf, const Level &level, int score)
{
    pf.level = level;
    for (int i = 0; i < POINT_RECORDS; ++i) {
        Point &p = pf.level.points[i];
        if (p.x != -1 && !in_grid(p.x, p.y)) {
            p.x = -1;
            p.y = -1;
        }
        const bool used = point_in_play(p);
        p.f = std::clamp(p.f, -(int)LONGEST_DELAY, (int)LONGEST_DELAY);
        p.d = std::clamp(p.d, -(int)LONGEST_DELAY, (int)LONGEST_DELAY);
        p.time_left = used ? p.f : 0;
        // As the file says, even below 0: such a start never sends and such
        // an end is never satisfied, so the level cannot be won.
        p.barrels_left = used ? p.b : 0;
        p.direction = lowest_side(p.a);
    }
    pf.barrels.clear();
    for (Text &t : pf.texts)
        t = Text();
    pf.held = 0;
    pf.held_cell = CellPos{-1, -1};
    pf.swap_lock = 0;
    pf.swap_lock_time = SWAP_LOCK_TIME;
    pf.click_state = 0;
    pf.barrel_countdown = 0;
    pf.score = score;
    pf.effects.clear();
    pf.repaints.clear();
}

bool barrel_in_cell(const Playfield &pf, CellPos cell)
{
    for (const Barrel &b : pf.barrels)
        if (b.col == cell.col && b.row == cell.row)
            return true;
    return false;
}

void spawn_barrel(Playfield &pf, CellPos cell, int side)
{
    Barrel b = {};
    b.col = cell.col;
    b.row = cell.row;
    b.entry_side = 0;
    b.exit_side = side;
    b.travel = SPAWN_TRAVEL;
    b.burst = 0;
    b.value = 1;
    pf.barrels.push_front(b);
    pf.effects.push_back(EFFECT_SPAWN);
}

void add_text(Playfield &pf, const std::string &text, int x, int y, int colour, int kind, int life)
{
    for (int i = 0; i < STATUS_SLOT; ++i) {
        Text &t = pf.texts[i];
        if (!t.text.empty())
            continue;
        t = Text{text, x, y, colour, kind, life};
        return;
    }
}

void player_step(Playfield &pf, CellPos cell, bool left_down)
{
    if (pf.swap_lock > 0)
        --pf.swap_lock;
    if (left_down && pf.click_state == 0)
        pf.click_state = 1;
    else if (!left_down && pf.click_state == 2)
        pf.click_state = 0;
    if (pf.click_state == 1 && pf.swap_lock == 0) {
        handle_click(pf, cell);
        pf.click_state = 2;
    }
}

void update_starts(Playfield &pf)
{
    for (int i = 0; i < FIRST_END; ++i) {
        Point &s = pf.level.points[i];
        if (!point_in_play(s) || s.barrels_left <= 0)
            continue;
        if (--s.time_left > 0)
            continue;
        s.time_left = s.d;
        spawn_barrel(pf, CellPos{s.x, s.y}, s.direction);
        s.direction = next_side(s.a, s.direction);
        if (--s.barrels_left == 0)
            s.time_left = CLOCK_OFF;
    }
}

void update_barrels(Playfield &pf)
{
    if (--pf.barrel_countdown >= 0)
        return;
    pf.barrel_countdown = pf.level.barrel_speed;
    for (auto it = pf.barrels.begin(); it != pf.barrels.end();) {
        Barrel &b = *it;
        if (b.burst > 0) {
            if (++b.burst > BURST_LAST) {
                it = pf.barrels.erase(it);
                continue;
            }
        } else if (++b.travel >= TRAVEL_CROSS) {
            cross(pf, b);
        }
        ++it;
    }
}

void check_collisions(Playfield &pf)
{
    // The scratch table is as long as the list, so any number of rolling
    // barrels is checked. Sorting by x and sweeping finds every overlapping
    // pair; the pairs are then burst in list order, as a pass over all
    // pairs would.
    struct Entry {
        int cx, cy, index;
        Barrel *barrel;
    };
    std::vector<Entry> rolling;
    rolling.reserve(pf.barrels.size());
    for (Barrel &b : pf.barrels) {
        if (b.burst > 0)
            continue;
        Entry e;
        barrel_centre(b, e.cx, e.cy);
        e.index = static_cast<int>(rolling.size());
        e.barrel = &b;
        rolling.push_back(e);
    }
    if (rolling.size() < 2)
        return;
    std::vector<Entry> by_x = rolling;
    std::sort(by_x.begin(), by_x.end(), [](const Entry &a, const Entry &b) {
        return a.cx != b.cx ? a.cx < b.cx : a.index < b.index;
    });
    const int reach = 2 * BARREL_BOX_HALF;
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < by_x.size(); ++i) {
        for (size_t j = i + 1; j < by_x.size() && by_x[j].cx - by_x[i].cx < reach; ++j) {
            const int dy = by_x[j].cy - by_x[i].cy;
            if (dy < reach && dy > -reach) {
                const int a = by_x[i].index, b = by_x[j].index;
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (const auto &p : pairs) {
        burst_barrel(pf, *rolling[p.first].barrel);
        burst_barrel(pf, *rolling[p.second].barrel);
    }
}

void age_texts(Playfield &pf)
{
    for (Text &t : pf.texts) {
        if (t.text.empty())
            continue;
        if (--t.life <= 0)
            t = Text();
    }
}

void update_supply_line(Playfield &pf)
{
    pf.texts[STATUS_SLOT] = Text();
    long long supply = static_cast<long long>(pf.barrels.size());
    long long needed = 0;
    for (int i = 0; i < FIRST_END; ++i)
        supply += pf.level.points[i].barrels_left;
    for (int i = FIRST_END; i < POINT_RECORDS; ++i)
        needed += pf.level.points[i].barrels_left;
    if (supply < needed)
        set_status(pf, NOT_ENOUGH_TEXT);
}

bool update_end_timers(Playfield &pf)
{
    for (int i = FIRST_END; i < POINT_RECORDS; ++i) {
        Point &e = pf.level.points[i];
        if (!point_in_play(e) || e.barrels_left == 0)
            continue;
        if (e.time_left <= 0)
            return true;
        if (--e.time_left <= LOW_TIME)
            set_status(pf, LOW_TIME_TEXT);
    }
    return false;
}

int rules_tick(Playfield &pf, const TickInput &in, bool paused)
{
    if (!paused) {
        const int steps = in.fast ? FAST_STEPS : 1;
        for (int i = 0; i < steps; ++i) {
            player_step(pf, in.cell, in.left);
            update_starts(pf);
            update_barrels(pf);
            check_collisions(pf);
            age_texts(pf);
            update_supply_line(pf);
            if (update_end_timers(pf)) {
                pf.effects.push_back(EFFECT_LEVEL_LOST);
                return LEVEL_LOST;
            }
        }
    }
    bool to_send = !pf.barrels.empty();
    for (int i = 0; i < FIRST_END; ++i)
        if (pf.level.points[i].barrels_left != 0)
            to_send = true;
    if (!to_send) {
        pf.effects.push_back(EFFECT_LEVEL_LOST);
        return LEVEL_LOST;
    }
    for (int i = FIRST_END; i < POINT_RECORDS; ++i)
        if (pf.level.points[i].barrels_left != 0)
            return in.esc ? LEVEL_ESCAPED : PLAY_ON;
    pf.effects.push_back(EFFECT_LEVEL_WON);
    return LEVEL_WON;
}

OutlineChoice cursor_outline(const Playfield &pf, CellPos cell)
{
    if (!in_grid(cell.col, cell.row))
        return OutlineChoice{OUTLINE_NONE, cell};
    const Cell &c = pf.level.grid[cell.row][cell.col];
    Outline kind;
    if (barrel_in_cell(pf, cell))
        kind = OUTLINE_NO;
    else if (pf.held != 0) {
        if (c.f & CELL_FIXED)
            kind = OUTLINE_NONE;
        else if (c.f & CELL_MARKER_BITS)
            kind = OUTLINE_NO;
        else
            kind = c.p != 0 ? OUTLINE_SWAP : OUTLINE_YES;
    } else if (pf.swap_lock > 0) {
        kind = c.p != 0 ? OUTLINE_NO : OUTLINE_NONE;
    } else {
        kind = c.p != 0 ? OUTLINE_YES : OUTLINE_NONE;
    }
    return OutlineChoice{kind, cell};
}

}  // namespace kegway
