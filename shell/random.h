// Random numbers that live in a game's state: a small generator (PCG32)
// seeded on purpose, so a session replays exactly from its seed.
#pragma once

#include <cstdint>

struct Random {
    uint64_t state = 0x853c49e6748fea9bULL;
};

inline void random_seed(Random &r, uint64_t seed)
{
    r.state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
}

inline uint32_t random_next(Random &r)
{
    const uint64_t old = r.state;
    r.state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t shifted = (uint32_t)(((old >> 18) ^ old) >> 27);
    const uint32_t rot = (uint32_t)(old >> 59);
    return (shifted >> rot) | (shifted << ((32 - rot) & 31));
}

// 0 to n - 1 (n above 0), evenly enough for games.
inline int random_below(Random &r, int n)
{
    return (int)(random_next(r) % (uint32_t)n);
}
