/*
 * Finds out whether a level can work at all: whether a start sends barrels, and which ends no
 * barrel could get to. check_reach follows barrels from cell to cell and lets a movable cell take
 * any path kind found on some movable cell, without counting the tiles. That is generous, so an
 * end it doesn't list may still be impossible to serve. playtest_warning puts the result into two
 * lines of text.
 */
#include "kegway/editor/edit_check.h"

#include <cstdio>

#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"

namespace kegway {

namespace {

enum {
    PATH_KINDS = 9,      // path values 1-9 join two sides
    SIDE_BITS = 0x3f,
    CLICK_AREA_W = 640, CLICK_AREA_H = 480  // the screen the player clicks on
};

bool in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

// Cells the player can click: those under some point of the screen.
struct Clickable {
    bool cell[GRID_ROWS][GRID_COLS] = {};
    Clickable()
    {
        for (int y = 0; y < CLICK_AREA_H; y++)
            for (int x = 0; x < CLICK_AREA_W; x++) {
                const CellPos c = cell_at(x, y);
                if (in_grid(c.col, c.row))
                    cell[c.row][c.col] = true;
            }
    }
};

bool clickable(int col, int row)
{
    // Built on the first call and kept, as it doesn't depend on the level. col and row must lie in
    // the grid.
    static const Clickable table;
    return table.cell[row][col];
}

bool movable(const Level &level, int col, int row)
{
    return clickable(col, row) && !(level.grid[row][col].f & CELL_FIXED);
}

// The end a barrel entering this cell would reach (the lowest end bit
// decides, as in play), or -1.
int end_of_cell(const Cell &c)
{
    for (int e = 0; e < POINT_RECORDS - FIRST_END; e++)
        if (c.f & (CELL_END_BIT << e))
            return FIRST_END + e;
    return -1;
}

int start_sides(int a)
{
    return (a & SIDE_BITS) ? (a & SIDE_BITS) : 1;  // no side: barrels go north
}

}  // namespace

ReachCheck check_reach(const Level &level)
{
    ReachCheck result{};
    bool kinds[PATH_KINDS + 1] = {};  // path kinds the player can move
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; col < GRID_COLS; col++) {
            const int p = level.grid[row][col].p;
            if (p >= 1 && p <= PATH_KINDS && movable(level, col, row))
                kinds[p] = true;
        }

    // Marks are kept per side of entry, because a barrel coming in by another side may leave by
    // another. They also end the search when paths form a ring.
    bool seen[GRID_ROWS][GRID_COLS][SIDES] = {};
    bool reached[POINT_RECORDS] = {};
    struct State {
        int col, row, entry;
    };
    std::vector<State> todo;
    auto enter = [&](int col, int row, int exit_side) {
        const CellPos n = neighbour(col, row, exit_side);
        const int entry = opposite_side(exit_side);
        if (!in_grid(n.col, n.row) || seen[n.row][n.col][entry])
            return;
        seen[n.row][n.col][entry] = true;
        todo.push_back(State{n.col, n.row, entry});
    };
    auto arrive = [&](const Cell &c, int entry) {
        const int e = end_of_cell(c);
        // An end counts only if its mask admits this side: 0x05 takes barrels from sides 0 and 2.
        if (e >= 0 && in_play(level.points[e]) && (level.points[e].a & SIDE_BITS & (1 << entry)))
            reached[e] = true;
    };

    for (int i = 0; i < FIRST_END; i++) {
        const Point &s = level.points[i];
        if (!in_play(s) || s.b <= 0)
            continue;
        result.start_sends = true;
        const int sides = start_sides(s.a);
        for (int side = 0; side < SIDES; side++)
            if (sides & (1 << side))
                enter(s.x, s.y, side);
    }
    while (!todo.empty()) {
        // The order of the work has no effect, since only the set of reached states matters.
        const State st = todo.back();
        todo.pop_back();
        const Cell &c = level.grid[st.row][st.col];
        if (movable(level, st.col, st.row)) {
            arrive(c, st.entry);  // the player may leave the cell empty
            for (int k = 1; k <= PATH_KINDS; k++) {
                const int exit = kinds[k] ? path_exit(k, st.entry) : -1;
                if (exit >= 0)
                    enter(st.col, st.row, exit);
            }
        } else {
            // A fixed cell offers just its own path; only when that has no exit from this side can
            // the barrel arrive at an end here.
            const int exit = path_exit(c.p, st.entry);
            if (exit >= 0)
                enter(st.col, st.row, exit);
            else
                arrive(c, st.entry);
        }
    }
    for (int e = FIRST_END; e < POINT_RECORDS; e++) {
        const Point &p = level.points[e];
        if (in_play(p) && p.b > 0 && !reached[e])
            result.unreachable.push_back(e);
    }
    return result;
}

bool playtest_warning(const Level &level, std::string &first, std::string &second)
{
    const ReachCheck check = check_reach(level);
    char line[64];
    if (!check.start_sends) {
        first = "No start can send barrels:";
        second = "no start is placed";
        for (int i = 0; i < FIRST_END; i++)
            if (in_play(level.points[i])) {
                // With start_sends false, a start in play must have b at 0 or below, so the first
                // one found explains the warning.
                std::snprintf(line, sizeof line, "START%d has no barrels to send", i + 1);
                second = line;
                break;
            }
        return true;
    }
    // The two strings stay untouched when there is nothing to warn of.
    if (check.unreachable.empty())
        return false;
    first.clear();
    for (int e : check.unreachable) {
        // Ends are numbered from 1: with the first and third unreached the text becomes "END1,
        // END3".
        std::snprintf(line, sizeof line, "%sEND%d", first.empty() ? "" : ", ", e - FIRST_END + 1);
        first += line;
    }
    first += " can never be reached";
    second = "by any path from any start";
    return true;
}

}  // namespace kegway
