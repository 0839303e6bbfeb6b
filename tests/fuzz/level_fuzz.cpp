// Level files from anywhere: both readers take any bytes; what they accept
// writes back and reads again to the same text, and plays through the rules
// for a while without reading past a table.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kegway/level.h"
#include "kegway/rules.h"

using namespace kegway;

enum { PLAY_TICKS = 400, CLICK_EVERY = 5 };

static void play_a_while(const Level &level, const uint8_t *data, size_t size)
{
    static Playfield pf;  // large; reused between inputs
    playfield_start(pf, level, 0);
    for (int t = 0; t < PLAY_TICKS; t++) {
        // Clicks on cells chosen by the input's bytes, inside and outside the grid.
        const uint8_t b = size ? data[t % size] : 0;
        TickInput in{};
        in.cell = CellPos{b % 12 - 1, (b / 12) % 20 - 1};
        in.left = t % CLICK_EVERY < 2;
        in.fast = b & 1;
        if (rules_tick(pf, in, false) != PLAY_ON)
            break;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (LevelReader reader : {LEVEL_GAME, LEVEL_EDITOR}) {
        Level level;
        if (level_parse((const char *)data, (long)size, reader, level) != LEVEL_OK)
            continue;
        for (const Point &p : level.points)
            if (p.direction < 0 || p.direction >= SIDES)
                std::abort();
        const std::string text = level_serialise(level);
        Level again;
        if (level_parse(text.data(), (long)text.size(), LEVEL_EDITOR, again) != LEVEL_OK ||
            level_serialise(again) != text)
            std::abort();
        if (reader == LEVEL_GAME)
            play_a_while(level, data, size);
    }
    return 0;
}
