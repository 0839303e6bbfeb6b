// One present of the picture at factor 1 (the library flips video pages),
// 2, 3, 4 and fit, on the running X display: a frame where every pixel
// changed, one where only a pointer-sized square moved, and one where
// nothing changed (a still screen's present). Scales that do not fit the
// display are skipped; present_bench.sh runs this on a 1080p display and on
// a 4K one. Main-thread time only: the library hands the written lines to
// the X server from a thread of its own.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "shell/pages.h"
#include "shell/present.h"

namespace {

enum Change { EVERY_PIXEL, POINTER, NOTHING };
enum { SQUARE = 16 };

bool library_up = false;

// This thread's CPU time: the process's also counts the library's threads.
double thread_ms()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool start_library()
{
    if (library_up)
        return true;
    if (!std::getenv("DISPLAY") || allegro_init() != 0)
        return false;
    install_timer();
    library_up = true;
    return true;
}

// The placement for `scale` (a factor, or SCALE_FIT) full screen on this
// desktop; false when it does not fit.
bool placement_for(int scale, Placement &p)
{
    int w = 0, h = 0;
    get_desktop_resolution(&w, &h);
    p = place_picture(w, h, DisplaySettings{false, scale});
    return scale == SCALE_FIT ? p.factor != 1 : p.factor == scale;
}

void picture(BITMAP *page, int seed)
{
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++)
            page->line[y][x] = (unsigned char)((x * 7 + y * 13 + seed * 101) & 255);
}

void present(benchmark::State &state, int scale, Change change)
{
    Placement p;
    if (!start_library()) {
        state.SkipWithError("needs an X display");
        return;
    }
    if (!placement_for(scale, p)) {
        state.SkipWithError("does not fit this display");
        return;
    }
    if (present_mode_set(p) != 0 || pages_open(FLIP_PAGES) != OPEN_OK) {
        state.SkipWithError("no such screen");
        return;
    }
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = RGB{(unsigned char)(i & 63), (unsigned char)((i >> 2) & 63), (unsigned char)(63 - (i & 63)), 0};
    set_palette(pal);
    picture(pages.first_page, 1);
    picture(pages.second_page, change == EVERY_PIXEL ? 2 : 1);
    BITMAP *background = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    picture(background, 1);
    show_page(SHOW_PRESENT);
    show_page(SHOW_PRESENT);
    int frame = 0;
    int old_x[2] = {0, 0}, old_y[2] = {0, 0};
    const double start = thread_ms();
    for (auto _ : state) {
        if (change == POINTER) {
            const int i = draw_page_index();
            blit(background, pages.draw_page, old_x[i], old_y[i], old_x[i], old_y[i], SQUARE, SQUARE);
            old_x[i] = (frame * 5) % (SCREEN_WIDTH - SQUARE);
            old_y[i] = (frame * 3) % (SCREEN_HEIGHT - SQUARE);
            rectfill(pages.draw_page, old_x[i], old_y[i], old_x[i] + SQUARE - 1, old_y[i] + SQUARE - 1, 255);
        }
        show_page(SHOW_PRESENT);
        frame++;
    }
    state.counters["main_ms"] = (thread_ms() - start) / (frame ? frame : 1);
    destroy_bitmap(background);
    pages_close();
    present_close();
    state.counters["factor"] = p.factor;
}

}  // namespace

#define PRESENT_BENCH(name, scale)                                                               \
    BENCHMARK_CAPTURE(present, name##_every_pixel, scale, EVERY_PIXEL)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(present, name##_pointer, scale, POINTER)->Unit(benchmark::kMillisecond);         \
    BENCHMARK_CAPTURE(present, name##_nothing, scale, NOTHING)->Unit(benchmark::kMillisecond);

PRESENT_BENCH(x1, 1)
PRESENT_BENCH(x2, 2)
PRESENT_BENCH(x3, 3)
PRESENT_BENCH(x4, 4)
PRESENT_BENCH(fit, SCALE_FIT)

BENCHMARK_MAIN();
