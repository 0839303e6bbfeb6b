// The levels: layouts on the ground, names, soils and the level palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tunnelix/rules_levels.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/rules.h"

using namespace tunnelix;

namespace {

// A cell the layout fills. The high half of the byte holds the piece, so 0x20 is an undug vertical
// piece and 0x30 an undug cross.
struct Placed {
    int col, row;
    uint8_t byte;  // with soil 0: the level's soil is added by the test
};

// What a level's set-up must produce. Headings count 256 to the full turn, clockwise from up: 0 is
// up, 64 right, 128 down and 192 left.
struct LayoutCase {
    int level;
    int start_col, start_row, exit, heading;
    std::vector<Placed> placed;  // obstacles and pieces
};

}  // namespace

TEST(Levels, EachLayoutPutsStartObstaclesAndPiecesOnTheGround)
{
    const uint8_t O = CELL_OBSTACLE;
    // Levels 11 and 37 share one layout, which checks that levels past the tenth get it too.
    const std::vector<LayoutCase> cases = {
        {1, 2, 4, MOVE_UP, 0, {{6, 2, O}, {2, 3, 0x20}}},
        {2, 4, 2, MOVE_DOWN, 128, {{4, 5, O}, {6, 1, 0x30}, {2, 5, 0x30}}},
        {3, 7, 3, MOVE_LEFT, 192, {{3, 3, O}, {4, 2, O}, {4, 4, O}}},
        {4, 2, 0, MOVE_RIGHT, 64, {{5, 0, O}, {5, 1, O}, {3, 5, O}, {3, 6, O}, {3, 1, 0x30}}},
        {5, 6, 3, MOVE_LEFT, 192, {{4, 2, 0x30}, {5, 2, 0x30}, {4, 3, 0x30}, {5, 3, 0x30}}},
        {6, 1, 5, MOVE_RIGHT, 64, {{3, 2, O}, {5, 2, O}, {3, 4, O}, {5, 4, O}}},
        {7, 4, 2, MOVE_DOWN, 128,
         {{2, 1, 0x20}, {2, 2, 0x20}, {2, 3, 0x20}, {6, 1, 0x20}, {6, 2, 0x20}, {6, 3, 0x20}}},
        {8, 4, 6, MOVE_LEFT, 192, {{2, 4, O}, {3, 4, O}, {4, 4, O}, {5, 4, O}, {6, 4, O}}},
        {9, 4, 3, MOVE_UP, 0, {{2, 4, O}, {6, 4, O}, {4, 2, 0x30}}},
        {10, 7, 1, MOVE_LEFT, 192,
         {{6, 1, 0x70}, {6, 0, 0x40}, {7, 0, 0x10}, {8, 0, 0x50}, {8, 1, 0x20}}},
        {11, 4, 3, MOVE_UP, 0, {{4, 1, O}, {4, 5, O}, {2, 3, O}, {6, 3, O}}},
        {37, 4, 3, MOVE_UP, 0, {{4, 1, O}, {4, 5, O}, {2, 3, O}, {6, 3, O}}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Ground r{};
        r.level = c.level;
        r.difficulty = 1;
        level_rules_setup(r);
        const int soil = level_soil(c.level);

        // Builds the whole expected ground, so that a stray piece in a cell the case does not name
        // is caught as well.
        uint8_t expected[GROUND_CELLS];
        std::memset(expected, soil, sizeof expected);
        // Two cells in the top left corner and two in the bottom right hold 0 instead of soil.
        expected[cell_index(0, 0)] = expected[cell_index(1, 0)] = 0;
        expected[cell_index(7, 6)] = expected[cell_index(8, 6)] = 0;
        // An obstacle is a complete byte and takes no soil, whereas a piece is combined with it:
        // 0x30 on level 2, with soil 2, becomes 0x32.
        for (const Placed &p : c.placed)
            expected[cell_index(p.col, p.row)] = p.byte == O ? O : (uint8_t)(p.byte | soil);
        expected[cell_index(c.start_col, c.start_row)] = CELL_HOLE;
        for (int i = 0; i < GROUND_CELLS; i++)
            EXPECT_EQ(r.cells[i], expected[i]) << "cell " << i % 9 << "," << i / 9;

        EXPECT_EQ(r.mole_col, c.start_col);
        EXPECT_EQ(r.mole_row, c.start_row);
        EXPECT_EQ(r.mole_exit, c.exit);
        EXPECT_EQ(r.mole_heading, c.heading);
    }
}

TEST(Levels, SetUpAppliesTheStartValues)
{
    // Leftovers of an earlier level are planted first, to tell what set-up clears from the score,
    // which it must keep.
    Ground r{};
    r.level = 3;
    r.difficulty = 2;
    r.score = 1234;
    r.cross_count = 4;
    r.alter_timer = 9;
    r.dig_passes[10] = 3;
    level_rules_setup(r);
    // The delay loses 200 for each difficulty step and 50 for each level: 1000 - 2 * 200 - 3 * 50
    // = 450.
    EXPECT_EQ(r.start_delay, 1000 - 400 - 150);
    EXPECT_EQ(r.mole_speed, 4);
    EXPECT_EQ(r.mole_wait, 4);
    EXPECT_EQ(r.blocks_left, 14);
    EXPECT_EQ(r.score, 1234) << "the score carries over";
    EXPECT_EQ(r.cross_count, 0);
    EXPECT_EQ(r.alter_timer, 0);
    EXPECT_EQ(r.dig_passes[10], 0);
    EXPECT_EQ(r.message_timer, 600);
    // The queue is filled at random, so just the range of the piece types can be checked.
    for (int i = 0; i < 6; i++)
        EXPECT_TRUE(r.piece_queue[i] >= 1 && r.piece_queue[i] <= 7);
    for (int t = 1; t <= 7; t++)
        EXPECT_EQ(r.piece_counters[t], 6);
}

// Level 13 is the one name in these cases without its number in front; from 21 on a plain "Level"
// and the number take over.
TEST(Levels, NamesUpToTwentyThenNumbers)
{
    struct Case {
        int level;
        const char *message;
    } cases[] = {
        {1, "1: The Garden"},        {2, "2: Farmer's Field"},  {7, "7: Its..."},
        {10, "10: Mole's Den"},      {12, "12: Dial-a-Mole"},   {13, "Mole in a suitcase"},
        {14, "14: It's a hole"},     {18, "18: The GPF"},       {20, "20: Mole Heaven"},
        {21, "Level 21"},            {105, "Level 105"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(level_message(c.level), c.message);
}

TEST(Levels, SixSoilsTakeTurns)
{
    const int expected[] = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1};
    for (int level = 1; level <= 13; level++)
        EXPECT_EQ(level_soil(level), expected[level - 1]) << level;
    // Three full rounds of six end at level 18, so 19 starts again with soil 1.
    EXPECT_EQ(level_soil(19), 1);
}

TEST(Levels, UpperHalfOfThePaletteIsDarkerOnOddLevelsBrighterOnEven)
{
    PALETTE base, odd, even;
    for (int i = 0; i < 256; i++)
        base[i] = RGB{(unsigned char)(i % 64), (unsigned char)((i * 7) % 64), 40, 0};
    make_level_palette(base, 3, odd);
    make_level_palette(base, 4, even);
    for (int i = 0; i < 128; i++) {
        EXPECT_EQ(odd[i].r, base[i].r);
        EXPECT_EQ(even[i].g, base[i].g);
    }
    for (int i = 129; i < 256; i++) {
        const RGB &b = base[i - 128];
        // Two separate integer divisions give roughly three quarters and round down twice: 63
        // gives 31 + 15 = 46, where 63 * 3 / 4 would give 47. The constant blue of 40 gives 20 +
        // 10 = 30.
        EXPECT_EQ(odd[i].r, b.r / 2 + b.r / 4) << i;
        EXPECT_EQ(odd[i].g, b.g / 2 + b.g / 4) << i;
        EXPECT_EQ(odd[i].b, 30) << i;
        // Doubling stops at 63, the highest value of a palette component, so the blue of 40 ends
        // at 63 instead of 80.
        EXPECT_EQ(even[i].r, std::min(63, 2 * b.r)) << i;
        EXPECT_EQ(even[i].b, 63) << i;
    }
    // Entry 128 has a fixed colour on odd and even levels alike, which is why the loop above
    // starts at 129.
    for (const RGB *p : {&odd[128], &even[128]}) {
        EXPECT_EQ(p->r, 54);
        EXPECT_EQ(p->g, 20);
        EXPECT_EQ(p->b, 0);
    }
}

TEST(Levels, FirstLevelIsWonByDiggingTheTargetThenTheNextFollows)
{
    // From the start hole in (2, 4) up, right along row 1 and down column 7:
    // eleven cells, one more than level 1 asks for.
    struct Lay {
        int col, row, piece;
    } path[] = {
        {2, 2, PIECE_VERTICAL},   {2, 1, PIECE_CORNER_RB},  {3, 1, PIECE_HORIZONTAL},
        {4, 1, PIECE_HORIZONTAL}, {5, 1, PIECE_HORIZONTAL}, {6, 1, PIECE_HORIZONTAL},
        {7, 1, PIECE_CORNER_LB},  {7, 2, PIECE_VERTICAL},   {7, 3, PIECE_VERTICAL},
        {7, 4, PIECE_VERTICAL},
    };
    Ground r{};
    r.level = 1;
    r.difficulty = 0;
    level_rules_setup(r);
    std::vector<Event> events;
    for (const Lay &l : path) {
        // Overwrites the queue head before laying, so the path does not depend on the random
        // queue.
        r.piece_queue[0] = l.piece;
        lay_piece_at(r, l.col, l.row, events);
    }
    int ticks = 0;
    // The tick limit ends the loop should the mole neither win nor lose; the checks below then
    // fail instead of the test hanging.
    while (ground_outcome(r) == Outcome::PLAY_ON && ticks < 100000)
        mole_tick(r, events), ticks++;
    EXPECT_EQ(ground_outcome(r), Outcome::WON);
    // Reaching the target leaves 0 here; -1 is set when the mole then halts and the level is won.
    EXPECT_EQ(r.blocks_left, -1);
    EXPECT_EQ(r.mole_col, 7);
    EXPECT_EQ(r.mole_row, 4);
    EXPECT_EQ(r.score, 10 * 150 + 150 + 150);  // the eleventh cell is past the target
    // The mole has dug the ten laid pieces and the vertical one the layout puts at (2, 3), so
    // nothing is left to charge.
    EXPECT_TRUE(charge_undug_pieces(r).empty());
    // 950 ticks of waiting, 4 ticks a step through the hole and nine cells;
    // the tenth meets the target after its first step, and from then on the
    // mole takes a step every tick.
    EXPECT_EQ(ticks, 950 + 10 * 64 * 4 + (4 + 63) + 64);

    // The next level is set up on the same Ground, which is how the score of 1800 carries over
    // while the target and the mole start anew.
    r.level++;
    level_rules_setup(r);
    EXPECT_EQ(r.score, 1800);
    EXPECT_EQ(r.blocks_left, 12);
    EXPECT_EQ(r.mole_col, 4);
    EXPECT_EQ(r.mole_row, 2);
}
