#include "fixture.h"

#include <cstdlib>
#include <sstream>

#include "tiltpile/draw_particles.h"
#include "tiltpile/screen_game_tick.h"
#include "tiltpile/sound.h"
#include "tiltpile/reset_all.h"

using namespace tiltpile;

std::vector<Played> played;

static void record(int item, int frequency)
{
    played.push_back({item, frequency});
}

void Game::SetUp()
{
    played.clear();
    tiltpile_reset_all();
    random_seed(board.rng, 1);
    sounds.play = record;
    board_start_values(board);
    board_fill_queue(board);
    ASSERT_EQ(particles_open(), 0);
}

void Game::TearDown()
{
    tiltpile_reset_all();
}

void clear_board()
{
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            if (board.cell[r][c].colour >= 0)
                board.cell[r][c] = Cell{EMPTY, EMPTY, 0, 0, 0};
}

void put(int row, int column, int colour, int shape)
{
    board.cell[row][column] = Cell{colour, shape, 0, 0, 0};
}

void put_row(int row, const std::string &cells)
{
    std::istringstream in(cells);
    std::string cell;
    for (int c = 1; c <= 5 && in >> cell; c++) {
        if (cell == "--")
            board.cell[row][c] = Cell{EMPTY, board.cell[row][c].shape, 0, 0, 0};
        else
            put(row, c, cell[0] - '0', cell[2] - '0');
    }
}

int blocks_on_board()
{
    int n = 0;
    for (auto &row : board.cell)
        for (const Cell &c : row)
            n += c.colour >= 0;
    return n;
}
