#include "shell/palette.h"

#include "shell/input.h"

void palette_show(const RGB *pal)
{
    set_palette_range(pal, 0, PAL_SIZE - 1, input_replaying_fast() ? FALSE : TRUE);
}

void retrace_wait()
{
    if (!input_replaying_fast())
        vsync();
}
