// One frame of the mole game and one frame of the star field, each to be
// compared with the 16.7 ms between two ticks of the 60 Hz clock; the label
// gives each as a percentage of a tick.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <string>

#include "bench/tick_share.h"
#include "fake_data.h"
#include "pages.h"
#include "tunnelix/data.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/menu.h"
#include "tunnelix/rules.h"
#include "tunnelix/screen_game.h"

using namespace tunnelix;

namespace {

const double TICK_SECONDS = 1.0 / 60;

// The game's datafile when the build made it, else the tests' stand-in.
std::string use_data()
{
    fake_data_install();  // starts the library without a display
    DATAFILE *real = load_datafile(GAME_DIR "/moledata.dat");
    if (real && mole_datafile_usable(real)) {
        fake_data_remove();
        res.data = real;
        return "moledata.dat";
    }
    if (real)
        unload_datafile(real);
    return "stand-in data";
}

void release_data(const std::string &which)
{
    if (which == "moledata.dat") {
        unload_datafile(res.data);
        res.data = nullptr;
    } else {
        fake_data_remove();
    }
}

void open_memory_pages()
{
    pages_reset();
    pages.fliptype = FLIP_MEMORY;
    pages.first_page = create_bitmap_ex(8, 640, 480);
    pages.second_page = create_bitmap_ex(8, 640, 480);
    pages.draw_page = pages.second_page;
}

void close_memory_pages()
{
    pages_reset();
}

// The busiest frame of play: the mole turning in a corner, the pointer
// over the ground, a replacement pending and the last cell still owed a
// redraw, so all three cell redraws happen.
void BM_GameFrame(benchmark::State &state)
{
    const std::string which = use_data();
    open_memory_pages();
    Game game{};
    Ground &g = game.ground;
    g.level = 1;
    create_game_pictures(game);
    level_setup(game);
    g.cells[cell_index(4, 3)] = 0xC1;  // dug corner right-bottom
    g.cells[cell_index(6, 5)] = 0x21;
    g.mole_col = 4;
    g.mole_row = 3;
    g.mole_heading = 20;
    g.mole_step = 20;
    g.alter_col = 6;
    g.alter_row = 5;
    game.drawn.left_col = 4;
    game.drawn.left_row = 4;
    dig_step(game.art, g);

    int index = 0;
    TickShare share;
    share.start();
    for (auto _ : state) {
        g.alter_timer = 100;
        game.drawn.left_redraws = 1;
        index ^= 1;
        BITMAP *page = index ? pages.first_page : pages.second_page;
        restore_frame(game, page, index);
        dig_step(game.art, g);
        level_frame(game, page, index, 300 + index * 64, 200);
    }
    share.stop();
    report_tick_percent(state, share, TICK_SECONDS, which);

    destroy_game_pictures(game);
    free_tunnel_masks(game.art);
    close_memory_pages();
    release_data(which);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_StarsStep(benchmark::State &state)
{
    const std::string which = use_data();
    BITMAP *page = create_bitmap_ex(8, 640, 480);
    clear_bitmap(page);
    Starfield stars;
    starfield_make(stars, TUNNELIX_STARS);
    TickShare share;
    share.start();
    for (auto _ : state)
        starfield_draw_on(stars, page, 1);
    share.stop();
    report_tick_percent(state, share, TICK_SECONDS);
    starfield_free(stars);
    destroy_bitmap(page);
    release_data(which);
}
BENCHMARK(BM_StarsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
