// Frames that keep the blocks a page already shows look exactly like frames
// drawn whole, through a game with slides, drops, zaps, bursts, gravity
// turns, a pointer sweeping over the board and frames that take no tick or
// two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "datcheck.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"
#include "tiltpile/screen_game_tick.h"

using namespace tiltpile;

namespace {

// Counts the pixels that differ between two 8-bit bitmaps. Whole rows are compared first, so
// single pixels are looked at just in rows that differ. The size comes from a, so b must be at
// least as large.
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
    tiltdata = load_datafile((game_dir() + "/tiltdata.dat").c_str());
    ASSERT_NE(tiltdata, nullptr);
    ASSERT_EQ(art_open(), 0);
    Game game{};
    ASSERT_EQ(particles_open(game.particles), 0);
    game.board = board_new(5);
    DirtyRects dirty = game_dirty();
    Hover hover{};

    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    // Frames alternate between the two pages, so a page still shows the picture from two frames
    // back when its turn comes. Blocks kept on it must be right for that older picture, not for
    // the last frame.
    BITMAP *page[2], *whole = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    for (BITMAP *&p : page) {
        p = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
        blit(background, p, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    int kept = 0, bursts = 0;
    Outcome outcome = Outcome::PLAY_ON;
    for (int f = 0; f < 3000 && outcome == Outcome::PLAY_ON; f++) {
        const int mx = 90 + (f * 7) % 460, my = 10 + (f * 5) % 420;
        BITMAP *p = page[f & 1];
        pages.draw_page = p;
        // Planning, restoring and drawing follow each other with no tick in between, so all three
        // work from the same board.
        plan_blocks(dirty, game.board);
        dirty_restore(dirty, p, background);
        for (const DirtyItem &i : dirty.current_items)
            kept += i.kept;
        point_at(game, mx, my);
        play_hover(hover, game.pointer);
        draw_frame(dirty, game);

        // The same frame on the background alone, with nothing planned.
        DirtyRects fresh = game_dirty();
        blit(background, whole, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        pages.draw_page = whole;
        draw_frame(fresh, game);
        ASSERT_EQ(differing(p, whole), 0) << "frame " << f;

        // The test for 11 comes first: frame 77 takes no tick although 7 divides it too. Frame 0
        // takes none either, so its buttons never reach play_tick.
        const int ticks = f % 11 == 0 ? 0 : f % 7 == 0 ? 2 : 1;
        for (int t = 0; t < ticks && outcome == Outcome::PLAY_ON; t++) {
            const int buttons = (f % 45 == 0 ? MOUSE_LEFT : 0) | (f % 301 == 0 ? MOUSE_RIGHT : 0);
            outcome = play_tick(game, mx, my, buttons, false);
            bursts += game.particles.count > 0;
        }
    }
    // Without these two checks the test could pass with hardly a block kept or no particle in
    // flight. bursts counts ticks that end with particles present, not bursts.
    EXPECT_GT(kept, 1000) << "blocks at rest are kept";
    EXPECT_GT(bursts, 0) << "particles flew over the board";

    for (BITMAP *p : page)
        destroy_bitmap(p);
    destroy_bitmap(whole);
    particles_close(game.particles);
    art_close();
    unload_tiltdata();
}
