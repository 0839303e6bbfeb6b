// The level-set game's own rules: start-level rows and their click bands,
// progress after a game, and where the ending text goes.
#include <gtest/gtest.h>

#include <climits>

#include "kegway/screen_game.h"

using namespace kegway;

TEST(StartLevel, StepFiveProgressTenOffersThreeRows)
{
    const std::vector<StartRow> rows = start_level_rows(10, 5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "New game (level one)");
    EXPECT_EQ(rows[1].text, "Level 6");
    EXPECT_EQ(rows[2].text, "Level 11");
    EXPECT_EQ(rows[0].y, 130);
    EXPECT_EQ(rows[1].y, 160);
    EXPECT_EQ(rows[2].y, 190);
    EXPECT_EQ(start_level_rows(4, 5).size(), 1u) << "progress short of a step";
    EXPECT_TRUE(start_level_rows(10, 0).empty()) << "a set without steps";
}

TEST(StartLevel, HugeProgressOffersOnlyTheRowsTheScreenShows)
{
    // A hand-edited progress must neither build rows without end nor
    // overflow the level numbers.
    for (int step : {1, 5, INT_MAX / 2, INT_MAX}) {
        const std::vector<StartRow> rows = start_level_rows(INT_MAX, step);
        ASSERT_FALSE(rows.empty()) << step;
        EXPECT_LE(rows.size(), (size_t)START_ROWS_SHOWN) << step;
        EXPECT_LE(rows.back().y + START_ROW_STEP, 480) << step;
        EXPECT_EQ(start_level_pick(320, 130 + START_ROW_STEP * START_ROWS_SHOWN, INT_MAX, step), -1)
            << "a row below the last one shown";
    }
    EXPECT_EQ(start_level_rows(INT_MAX, INT_MAX)[1].text, "Level 2147483648");
}

TEST(StartLevel, ClickBandsForStepFiveProgressTen)
{
    struct Case {
        int x, y, skip;
    } cases[] = {
        {320, 126, 0}, {320, 154, 0}, {320, 155, 5}, {320, 184, 5}, {320, 185, 10},
        {320, 214, 10}, {320, 215, -1}, {320, 125, -1}, {320, 60, -1},
        {221, 140, 0}, {220, 140, -1}, {419, 170, 5}, {420, 170, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(start_level_pick(c.x, c.y, 10, 5), c.skip) << c.x << "," << c.y;
}

TEST(Progress, FirstLevelOfTheBlockReachedIfFurther)
{
    struct Case {
        int level, step, before, after;
    } cases[] = {
        {7, 5, 0, 5},    // lost on level 7
        {3, 5, 0, 0},    // lost on level 3
        {30, 5, 0, 25},  // completed a 30-level set
        {7, 5, 10, 10},  // never lowered
        {6, 5, 0, 5},
        {5, 5, 0, 0},
        {12, 0, 0, 0},   // a set that keeps no progress
        {0, 5, 0, 0},    // no level played
    };
    for (const Case &c : cases)
        EXPECT_EQ(progress_after(c.level, c.step, c.before), c.after)
            << "level " << c.level << " step " << c.step;
}

TEST(Ending, BlockCentredOnItsWidestLine)
{
    int x, y;
    ending_origin(3, 200, x, y);
    EXPECT_EQ(y, 240 - 45);
    EXPECT_EQ(x, 220);
    ending_origin(1, 101, x, y);
    EXPECT_EQ(y, 225);
    EXPECT_EQ(x, 270);
}
