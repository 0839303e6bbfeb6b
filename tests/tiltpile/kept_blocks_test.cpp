// Frames that keep the blocks a page already shows look exactly like frames
// drawn whole, through a game with slides, drops, zaps, bursts, gravity
// turns, a pointer sweeping over the board and frames that take no tick or
// two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "datcheck.h"
#include "shell/pages.h"
#include "tiltpile/rules.h"
#include "tiltpile/draw_dirty.h"
#include "tiltpile/draw.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/screen_game_tick.h"
#include "tiltpile/reset_all.h"
#include "tiltpile/data.h"

using namespace tiltpile;

namespace {

int differing(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0)
            for (int x = 0; x < a->w; x++)
                n += a->line[y][x] != b->line[y][x];
    return n;
}

}  // namespace

TEST(KeptBlocks, FramesMatchFramesDrawnWhole)
{
    tiltpile_reset_all();
    tiltdata = load_datafile((game_dir() + "/tiltdata.dat").c_str());
    ASSERT_NE(tiltdata, nullptr);
    ASSERT_EQ(art_open(), 0);
    ASSERT_EQ(particles_open(), 0);
    board_start_values(board);
    random_seed(board.rng, 5);
    board_fill_queue(board);

    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    BITMAP *page[2], *whole = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (BITMAP *&p : page) {
        p = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
        blit(background, p, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    int kept = 0, bursts = 0;
    for (int f = 0; f < 3000 && !board.game_over; f++) {
        const int mx = 90 + (f * 7) % 460, my = 10 + (f * 5) % 420;
        BITMAP *p = page[f & 1];
        pages.draw_page = p;
        plan_blocks();
        erase_dirty(p, background);
        for (const DirtyItem &i : dirty.current_items)
            kept += i.kept;
        play_hover(mx, my);
        draw_frame(mx, my);

        // The same frame on the background alone, with nothing planned.
        DirtyRects saved = dirty;
        dirty_reset();
        blit(background, whole, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        pages.draw_page = whole;
        draw_frame(mx, my);
        dirty = saved;
        ASSERT_EQ(differing(p, whole), 0) << "frame " << f;

        const int ticks = f % 11 == 0 ? 0 : f % 7 == 0 ? 2 : 1;
        for (int t = 0; t < ticks; t++) {
            const int buttons = (f % 45 == 0 ? LEFT_BUTTON : 0) | (f % 301 == 0 ? RIGHT_BUTTON : 0);
            play_tick(mx, my, buttons);
            bursts += particles.count > 0;
        }
    }
    EXPECT_GT(kept, 1000) << "blocks at rest are kept";
    EXPECT_GT(bursts, 0) << "particles flew over the board";

    for (BITMAP *p : page)
        destroy_bitmap(p);
    destroy_bitmap(whole);
    tiltpile_reset_all();
}
