// Input of a level, a level's ticks and frames, the menus' pointer rules, the options' values, the
// palette helpers and the attract sequence's star field and title.
#include <gtest/gtest.h>

#include <vector>

#include "fake_data.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/system.h"
#include "temp_folder.h"
#include "tunnelix/display.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/menu.h"
#include "tunnelix/prefs.h"
#include "tunnelix/rules.h"
#include "tunnelix/rules_levels.h"
#include "tunnelix/screen_game.h"
#include "tunnelix/screen_options.h"
#include "tunnelix/screen_title.h"

using namespace tunnelix;

namespace {

// A level's input and rules tick by tick, on level 1.
struct LevelInput_ : ::testing::Test {
    // The whole state lives here, and GoogleTest builds a new fixture for each test, so nothing
    // held down or laid in one test carries into the next.
    Game game{};
    std::vector<EventKind> events;  // every tick's, in order

    void SetUp() override
    {
        game.ground.level = 1;
        level_rules_setup(game.ground);
    }

    // One tick of a level's input and rules with the pointer at (x, y).
    TickRequests tick(TickKeys k, int x = 300, int y = 200)
    {
        // The order matters: the input step turns the keys into a lay request, the rules act on it
        // at this tick's pointer, and the resulting events are then taken into the game. A click
        // that the input step holds back therefore lands where the pointer is on the tick that
        // delivers it, not where it was when the key went down.
        TickRequests r = level_input_step(game.input, game.ground, k);
        const TickResult t = rules_tick(game.ground, tick_input_at(r.lay, x, y));
        take_tick_events(game, t.events);
        for (const Event &e : t.events)
            events.push_back(e.kind);
        // The requests go back to the caller because some effects of a key, such as a pointer
        // move, show up only there and not among the events.
        return r;
    }
    uint8_t at(int col, int row) { return game.ground.cells[cell_index(col, row)]; }
};

// Each helper returns a fresh state with just one key down. Passing the same one on consecutive
// ticks means holding it, and a tick with none() between two of them makes the second a new press.
TickKeys button() { TickKeys k{}; k.button = true; return k; }
TickKeys enter() { TickKeys k{}; k.enter = true; return k; }
TickKeys space() { TickKeys k{}; k.space = true; return k; }
TickKeys arrow(int a) { TickKeys k{}; k.arrow[a] = true; return k; }
TickKeys none() { return TickKeys{}; }

}  // namespace

TEST_F(LevelInput_, HoldingTheButtonLaysOnePieceEachPressLaysAnother)
{
    // (300, 200) is cell (4, 2), plain ground on level 1.
    tick(button());
    EXPECT_EQ(game.queue_scroll, 31) << "the queue starts its slide on the laying tick";
    EXPECT_TRUE(game.piece_laid);
    tick(button());
    tick(button());
    EXPECT_EQ(events, (std::vector<EventKind>{EventKind::LAID}));
    EXPECT_NE(cell_tunnel(at(4, 2)), 0);
    // The release is what makes the next button tick count as a press. The pointer then moves one
    // cell right: (364 - 32) / 64 gives column 5, and (200 - 20) / 64 gives row 2.
    tick(none());
    tick(button(), 364, 200);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_NE(cell_tunnel(at(5, 2)), 0);
}

TEST_F(LevelInput_, EnterAndSpaceClickAtThePointerOnTheNextTick)
{
    tick(enter());
    EXPECT_TRUE(events.empty()) << "the click waits for the next tick";
    tick(enter());
    EXPECT_EQ(events.size(), 1u);
    tick(enter());
    tick(enter());
    EXPECT_EQ(events.size(), 1u) << "held Enter clicks once";
    tick(none());
    // Space is already up again on the second tick, yet its click still arrives then. The pointer
    // has to stay at (364, 200) for that tick, as the piece goes into the cell under it.
    tick(space(), 364, 200);
    tick(none(), 364, 200);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_NE(cell_tunnel(at(5, 2)), 0);
}

TEST_F(LevelInput_, APendingReplacementRefusesEveryClick)
{
    // A nonzero timer marks a replacement as pending. It is set by hand here, so no earlier piece
    // has to be laid and clicked again first.
    game.ground.alter_timer = 50;
    const uint8_t before = at(4, 2);
    tick(button());
    tick(none());
    tick(button(), 5, 5);  // off the ground too
    EXPECT_EQ(events, (std::vector<EventKind>{EventKind::REFUSED, EventKind::REFUSED}));
    EXPECT_EQ(at(4, 2), before);
    // Without this release the button below would count as still held, and the unchanged event
    // count would say nothing about clicks off the ground.
    tick(none());
    game.ground.alter_timer = 0;
    tick(button(), 5, 5);
    EXPECT_EQ(events.size(), 2u) << "off the ground without a replacement: nothing";
}

TEST_F(LevelInput_, ArrowsMoveTheCursorSkippingPanelCornersAndWrapping)
{
    // Targets are cell centres: x = 32 + 64 * col + 32 and y = 20 + 64 * row + 32, so (4, 2) gives
    // (320, 180). The steps form one path, each starting where the one before ended, so their
    // order can't be changed. The first Up arrives in row 2, which puts the start in row 3.
    struct Step {
        int arrow, x, y;
    } steps[] = {
        {ARROW_UP, 320, 180},    // (4, 2)
        {ARROW_UP, 320, 116},    // (4, 1)
        {ARROW_UP, 320, 52},     // (4, 0)
        {ARROW_UP, 320, 436},    // wraps to (4, 6)
        {ARROW_RIGHT, 384, 436}, // (5, 6)
        {ARROW_RIGHT, 448, 436}, // (6, 6)
        {ARROW_RIGHT, 64, 436},  // (7, 6) and (8, 6) are panels: (0, 6)
        {ARROW_DOWN, 64, 116},   // wraps past the panel at (0, 0) to (0, 1)
    };
    for (const Step &s : steps) {
        TickRequests r = tick(arrow(s.arrow));
        ASSERT_TRUE(r.move_pointer);
        EXPECT_EQ(r.pointer_x, s.x);
        EXPECT_EQ(r.pointer_y, s.y);
        EXPECT_FALSE(tick(arrow(s.arrow)).move_pointer) << "once per press";
        // Released between steps, since three of the steps in a row use the same arrow and would
        // otherwise be one long press.
        tick(none());
    }
}

TEST_F(LevelInput_, F1PausesAndEmptiesTheKeyBuffer)
{
    TickKeys k{};
    k.f1 = true;
    TickRequests r = tick(k);
    EXPECT_TRUE(game.input.paused);
    EXPECT_TRUE(r.empty_key_buffer);
}

TEST_F(LevelInput_, HoverSoundsOncePerGroundCellEntered)
{
    // The answer depends on the calls before it, as the input state remembers the cell last
    // entered. (310, 210) is still in cell (4, 2), whose last pixel row is 20 + 3 * 64 - 1 = 211.
    const auto hover = [&](int x, int y) { return hover_entered_cell(game.input, game.ground, x, y); };
    EXPECT_TRUE(hover(300, 200));
    EXPECT_FALSE(hover(310, 210)) << "same cell";
    EXPECT_TRUE(hover(364, 200));
    EXPECT_FALSE(hover(60, 30)) << "panel corner";
    EXPECT_FALSE(hover(620, 200)) << "off the ground";
    EXPECT_TRUE(hover(364, 200)) << "back from off the ground";
}

namespace {

// A level's frame loop on memory pages, fed by a fast replay whose ticks
// carry the given `due` (ticks still due after each: {2, 1, 0} is one
// frame of three ticks). Past the replay's end the quit request leaves.
struct LevelFrames_ : ::testing::Test {
    TempFolder folder{"tunnelix_frames"};
    Game game{};
    Outcome outcome = Outcome::PLAY_ON;

    void SetUp() override
    {
        // SetUp also runs between the cases of a single test, so the game must be reset here and
        // not only by the fixture's construction.
        game = Game{};
        fake_data_install();
        screen = create_bitmap_ex(8, 640, 480);
        pages.fliptype = FLIP_MEMORY;
        pages.first_page = create_bitmap_ex(8, 640, 480);
        pages.second_page = create_bitmap_ex(8, 640, 480);
        pages.draw_page = pages.second_page;
        game.ground.level = 1;
        ASSERT_EQ(create_game_pictures(game), 0);
        ASSERT_EQ(level_setup(game), 0);
    }
    void TearDown() override
    {
        input_session_close();
        // The last input sample is global and outlives the session, so it is cleared to keep one
        // replay's input out of the next.
        sampled = InputSample{};
        destroy_game_pictures(game);
        free_tunnel_masks(game.art);
        pages_reset();
        destroy_bitmap(screen);
        // Cleared so that the library's global does not go on pointing at the freed bitmap.
        screen = nullptr;
        fake_data_remove();
    }

    // Writes a recording with one sample per entry of `due`, opens it through the same command
    // line arguments a player would give, and runs the level loop on it. The samples set nothing
    // but `due`, so what happens in the level comes from the state prepared before the call.
    void play(const std::vector<int> &due)
    {
        // The same name goes into the recording and into the session that opens it.
        static const char program[] = "tunnelix frames";
        Recording r;
        r.program = program;
        for (int d : due) {
            InputSample s;
            s.due = d;
            r.ticks.push_back(s);
        }
        std::string path = folder.file("level.rec");
        const std::string text = recording_text(r);
        ASSERT_EQ(write_file_atomic(path, text.data(), (long)text.size()), 0);
        // The argument vector needs writable strings, hence the local arrays and the non-const
        // path. The path itself takes the place of the third argument.
        char arg0[] = "test", arg1[] = "-replay", arg3[] = "-fast";
        char *argv[] = {arg0, arg1, path.data(), arg3};
        ASSERT_EQ(input_session_open(4, argv, program), 0);
        outcome = play_level(game);
    }
};

}  // namespace

// The replacement counts drawn frames, after the frame's ticks: the mole
// that reaches the cell on the tick its piece is due finds it empty, and a
// frame that ends the level neither puts the piece in nor lets it be
// charged.
TEST_F(LevelFrames_, TheReplacementRunsOncePerDrawnFrameAfterItsTicks)
{
    // In the first two cases the single tick loses the level, and the timer stays at 5 because the
    // losing frame is not counted. In the third the mole is still waiting, and three ticks in one
    // frame take the timer from 100 to 99, not to 97.
    struct Case {
        const char *what;
        int col, row;        // the cell being replaced
        int timer;           // frames left before the loop
        int start_delay;     // the mole leaves its hole (2, 4) upward at once, or waits
        std::vector<int> due;
        Outcome outcome;
        int timer_after;
    } cases[] = {
        {"the mole arrives on the put-in tick", 2, 3, 5, 0, {0}, Outcome::LOST, 5},
        {"a piece due on the losing tick", 6, 5, 5, 0, {0}, Outcome::LOST, 5},
        {"a frame of three ticks", 6, 5, 100, 500, {2, 1, 0}, Outcome::ESCAPED, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already run SetUp once, so each case first takes that state down and
        // builds its own. The fixture's closing TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        Ground &rules = game.ground;
        // This must follow SetUp, whose level_setup call would otherwise replace the hand-made
        // ground.
        for (uint8_t &cell : rules.cells)
            cell = 0x01;  // plain ground: nothing else to dig or charge
        rules.cells[cell_index(2, 4)] = CELL_HOLE;
        rules.mole_col = 2;
        rules.mole_row = 4;
        rules.mole_exit = MOVE_UP;
        rules.mole_heading = 0;
        // Step 63 is the last in a cell of 64, so with no start delay the very next tick takes the
        // mole out of (2, 4) into (2, 3). That cell is plain ground without a tunnel, which loses
        // the level within a one-tick frame.
        rules.mole_step = 63;
        rules.mole_wait = 0;
        rules.start_delay = c.start_delay;
        rules.alter_col = c.col;
        rules.alter_row = c.row;
        rules.alter_piece = PIECE_VERTICAL << 4;  // the old piece is already gone
        rules.alter_timer = c.timer;

        play(c.due);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(rules.alter_timer, c.timer_after);
        EXPECT_EQ(rules.cells[cell_index(c.col, c.row)], 0x01) << "the new piece is not in";
        EXPECT_EQ(rules.mole_row, 4) << "the halted mole stays where it was";
        const int score = rules.score;
        // With all else plain ground or the hole, the pending piece is the one thing that could be
        // charged, so an empty result and an equal score show that it was left out.
        EXPECT_TRUE(charge_undug_pieces(rules).empty());
        EXPECT_EQ(rules.score, score);
    }
}

TEST(Ground, CellUnderAPointStopsAtTheGroundsEdges)
{
    Ground g{};
    // Only the two opposite corner cells are marked. The ground is 9 by 7 cells of 64 pixels
    // starting at (32, 20), so its last pixel is (32 + 576 - 1, 20 + 448 - 1) = (607, 467), and
    // one pixel further out must give 0.
    g.cells[cell_index(0, 0)] = 0x11;
    g.cells[cell_index(8, 6)] = 0x16;
    struct Case {
        int x, y, expected;
    } cases[] = {
        {32, 20, 0x11}, {607, 467, 0x16}, {31, 100, 0}, {608, 100, 0},
        {100, 19, 0},   {100, 468, 0},    {-500, 100, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ground_cell_at(g, c.x, c.y), c.expected) << c.x << "," << c.y;
}


TEST(Menus, PointerSelectsOnlyInsideTheBands)
{
    const int NONE = -1, START = TITLE_ROW_START;
    // Every point is tried on both menus: `item` is the title's answer, `row` the options'. They
    // share the side edges, 221 to 419, but not the heights: y = 184 is just above the title's
    // Start yet inside the options' brightness row, and y = 385 is still the options' exit while
    // the title has nothing there.
    struct Case {
        int x, y, item, row;
    } cases[] = {
        {220, 200, NONE, ROW_NONE},       {221, 190, START, ROW_BRIGHTNESS},
        {419, 185, START, ROW_BRIGHTNESS}, {420, 200, NONE, ROW_NONE},
        {300, 184, NONE, ROW_BRIGHTNESS}, {300, 225, TITLE_ROW_OPTIONS, ROW_EFFECTS},
        {300, 295, TITLE_ROW_SCORES, ROW_DIFFICULTY}, {300, 325, TITLE_ROW_EXIT, ROW_NONE},
        {300, 355, TITLE_ROW_EXIT, ROW_EXIT}, {300, 130, NONE, ROW_MOUSE_SPEED},
        {300, 385, NONE, ROW_EXIT},       {300, 386, NONE, ROW_NONE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(title_row_at(c.x, c.y), c.item) << c.x << "," << c.y;
        EXPECT_EQ(options_row_at(c.x, c.y), c.row) << c.x << "," << c.y;
    }
}

TEST(Menus, KeysStepThroughTheItemsWithWrapAround)
{
    // The flag gives the direction: true goes to the next item, false to the previous one, and
    // both ends wrap.
    EXPECT_EQ(title_row_after(TITLE_ROW_START, false), TITLE_ROW_EXIT);
    EXPECT_EQ(title_row_after(TITLE_ROW_EXIT, true), TITLE_ROW_START);
    EXPECT_EQ(title_row_after(TITLE_ROW_OPTIONS, true), TITLE_ROW_SCORES);
    EXPECT_EQ(options_row_after(ROW_BRIGHTNESS, false), ROW_MOUSE_SPEED);
    EXPECT_EQ(options_row_after(ROW_EXIT, true), ROW_MOUSE_SPEED);
    EXPECT_EQ(options_row_after(ROW_MOUSE_SPEED, false), ROW_EXIT);
    EXPECT_EQ(options_row_after(ROW_MUSIC, true), ROW_DIFFICULTY);
    // The height reported for a row must map back to that same row, or a pointer placed there
    // would select a different one. x = 400 lies inside the bands of both menus.
    for (int row = 0; row < ROW_COUNT; row++)
        EXPECT_EQ(options_row_at(400, options_row_pointer_y(row)), row);
    for (int row = 0; row < TITLE_ROWS; row++)
        EXPECT_EQ(title_row_at(400, title_row_pointer_y(row)), row);
}

TEST(Options, ValuesStepAndWrap)
{
    // options_change works on the global preferences, so they start from their defaults here. Each
    // case then sets its own field first and does not depend on the case before.
    prefs = Prefs{};
    // The member pointer lets one table cover different fields. Volumes go by 32 but sit one below
    // the multiple, with 0 under the lowest: 0, 31, 63 and so on to 223, 255, then back to 0. The
    // other values move by one and wrap at 7, 2 and 5.
    struct Case {
        int row;
        bool raise;
        int before, after;
        int Prefs::*field;
    } cases[] = {
        {ROW_EFFECTS, true, 255, 0, &Prefs::effects_volume},
        {ROW_EFFECTS, true, 0, 31, &Prefs::effects_volume},
        {ROW_EFFECTS, true, 31, 63, &Prefs::effects_volume},
        {ROW_EFFECTS, false, 31, 0, &Prefs::effects_volume},
        {ROW_MUSIC, false, 0, 255, &Prefs::music_volume},
        {ROW_MUSIC, false, 255, 223, &Prefs::music_volume},
        {ROW_BRIGHTNESS, true, 7, 0, &Prefs::brightness},
        {ROW_BRIGHTNESS, false, 0, 7, &Prefs::brightness},
        {ROW_DIFFICULTY, true, 2, 0, &Prefs::difficulty},
        {ROW_DIFFICULTY, false, 0, 2, &Prefs::difficulty},
        {ROW_MOUSE_SPEED, true, 5, 0, &Prefs::mouse_speed},
        {ROW_MOUSE_SPEED, false, 0, 5, &Prefs::mouse_speed},
        {ROW_MOUSE_SPEED, true, 2, 3, &Prefs::mouse_speed},
    };
    for (const Case &c : cases) {
        prefs.*c.field = c.before;
        EXPECT_TRUE(options_change(c.row, c.raise));
        EXPECT_EQ(prefs.*c.field, c.after) << "row " << c.row << " from " << c.before;
    }
    // Rows that hold no value report that nothing was changed.
    EXPECT_FALSE(options_change(ROW_EXIT, true));
    EXPECT_FALSE(options_change(ROW_NONE, true));
}

TEST(Palette, BrightnessScalesEveryComponentWithinRange)
{
    PALETTE pal, out;
    // Red equals the index modulo 64, so entry 40 has red 40, while its green is 63, the highest a
    // component can be.
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{(unsigned char)(i % 64), 63, 1, 0};
    // The results follow value * (brightness + 1) / 4, rounded down and capped at 63. Brightness 3
    // leaves colours alone, 0 turns 63 into 15, and 4 turns 40 into 50 but would make 78 of 63, so
    // the cap applies. Settings out of range, 9 and -1, act like 3.
    struct Case {
        int brightness, of40, of63;
    } cases[] = {{3, 40, 63}, {7, 63, 63}, {0, 10, 15}, {1, 20, 31}, {4, 50, 63},
                 {9, 40, 63}, {-1, 40, 63}};
    for (const Case &c : cases) {
        palette_brighten(pal, c.brightness, out, 0, PAL_SIZE);
        EXPECT_EQ(out[40].r, c.of40) << c.brightness;
        EXPECT_EQ(out[40].g, c.of63) << c.brightness;
    }
}

TEST(Palette, FadesTakeThirtyTwoStepsFromFullBrightness)
{
    PALETTE target, pal = {};
    for (int i = 0; i < 256; i++)
        target[i] = RGB{63, (unsigned char)(i / 4), 0, 0};
    int steps = 0;
    while (!palette_step_toward(pal, target, FADE_STEP))
        steps++;
    // The call that reaches the target returns true and ends the loop uncounted, hence the added
    // one. The fade out below starts counting at 1 for the same reason. A change of 2 per call
    // fits the 32: 31 calls reach 62 and the last one stops at 63.
    EXPECT_EQ(steps + 1, 32);
    const PALETTE black = {};
    steps = 1;
    // This fade begins from the palette the first one completed, so the two loops can't be
    // swapped.
    while (!palette_step_toward(pal, black, FADE_STEP))
        steps++;
    EXPECT_EQ(steps, 32);
    EXPECT_EQ(pal[0].r, 0);
}

// Stars run along each ramp as they come nearer: every ramp starts black
// and never gets darker. The rest of the palette is the datafile's.
TEST(Palette, MenuPaletteRampsBrightenFromBlackAndKeepTheRest)
{
    PALETTE base, out;
    for (int i = 0; i < 256; i++)
        base[i] = RGB{5, 5, 5, 0};
    make_menu_palette(base, out);
    for (int first : {MENU_CREAM, MENU_GOLD, MENU_EMBER, MENU_EARTH}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(out[first].r + out[first].g + out[first].b, 0);
        for (int i = first + 1; i < first + 32; i++) {
            // The sum, red and green may not fall from one entry to the next. Blue has no check of
            // its own, so it may dip as long as the sum holds.
            EXPECT_GE(out[i].r + out[i].g + out[i].b, out[i - 1].r + out[i - 1].g + out[i - 1].b)
                << i;
            EXPECT_GE(out[i].r, out[i - 1].r);
            EXPECT_GE(out[i].g, out[i - 1].g);
        }
    }
    // Entry 63 comes right before the first ramp and 194 lies beyond the last. 192 and 193 are not
    // checked; the nearest stars can draw with 192.
    EXPECT_EQ(out[63].r, 5);
    EXPECT_EQ(out[194].r, 5);
}

TEST(Attract, StarsApproachBrightenAndEraseTheirOldPoints)
{
    fake_data_install();
    Starfield stars;
    ASSERT_TRUE(starfield_make(stars, TUNNELIX_STARS));
    BITMAP *page = create_bitmap_ex(8, 640, 480);
    // A new bitmap's contents are undefined, and leftover pixels would be counted as stars below.
    clear_bitmap(page);
    std::vector<float> z0;
    for (int i = 0; i < stars.count; i++)
        z0.push_back(stars.stars[i].z);
    for (int frame = 0; frame < 40; frame++)
        starfield_draw_on(stars, page, 3);
    int lit = 0;
    for (int i = 0; i < stars.count; i++) {
        const Star &s = stars.stars[i];
        // Each of the 40 frames brings a star 3 * 16 = 48 nearer, 1920 in all. One that reaches 0
        // or passes it goes back by 2048: a start at 1000 gives -920, then 1128. Depth thus stays
        // above 0, which the division in the projection below relies on.
        float expected = z0[i] - 40 * 3 * 16;
        while (expected <= 0)
            expected += 2048;
        EXPECT_FLOAT_EQ(s.z, expected);
        // The stars take the four ramps in turn, starting at 64, 96, 128 and 160, so star 4 is
        // back at 64.
        EXPECT_EQ(s.base, 64 + 32 * (i % 4));
        EXPECT_EQ(s.cur_x, (int)(512 * s.x / s.z + 320));
    }
    // Only the last two frames' points of each star remain on a page that
    // every frame was drawn on.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            int c = getpixel(page, x, y);
            if (c) {
                lit++;
                // The four ramps, 64-191; the nearest stars (z below 64)
                // take the entry just past their ramp.
                EXPECT_TRUE(c >= 64 && c <= 192) << c;
            }
        }
    EXPECT_LE(lit, 2 * stars.count);
    // The lower bound rules out an almost empty page. It is well under one point per star, as
    // points can fall outside the page or on top of each other.
    EXPECT_GT(lit, stars.count / 4);
    destroy_bitmap(page);
    starfield_free(stars);
    fake_data_remove();
}

TEST(Attract, TitlePiecesAppearInTurnAndSettleWhereTheMenuDrawsThem)
{
    Attract attract = title_start();
    for (int f = -100; f <= 260; f++) {
        // Within a frame the events come first and the pieces move afterwards, and the positions
        // and frame numbers checked below hold for that order.
        title_events(attract, f);
        title_pieces_move(attract, 1);
        if (f == 20) {
            EXPECT_EQ(attract.pieces[2].picture, -1);
        }
        if (f == 40) {
            EXPECT_EQ(attract.pieces[2].picture, 16);
        }
        if (f == 185) {
            // The bands do not start together: at frame 185 the first stands at 0 while the second
            // is still at -1.
            EXPECT_EQ(attract.bands[0].bounce, 0);
            EXPECT_EQ(attract.bands[1].bounce, -1);
        }
    }
    // Resting x and y of the eight pieces, reached by frame 260. Positions may be off by up to one
    // pixel, but the spin must have ended at exactly 0.
    const int rest[8][2] = {{62, 4}, {184, 32}, {244, 0}, {286, 32},
                            {348, 2}, {398, 32}, {462, 32}, {518, 14}};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(attract.pieces[i].spin, 0);
        EXPECT_NEAR(attract.pieces[i].x, rest[i][0], 1.0) << i;
        EXPECT_NEAR(attract.pieces[i].y, rest[i][1], 1.0) << i;
    }
    EXPECT_EQ(bounce_table[BOUNCE_LAST], 16);
}

// The four lines in the library's 8x8 font form two rows: label, then
// value. A label must end before its value begins, and each row should sit
// about the middle of the screen.
TEST(Attract, CreditRowsKeepLabelsClearOfValuesAndCentred)
{
    fake_data_install();
    struct Row {
        // `label` and `value` are indices into credit_lines, and the x values are where each text
        // starts.
        int label, label_x, value, value_x;
    };
    const Row rows[2] = {{2, 128, 3, 296}, {4, 104, 5, 264}};
    for (const Row &r : rows) {
        // At 8 pixels a character, a label in the first row may have 20 at most: 128 + 160 = 288
        // is left of 296. In the second row 20 would end at 264, exactly where the value starts,
        // so 19 is the limit there.
        const int label_end = r.label_x + text_length(font, credit_lines[r.label]);
        const int value_end = r.value_x + text_length(font, credit_lines[r.value]);
        EXPECT_LT(label_end, r.value_x) << credit_lines[r.label];
        EXPECT_NEAR((r.label_x + value_end) / 2, 320, 8) << credit_lines[r.value];
    }
    fake_data_remove();
}
