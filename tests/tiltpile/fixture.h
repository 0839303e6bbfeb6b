// A fresh game for each test of the game screen's side: the starting board
// from seed 1, a clear dust pile, and the samples it asks for recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tiltpile/game.h"

struct Played {
    int item, frequency;
    bool operator==(const Played &o) const { return item == o.item && frequency == o.frequency; }
};

extern std::vector<Played> played;

struct GameFixture : ::testing::Test {
    tiltpile::Game game{};
    tiltpile::Board &board = game.board;
    tiltpile::Particles &particles = game.particles;

    void SetUp() override;
    void TearDown() override;
};
