// The per-tick and per-frame work of a busy game: 6000 live particles, a
// full board, the queue, the HUD. The label gives the time of one operation
// as a percentage of the 10 ms between two ticks.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bench/tick_share.h"
#include "pages.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"
#include "tiltpile/screen_game_tick.h"

using namespace tiltpile;

namespace {

const double TICK_SECONDS = 0.01;


// Twelve bursts high on the board: 6000 particles, all in the air.
void fill_particles(Particles &particles)
{
    particles_open(particles);
    for (int r = 1; r <= 3; r++)
        for (int c = 2; c <= 5; c++)
            spawn_burst(particles, cell_screen_x(r, c), cell_screen_y(r), (r + c) % 4);
}

// Every playable cell holds a block, the last one still sliding.
void fill_board(Board &board)
{
    board = board_new(3);
    std::srand(3);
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
    DirtyRects dirty = game_dirty();
    static Particles particles, saved;
    fill_particles(particles);
    std::memcpy(&saved, &particles, sizeof saved);
    TickShare share;
    for (auto _ : state) {
        share.start();
        particles_step(particles);
        draw_particles(dirty, particles);
        share.stop();
        state.PauseTiming();
        std::memcpy(&particles, &saved, sizeof saved);
        dirty.current_pixels.clear();
        state.ResumeTiming();
    }
    report_tick_percent(state, share, TICK_SECONDS);
    state.counters["particles"] = saved.count;
    particles_close(particles);
    destroy_bitmap(page);
}
BENCHMARK(BM_ParticlesStepAndDraw);

void BM_WholeFrame(benchmark::State &state)
{
    BITMAP *page[2] = {create_bitmap_ex(8, 640, 480), create_bitmap_ex(8, 640, 480)};
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    for (BITMAP *p : page)
        blit(background, p, 0, 0, 0, 0, 640, 480);
    static Game game;
    fill_board(game.board);
    art_open();
    fill_particles(game.particles);
    point_at(game, 300, 330);  // over a resting block: the outline too
    DirtyRects dirty = game_dirty();
    int n = 0;
    TickShare share;
    share.start();
    for (auto _ : state) {
        pages.draw_page = page[n++ & 1];
        dirty_restore(dirty, pages.draw_page, background);
        draw_frame(dirty, game);
    }
    share.stop();
    report_tick_percent(state, share, TICK_SECONDS);
    art_close();
    particles_close(game.particles);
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
