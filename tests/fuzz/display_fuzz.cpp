// display.txt from anywhere: whatever is read is a setting the shell can
// place, and writes back to text that reads again to the same settings;
// and every pointer position on the placed picture maps into it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/display_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DisplaySettings s;
    display_settings_parse(std::string((const char *)data, size), s);
    if (s.scale != SCALE_FIT && (s.scale < SCALE_LARGEST || s.scale > SCALE_MAX))
        std::abort();
    const std::string text = display_settings_text(s);
    DisplaySettings back{!s.window, 5};
    display_settings_parse(text, back);
    if (back.window != s.window || back.scale != s.scale || display_settings_text(back) != text)
        std::abort();
    // A desktop size from the input's first bytes.
    const int w = size > 1 ? (data[0] | data[1] << 8) : 0, h = size > 3 ? (data[2] | data[3] << 8) : 0;
    const Placement p = place_picture(w, h, s);
    if (p.pic_w < 640 || p.pic_h < 480 || p.pic_x < 0 || p.pic_y < 0 || p.pic_x + p.pic_w > p.mode_w ||
        p.pic_y + p.pic_h > p.mode_h)
        std::abort();
    int x, y;
    picture_point(p, w - 1, -h, x, y);
    if (x < 0 || x > 639 || y < 0 || y > 479)
        std::abort();
    return 0;
}
