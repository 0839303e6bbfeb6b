/*
 * Routes the game's sound requests into a list that tests can read, and gives each test a fresh
 * board and particles.
 */
#include "fixture.h"

#include "tiltpile/sound.h"

using namespace tiltpile;

std::vector<Played> played;

static void record(int item, int frequency)
{
    played.push_back({item, frequency});
}

void GameFixture::SetUp()
{
    played.clear();
    sounds = Sounds{record, 0};
    board = board_new(1);
    ASSERT_EQ(particles_open(particles), 0);
}

void GameFixture::TearDown()
{
    particles_close(particles);
    sounds = Sounds{};
}
