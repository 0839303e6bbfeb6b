// The per-tick and per-frame work of a busy game: 6000 live particles, a
// full board, the queue, the HUD. The label gives the time of one operation
// as a percentage of the 10 ms between two ticks.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bench/tick_share.h"
#include "tiltpile/rules.h"
#include "tiltpile/draw_dirty.h"
#include "tiltpile/draw.h"
#include "pages.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/data.h"

using namespace tiltpile;

namespace {

const double TICK_SECONDS = 0.01;


// Twelve bursts high on the board: 6000 particles, all in the air.
void fill_particles()
{
    particles_open();
    for (int r = 1; r <= 3; r++)
        for (int c = 2; c <= 5; c++) {
            // A burst takes its colour from the cell; the board stays as it was.
            int colour = board.cell[r][c].colour;
            board.cell[r][c].colour = (r + c) % 4;
            spawn_burst(c, r, board.cell[r][c].colour);
            board.cell[r][c].colour = colour;
        }
}

// Every playable cell holds a block, the last one still sliding.
void fill_board()
{
    board_reset(board);
    board_start_values(board);
    std::srand(3);
    board_fill_queue(board);
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            if (board.cell[r][c].colour == EMPTY)
                board.cell[r][c] = Cell{std::rand() % 4, std::rand() % 4, 0, 0, 0};
    board.cell[1][3].y_offset = -40;
    board.drop_timer = 150;  // the queue mid-glide
    board.zaps = 0;          // "No zaps!" on show
}

void BM_ParticlesStepAndDraw(benchmark::State &state)
{
    BITMAP *page = create_bitmap_ex(8, 640, 480);
    pages.draw_page = page;
    dirty_reset();
    fill_particles();
    static Particles saved;
    std::memcpy(&saved, &particles, sizeof saved);
    TickShare share;
    for (auto _ : state) {
        share.start();
        particles_step();
        draw_particles();
        share.stop();
        state.PauseTiming();
        std::memcpy(&particles, &saved, sizeof saved);
        dirty.current_pixels.clear();
        state.ResumeTiming();
    }
    report_tick_percent(state, share, TICK_SECONDS);
    state.counters["particles"] = saved.count;
    particles_close();
    destroy_bitmap(page);
}
BENCHMARK(BM_ParticlesStepAndDraw);

void BM_WholeFrame(benchmark::State &state)
{
    BITMAP *page[2] = {create_bitmap_ex(8, 640, 480), create_bitmap_ex(8, 640, 480)};
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    for (BITMAP *p : page)
        blit(background, p, 0, 0, 0, 0, 640, 480);
    fill_board();
    art_open();
    fill_particles();
    dirty_reset();
    int n = 0;
    TickShare share;
    share.start();
    for (auto _ : state) {
        pages.draw_page = page[n++ & 1];
        erase_dirty(pages.draw_page, background);
        draw_frame(300, 330);  // pointer over a resting block: the outline too
    }
    share.stop();
    report_tick_percent(state, share, TICK_SECONDS);
    art_close();
    particles_close();
    for (BITMAP *p : page)
        destroy_bitmap(p);
}
BENCHMARK(BM_WholeFrame);

}  // namespace

int main(int argc, char **argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    tiltdata = load_datafile(GAME_DIR "/tiltdata.dat");
    if (!tiltdata)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unload_tiltdata();
    return 0;
}
