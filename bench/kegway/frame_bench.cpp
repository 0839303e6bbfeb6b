// The busiest level frame: 200 barrels, every start and end with its clock
// and arrows, 31 texts and the status line, a held path and the cursor.
// "percent_of_tick" is one frame's time as a share of the 16.7 ms tick.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/rules.h"
#include "kegway/tileset.h"

using namespace kegway;

namespace {

const double TICK_MS = 1000.0 / 60.0;

// Keeps a pointer to each sprite picture() makes. A tileset slot is not an owner, since several
// slots may point to one sprite.
std::vector<RLE_SPRITE *> made;

// Draws a disc on a temporary bitmap and packs it as an RLE sprite, which has its own copy of the
// pixels, so the bitmap can go. Cleared pixels are colour 0 and stay transparent. At 64 by 64 the
// radius is 31; at 140 by 64 it is 69, so the disc is clipped at top and bottom.
RLE_SPRITE *picture(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    clear_bitmap(b);
    circlefill(b, w / 2, h / 2, w / 2 - 1, colour);
    RLE_SPRITE *s = get_rle_sprite(b);
    destroy_bitmap(b);
    made.push_back(s);
    return s;
}

// The shipped tileset when the game's data is built, else pictures of the
// same sizes made here.
void use_tileset()
{
    // A load that succeeds but leaves no first barrel picture also falls through to the made
    // pictures.
    if (load_level_tileset(GAME_DIR "/KDATA/LEVSET01.DAT", -1) == 0 && tileset.barrel_a[0])
        return;
    Tileset &t = tileset;
    for (int i = 0; i < TILE_VALUES; i++) {
        t.back_tiles[i] = picture(64, 64, 20 + i);
        t.path_tiles[i] = picture(64, 64, 130 + i);
        t.overlay_tiles[i] = picture(64, 64, 60 + i);
    }
    t.barrel_a[0] = t.barrel_b[0] = t.barrel_c[0] = picture(20, 20, 165);
    for (int i = 0; i < BURST_FRAMES; i++)
        t.barrel_x[i] = picture(24, 24, 170);
    t.timer_sprite = picture(64, 64, 200);
    t.outline_no = t.outline_yes = t.outline_swap = picture(64, 64, 140);
    t.pointer_sprite = t.pointer_locked_sprite = picture(16, 16, 186);
    t.panel_sprite = picture(140, 64, 210);
    for (int j = 0; j < SIDES; j++)
        t.arrow_in_no[j] = t.arrow_in_yes[j] = t.arrow_out_no[j] = t.arrow_out_yes[j] =
            picture(64, 64, 150);
}

void use_font()
{
    // The font taken from the datafile points into it, so the datafile must stay loaded while
    // frames are drawn. Without it Allegro's built-in font serves.
    DATAFILE *d = load_datafile(GAME_DIR "/KDATA/COMMON.DAT");
    common.game_font = d ? (FONT *)d[6].dat : font;
    if (tileset.font)
        common.game_font = tileset.font;
}

void busiest_playfield(Playfield &pf)
{
    level_clear(pf.level);
    // The second value runs from 1 to 9 and is never 0: row 2, column 1 gives 1 + 7 % 9 = 8.
    for (int r = 0; r < GRID_ROWS; r++)
        for (int c = 0; c < GRID_COLS; c++)
            pf.level.grid[r][c] = Cell{(r + c) % 4, 1 + (r * 3 + c) % 9, (r + c) % 7 == 0 ? 1 : 0, 0};
    for (int i = 0; i < POINT_RECORDS; i++) {
        Point &p = pf.level.points[i];
        p.x = 1 + i % 7;
        p.y = 2 + 2 * i;
        p.a = 63;
        p.time_left = i < FIRST_END ? 300 : 900;
        p.barrels_left = 5;
        p.direction = i % 6;
    }
    for (int i = 0; i < 200; i++) {
        // The two sides are always opposite: for i = 10 side is 4 and (4 + 3) % 6 is 1.
        const int side = i % 6;
        pf.barrels.push_front(Barrel{i % 8, i % 15 + 1, (side + 3) % 6, side, (i * 7) % 64,
                                     i % 10 == 0 ? 1 + i % 31 : 0, 1});
    }
    for (int i = 0; i < TEXT_SLOTS; i++)
        pf.texts[i] = Text{i == STATUS_SLOT ? "Not enough barrels left to win!" : std::to_string(i * 64),
                           20 * i, 15 * i, i % 2 ? TEXT_RED : TEXT_YELLOW, i % 3, 100};
    pf.held = 3;
    pf.held_cell = CellPos{2, 5};
    pf.swap_lock = 0;
    pf.score = 123456;
    pf.level.panel_x = pf.level.panel_y = 16;
}

void BM_BusiestFrame(benchmark::State &state)
{
    static Playfield pf;
    busiest_playfield(pf);
    level_draw_open();
    colour_clock_sheet(level_draw.clock_sheet, 1, 2, 3);
    // The background is drawn once and copied to both pages before the clock starts, so neither
    // cost counts in the result.
    draw_playfield(level_draw.background, pf.level, tileset);
    BITMAP *page[2] = {create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT),
                       create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT)};
    for (BITMAP *p : page)
        blit(level_draw.background, p, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    const FrameView view{&pf, &tileset, 300, 200, OutlineChoice{OUTLINE_SWAP, CellPos{3, 6}}, 1000,
                         false};
    int n = 0;
    // Timed by hand because the counter needs the mean frame time: 1000 frames in 500 ms are 0.5
    // ms each, 3 per cent of a tick.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        draw_frame_into(page[n & 1], view);
        n++;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["percent_of_tick"] = n ? 100.0 * ms / n / TICK_MS : 0;
    for (BITMAP *p : page)
        destroy_bitmap(p);
    level_draw_reset();
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    // No display is needed, as all drawing goes to memory bitmaps.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    // Must come before any create_bitmap, which uses the current depth; the made pictures' colours
    // are palette indexes.
    set_color_depth(8);
    // Goes before use_font, which prefers the tileset's own font.
    use_tileset();
    use_font();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
