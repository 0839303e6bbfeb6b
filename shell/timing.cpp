#include "timing.h"

#include <allegro.h>

Timing timing;

void timing_reset()
{
    timing.tick_count = 0;
    timing.pages_to_refresh = 0;
}

void tick_handler()
{
    timing.tick_count++;
}
END_OF_FUNCTION(tick_handler)

void switch_handler()
{
    timing.pages_to_refresh = 2;
}
END_OF_FUNCTION(switch_handler)

void clock_start(int period)
{
    LOCK_FUNCTION(tick_handler);
    timing.tick_count = 0;
    install_int_ex(tick_handler, period);
}

void clock_stop()
{
    remove_int(tick_handler);
}

void idle_rest()
{
    rest(1);
}

void wait_for_tick()
{
    while (timing.tick_count <= 0)
        idle_rest();
}
