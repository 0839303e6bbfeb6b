// The rules of the mole game: pieces, laying and replacing, the queue, the
// mole's pace and cell changes, bonuses, winning, losing and the charge,
// and the events and outcome of a tick.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tunnelix/rules_levels.h"
#include "tunnelix/rules.h"

using namespace tunnelix;

namespace {

// An event as the tests write it down: its kind, cell and value.
struct Seen {
    EventKind kind;
    int col, row, value;
    // Vectors of Seen are compared with EXPECT_EQ, which needs this operator.
    bool operator==(const Seen &o) const
    {
        return kind == o.kind && col == o.col && row == o.row && value == o.value;
    }
};

std::vector<Seen> seen(const std::vector<Event> &events)
{
    std::vector<Seen> out;
    for (const Event &e : events)
        out.push_back({e.kind, e.col, e.row, e.value});
    return out;
}

// GoogleTest finds this function through the type's namespace and uses it when a comparison fails,
// so the message shows fields instead of raw bytes.
void PrintTo(const Seen &s, std::ostream *os)
{
    *os << "{kind " << (int)s.kind << " at " << s.col << "," << s.row << " value " << s.value << "}";
}

// A small ground set up by hand, without level_rules_setup, so each test controls the cells around
// the mole. The helpers act on the one Ground and add their events to the one list, which a test
// clears when it wants to look at a single action.
struct Rules_ : ::testing::Test {
    Ground r{};
    std::vector<Event> events;  // what the steps below raised since the last clear

    std::vector<Seen> heard() const { return seen(events); }
    void lay(int col, int row) { lay_piece_at(r, col, row, events); }
    void step() { mole_tick(r, events); }

    uint8_t &cell(int col, int row) { return r.cells[cell_index(col, row)]; }

    // Also called by tests in the middle of a loop to start a case afresh. The queue holds pieces
    // 1 to 6 in order, so a test knows which piece comes next, and speed 1 gives one mole step per
    // tick.
    void SetUp() override
    {
        r = Ground{};
        events.clear();
        for (uint8_t &c : r.cells)
            c = 1;  // plain soil everywhere
        for (int i = 0; i < 6; i++)
            r.piece_queue[i] = i + 1;
        for (int &c : r.piece_counters)
            c = 6;
        r.blocks_left = 5;
        r.mole_speed = 1;
    }

    // The mole at the end of a cell, about to leave it moving `moving`.
    void mole_leaving(int col, int row, int moving)
    {
        r.mole_col = col;
        r.mole_row = row;
        r.mole_exit = moving;
        // Directions count from up = 1 clockwise and a quarter turn is 64 units, so moving right
        // (2) gives heading 64.
        r.mole_heading = (moving - 1) * 64;
        // Step 63 is the last one in a cell, so with no wait and no start delay the next tick
        // takes the mole across the border.
        r.mole_step = 63;
        r.mole_wait = 0;
        r.start_delay = 0;
    }
};

}  // namespace

TEST(PieceTable, EachPieceLeadsTheMoleOnOrRefusesIt)
{
    // A column stands for the direction the mole is travelling, not the side it comes in by:
    // moving up into a right-bottom corner means entering from below, so it leaves to the right. N
    // means the piece is closed on that side.
    const int N = MOVE_NONE, U = MOVE_UP, R = MOVE_RIGHT, D = MOVE_DOWN, L = MOVE_LEFT;
    // exits for a mole entering moving up, right, down, left
    const int expected[8][4] = {
        {N, N, N, N},  // no piece
        {N, R, N, L},  // horizontal
        {U, N, D, N},  // vertical
        {U, R, D, L},  // cross
        {R, N, N, D},  // right-bottom
        {L, D, N, N},  // left-bottom
        {N, U, L, N},  // left-top
        {N, N, R, U},  // right-top
    };
    for (int piece = 0; piece < 8; piece++)
        for (int moving = U; moving <= L; moving++)
            EXPECT_EQ(piece_exit(piece, moving), expected[piece][moving - 1])
                << "piece " << piece << " moving " << moving;
}

TEST_F(Rules_, LayingOnPlainGroundTakesTheQueueHeadFreeOfCharge)
{
    lay(3, 2);
    // A cell byte holds the soil in its low half, the piece times 16 above it, and 0x80 once it is
    // dug: piece 1 on soil 1 is 0x10 + 0x01.
    EXPECT_EQ(cell(3, 2), 0x11);  // piece 1 on soil 1, not dug
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.alter_timer, 0);
    // The head is used up and the rest move forward one place, which leaves the last place for a
    // newly chosen piece.
    EXPECT_EQ(r.piece_queue[0], 2);
    EXPECT_EQ(r.piece_queue[4], 6);
    EXPECT_EQ(heard(), (std::vector<Seen>{{EventKind::LAID, 3, 2, 1}}));
}

TEST_F(Rules_, DugCellsRefuseAClickWithASound)
{
    cell(1, 1) = CELL_HOLE;
    cell(2, 1) = CELL_OBSTACLE;
    cell(3, 1) = 0xB1;  // a dug cross
    for (int col = 1; col <= 3; col++) {
        uint8_t before = cell(col, 1);
        events.clear();
        lay(col, 1);
        EXPECT_EQ(cell(col, 1), before);
        // A refused click must not use up the queue head either.
        EXPECT_EQ(r.piece_queue[0], 1);
        EXPECT_EQ(heard(), (std::vector<Seen>{{EventKind::REFUSED, col, 1, 0}}));
    }
}

TEST_F(Rules_, ReplacingChargesAtOnceAndPutsTheNewPieceInLater)
{
    // The timer starts at 150, 200 or 250 and the new piece goes in when it has counted down to 4,
    // which is 146, 196 or 246 frames later.
    const int frames_until_in[3] = {146, 196, 246};
    for (int difficulty = 0; difficulty < 3; difficulty++) {
        SCOPED_TRACE(difficulty);
        SetUp();
        r.difficulty = difficulty;
        cell(5, 5) = 0x21;  // an undug vertical piece
        lay(5, 5);
        EXPECT_EQ(heard(), (std::vector<Seen>{{EventKind::REPLACING, 5, 5, 1}}));
        EXPECT_EQ(cell(5, 5), 0x01) << "the old piece goes at once";
        EXPECT_EQ(r.score, -25);
        EXPECT_EQ(r.alter_timer, 150 + 50 * difficulty);
        EXPECT_EQ(std::string(r.message), "Alter block -25");
        EXPECT_EQ(r.message_timer, 300);
        // The waiting piece is kept already shifted into its place in the byte but without the
        // soil, which the cell still holds: 0x10 joins 0x01 to give 0x11.
        EXPECT_EQ(r.alter_piece, 1 << 4);
        for (int frame = 1; frame < frames_until_in[difficulty]; frame++)
            rules_frame(r);
        EXPECT_EQ(cell(5, 5), 0x01);
        rules_frame(r);
        EXPECT_EQ(cell(5, 5), 0x11);
        EXPECT_EQ(r.alter_timer, 4);
        // Four frames would bring the timer to 0; ten show that it stops there and does not go
        // negative.
        for (int i = 0; i < 10; i++)
            rules_frame(r);
        EXPECT_EQ(r.alter_timer, 0);
    }
}

TEST_F(Rules_, CountersForceTypesIntoTheQueueByPlacementCount)
{
    // Placements 6-14 append 1, 2, 3, 4, 5, 6, 1, 7, 2; the first five are random.
    const int forced[] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 1, 7, 2};
    for (int placement = 1; placement <= 14; placement++) {
        // Walks over fresh cells, (1, 1) for the first placement, (0, 2) for the ninth and (5, 2)
        // for the last, so that no placement turns into a replacement.
        lay(placement % 9, placement / 9 + 1);
        int appended = r.piece_queue[5];
        if (forced[placement - 1])
            EXPECT_EQ(appended, forced[placement - 1]) << "placement " << placement;
        else
            EXPECT_TRUE(appended >= 1 && appended <= 7) << "placement " << placement;
    }
}

TEST_F(Rules_, PaceFollowsTheSpeedUntilTheTargetIsReached)
{
    cell(4, 3) = 0x91;  // dug horizontal: the mole stays inside it for 63 steps
    // Indexed by speed, where a higher number is a slower mole: the ticks per step are speed / 2 +
    // 1, so speed 7 takes 4.
    const int ticks_per_step[8] = {0, 1, 2, 2, 3, 3, 4, 4};
    for (int speed = 1; speed <= 7; speed++) {
        for (int target_left : {5, 0}) {
            mole_leaving(4, 3, MOVE_RIGHT);
            // mole_leaving puts the mole at step 63; it is moved back to the start of the cell to
            // leave room for ten steps.
            r.mole_step = 0;
            r.mole_speed = r.mole_wait = speed;
            r.blocks_left = target_left;
            int ticks = 0;
            while (r.mole_step < 10)
                ticks++, step();
            // Once the target is reached only the wait already loaded delays a step.
            int expected = target_left ? ticks_per_step[speed] * 10 : ticks_per_step[speed] + 9;
            EXPECT_EQ(ticks, expected) << "speed " << speed << " left " << target_left;
        }
    }
}

TEST_F(Rules_, StartDelayHoldsTheMoleAndOffGroundDoesNothing)
{
    mole_leaving(4, 3, MOVE_UP);
    r.mole_step = 0;
    r.start_delay = 3;
    // The tick that brings the delay to 0 does not move the mole yet; its first step comes on the
    // tick after.
    for (int i = 0; i < 3; i++)
        step();
    EXPECT_EQ(r.mole_step, 0);
    EXPECT_EQ(r.start_delay, 0);
    step();
    EXPECT_EQ(r.mole_step, 1);

    // Columns run from 0 to 8, so 9 is off the ground and the tick must leave the mole's step
    // alone.
    r.mole_col = 9;
    step();
    EXPECT_EQ(r.mole_step, 1);
}

TEST_F(Rules_, EnteringACellDigsItScoresAndTurnsInCorners)
{
    for (int difficulty = 0; difficulty < 3; difficulty++) {
        SCOPED_TRACE(difficulty);
        SetUp();
        r.difficulty = difficulty;
        cell(2, 3) = 0x91;         // dug horizontal, the mole in it moving right
        cell(3, 3) = 0x51;         // undug corner left-bottom: right -> down
        mole_leaving(2, 3, MOVE_RIGHT);
        step();
        EXPECT_EQ(r.mole_col, 3);
        EXPECT_EQ(r.mole_row, 3);
        EXPECT_EQ(r.mole_exit, MOVE_DOWN);
        // The heading is still that of the direction of entry; the exit already says down, and the
        // turn is made over the steps that follow.
        EXPECT_EQ(r.mole_heading, 64);
        EXPECT_EQ(r.mole_step, 0);
        // Digging sets 0x80 and keeps the piece and the soil: 0x51 becomes 0xD1.
        EXPECT_EQ(cell(3, 3), 0xD1);
        // A dug cell earns 150, plus 100 for each difficulty step: 150, 250 and 350.
        EXPECT_EQ(r.score, 150 + 100 * difficulty);
        EXPECT_EQ(r.blocks_left, 4);
        EXPECT_EQ(heard(), (std::vector<Seen>{{EventKind::LEFT_CELL, 2, 3, 0}}));
        EXPECT_EQ(r.dig_passes[cell_index(2, 3)], 1);

        // The corner turns the heading one unit per step, toward "down".
        for (int i = 0; i < 63; i++)
            step();
        EXPECT_EQ(r.mole_step, 63);
        // Sixty-three steps turn 64 into 127, one unit short of 128, the heading for down.
        EXPECT_EQ(r.mole_heading, 127);
        step();  // into (3, 4), plain ground: the game is lost there
        // The corner was crossed from end to end and counts 2, while (2, 3), where the test placed
        // the mole at its last step, counted 1.
        EXPECT_EQ(r.dig_passes[cell_index(3, 3)], 2);
    }
}

TEST_F(Rules_, EveryCellAfterTheTargetEarnsMore)
{
    r.difficulty = 2;
    r.blocks_left = 0;
    cell(2, 3) = 0x91;
    cell(3, 3) = 0x11;
    mole_leaving(2, 3, MOVE_RIGHT);
    step();
    // The basic 150, then 2 * 100 for the difficulty and 150 for a cell beyond the target.
    EXPECT_EQ(r.score, 150 + 200 + 150);
    // The count stays at 0 with further cells; -1 is kept for a level that is won.
    EXPECT_EQ(r.blocks_left, 0);
    EXPECT_EQ(r.mole_wait, 1);
}

TEST_F(Rules_, CrossRepassesEarnBonusesTheFifthAndTenthMore)
{
    // High enough that twelve passes do not reach the target, after which each cell would earn
    // another 150 and upset the sums.
    r.blocks_left = 100;
    cell(3, 3) = 0x91;  // dug horizontal to start from
    cell(4, 3) = 0x31;  // undug cross
    struct Pass {
        int bonus;
        const char *message;
        bool applause;
    };
    // The first pass digs the cross and earns no bonus; the eleven after it are repasses. The
    // fifth repass pays 10000 and the tenth 50000 in place of the usual 2000, and the eleventh is
    // back to 2000.
    const Pass passes[] = {
        {0, "", false},
        {2000, "Cross bonus +2000", false},  {2000, "Cross bonus +2000", false},
        {2000, "Cross bonus +2000", false},  {2000, "Cross bonus +2000", false},
        {10000, "FIVE crosses +10000", true}, {2000, "Cross bonus +2000", false},
        {2000, "Cross bonus +2000", false},  {2000, "Cross bonus +2000", false},
        {2000, "Cross bonus +2000", false},  {50000, "TEN crosses +50000", true},
        {2000, "Cross bonus +2000", false},
    };
    for (const Pass &p : passes) {
        // Cleared for each pass, as most messages are the same and an old one could pass for a new
        // one.
        r.message[0] = 0;
        events.clear();
        int before = r.score;
        // Puts the mole back in front of the cross without touching the cells or the cross count,
        // so the repasses add up.
        mole_leaving(3, 3, MOVE_RIGHT);
        step();
        ASSERT_EQ(r.mole_col, 4);
        // The 150 for entering the cell is paid on repasses too, with the bonus on top.
        EXPECT_EQ(r.score - before, 150 + p.bonus);
        EXPECT_EQ(std::string(r.message), p.message);
        EXPECT_EQ(r.cross_repass, p.bonus ? 1 : 0);
        std::vector<Seen> expected = {{EventKind::LEFT_CELL, 3, 3, 0}};
        if (p.bonus)
            expected.push_back({p.applause ? EventKind::BIG_BONUS : EventKind::BONUS, 4, 3, p.bonus});
        EXPECT_EQ(heard(), expected);
    }
    // Twelve passes but eleven counted: the one that dug the cross is not a repass.
    EXPECT_EQ(r.cross_count, 11);
}

TEST_F(Rules_, HaltingWinsWithTheTargetReachedAndLosesOtherwise)
{
    struct Case {
        const char *what;
        int col, row, moving;
        uint8_t next;  // the cell ahead, when on the ground
    } cases[] = {
        {"edge", 8, 3, MOVE_RIGHT, 0},
        {"closed side", 4, 3, MOVE_RIGHT, 0x21},  // vertical: refuses a mole moving right
        {"no piece", 4, 3, MOVE_UP, 0x01},
        {"obstacle", 5, 3, MOVE_DOWN, CELL_OBSTACLE},
        {"panel corner", 1, 1, MOVE_UP, 0},
    };
    for (const Case &c : cases) {
        for (int left : {0, 3}) {
            SCOPED_TRACE(std::string(c.what) + (left ? " lost" : " won"));
            SetUp();
            r.blocks_left = left;
            cell(4, 4) = 0x31;  // an undug cross where the old program parked the mole
            // The mole needs a dug piece that lets it travel its way: a horizontal one, 0x91, for
            // left and right, and with 0x20 added a cross, 0xB1, for up and down.
            cell(c.col, c.row) = 0x91 | (c.moving == MOVE_UP || c.moving == MOVE_DOWN ? 0x20 : 0);
            // Column and row offsets indexed by direction: up is 1, right 2, down 3 and left 4,
            // with index 0 not used by these cases.
            static const int dcol[] = {0, 0, 1, 0, -1}, drow[] = {0, -1, 0, 1, 0};
            int ncol = c.col + dcol[c.moving], nrow = c.row + drow[c.moving];
            // In the edge case the cell ahead is in column 9, outside the array, so nothing may be
            // written there.
            if (on_ground(ncol, nrow))
                cell(ncol, nrow) = c.next;
            mole_leaving(c.col, c.row, c.moving);
            step();

            EXPECT_EQ(r.mole_col, c.col) << "the halted mole stays where it was";
            EXPECT_EQ(r.mole_row, c.row);
            // Halting earns nothing, won or lost, and the cross at (4, 4) must stay undug.
            EXPECT_EQ(r.score, 0);
            EXPECT_EQ(cell(4, 4), 0x31);
            if (left == 0) {
                // The win is recorded as -1 rather than 0, so a target reached with the mole still
                // moving can be told from a finished level.
                EXPECT_EQ(r.blocks_left, -1);
                EXPECT_EQ(r.start_delay, 10000);
                EXPECT_EQ(ground_outcome(r), Outcome::WON);
                EXPECT_TRUE(heard().empty()) << "no LEFT_CELL either: the mole stays";
            } else {
                EXPECT_EQ(r.blocks_left, 3);
                EXPECT_EQ(ground_outcome(r), Outcome::LOST);
                EXPECT_EQ(heard(), (std::vector<Seen>{{EventKind::STUCK, c.col, c.row, 0}}));
            }
        }
    }
}

TEST_F(Rules_, AWonMoleTakesNoFurtherStep)
{
    r.blocks_left = 0;
    cell(8, 3) = 0x91;
    mole_leaving(8, 3, MOVE_RIGHT);
    step();
    // The halt loads a start delay of 10000, far longer than these 500 ticks, so the mole must not
    // have taken a step.
    for (int i = 0; i < 500; i++)
        step();
    EXPECT_EQ(r.mole_step, 0);
    EXPECT_EQ(r.blocks_left, -1);
}

// A charge falls on a cell that holds a piece without the 0x80 mark, and costs 200.
TEST_F(Rules_, UndugPiecesAreChargedCellByCell)
{
    cell(1, 1) = 0x11;       // undug: charged
    cell(5, 1) = 0xA1;       // dug: free
    cell(0, 4) = 0x71;       // undug: charged
    cell(8, 6) = 0x31;       // undug: charged
    cell(2, 2) = CELL_HOLE;  // no piece
    r.score = 1000;
    // The events come row by row, so (1, 1) precedes (0, 4) although its column is higher.
    EXPECT_EQ(seen(charge_undug_pieces(r)), (std::vector<Seen>{{EventKind::CHARGED, 1, 1, 200},
                                                               {EventKind::CHARGED, 0, 4, 200},
                                                               {EventKind::CHARGED, 8, 6, 200}}));
    // Three pieces at 200 take 600 off the 1000.
    EXPECT_EQ(r.score, 400);
}

// The one call a screen makes each tick: the click first, then the mole,
// with what they raised and how the level stands after it.
TEST_F(Rules_, ATickGivesItsEventsInOrderAndTheLevelsOutcome)
{
    cell(4, 4) = 0x91;  // the mole leaves this dug horizontal piece moving right
    // While a replacement runs, a click is refused with the cell given as (-1, -1), even if it was
    // on good ground. A click off the ground raises no event at all. The mole still moves in the
    // same tick in either case.
    struct Case {
        const char *what;
        TickInput in;
        int alter_timer, blocks_left;
        uint8_t ahead;  // cell (5, 4)
        std::vector<Seen> events;
        Outcome outcome;
    } cases[] = {
        {"a piece laid, the mole on", {true, 2, 2}, 0, 3, 0x11,
         {{EventKind::LAID, 2, 2, 1}, {EventKind::LEFT_CELL, 4, 4, 0}}, Outcome::PLAY_ON},
        {"a click refused anywhere while replacing", {true, 2, 2}, 9, 3, 0x11,
         {{EventKind::REFUSED, -1, -1, 0}, {EventKind::LEFT_CELL, 4, 4, 0}}, Outcome::PLAY_ON},
        {"a click off the ground, the mole stuck", {true, -1, -1}, 0, 3, 0x21,
         {{EventKind::STUCK, 4, 4, 0}}, Outcome::LOST},
        {"no click, the mole stops with the target met", {false, 2, 2}, 0, 0, 0x21, {}, Outcome::WON},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one Ground, so the mole, the timer, the target, the lost flag and the
        // two cells are set again before each tick; the third case leaves the level lost.
        mole_leaving(4, 4, MOVE_RIGHT);
        r.alter_timer = c.alter_timer;
        r.blocks_left = c.blocks_left;
        r.lost = false;
        cell(5, 4) = c.ahead;
        cell(2, 2) = 0x01;
        const TickResult t = rules_tick(r, c.in);
        EXPECT_EQ(seen(t.events), c.events);
        EXPECT_EQ(t.outcome, c.outcome);
    }
    // A level won stays won, and its mole at rest, on the ticks that follow.
    const TickResult after = rules_tick(r, TickInput{false, -1, -1});
    EXPECT_EQ(after.outcome, Outcome::WON);
    EXPECT_TRUE(after.events.empty());
}

// The delays fit 1000 - 50 * level - 200 * difficulty with a floor of 200: level 12 at difficulty
// 2 would reach 0 and gets 200. The speed does not go below 1, and the blocks are 8 + 2 * level
// with no upper limit among these cases.
TEST(StartValues, FollowLevelAndDifficulty)
{
    struct Case {
        int level, difficulty, delay, speed, blocks;
    } cases[] = {
        {1, 0, 950, 7, 10},  {1, 1, 750, 6, 10},  {1, 2, 550, 5, 10},
        {3, 1, 650, 5, 14},  {12, 0, 400, 1, 32}, {12, 1, 200, 1, 32},
        {12, 2, 200, 1, 32}, {16, 0, 200, 1, 40}, {30, 2, 200, 1, 68},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(start_delay_for(c.level, c.difficulty), c.delay) << c.level << "/" << c.difficulty;
        EXPECT_EQ(mole_speed_for(c.level, c.difficulty), c.speed) << c.level << "/" << c.difficulty;
        EXPECT_EQ(blocks_for(c.level), c.blocks) << c.level;
    }
}

TEST(TwoGames, PlayedSideBySideEachMatchesOnePlayedAlone)
{
    Ground a{}, b{};
    a.level = 1;
    b.level = 2;
    level_rules_setup(a);
    level_rules_setup(b);
    // Copied after set-up, so this game starts with the same random queue as the first one.
    Ground alone = a;
    // Clicks on every 40th tick, 75 times in 3000 ticks, on cells that depend on the tick alone.
    // The shift makes the second game click elsewhere, so the two games really differ.
    auto input = [](int t, int shift) { return TickInput{t % 40 == 0, (t + shift) % 9, (t + shift) % 7}; };
    // The games take turns tick by tick; if they shared any changing state, such as one source of
    // random pieces, the second would disturb the first and it would no longer match the game
    // played alone.
    for (int t = 0; t < 3000; t++) {
        rules_tick(a, input(t, 0));
        rules_tick(b, input(t, 4));
    }
    for (int t = 0; t < 3000; t++)
        rules_tick(alone, input(t, 0));
    EXPECT_EQ(std::memcmp(a.cells, alone.cells, sizeof a.cells), 0);
    EXPECT_EQ(std::memcmp(a.piece_queue, alone.piece_queue, sizeof a.piece_queue), 0);
    EXPECT_EQ(a.score, alone.score);
    EXPECT_EQ(a.mole_col, alone.mole_col);
    EXPECT_EQ(a.mole_row, alone.mole_row);
    EXPECT_EQ(ground_outcome(a), ground_outcome(alone));
}
