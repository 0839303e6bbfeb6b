// CONTROL texts from anywhere: the first-line readers and the ending lines
// stay within the bytes they are given.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kegway/levelset.h"

using namespace kegway;

enum { MOST_ENDING_LINES = 64, TITLE_MAX = 255 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer's bytes carry no terminator, so every reader is handed the length with them.
    const char *text = (const char *)data;
    const ControlLine line = control_first_line(text, (long)size);
    const std::string title = control_title(text, (long)size);
    if (line.title.size() > TITLE_MAX || title.size() > TITLE_MAX)
        std::abort();
    // The low bit of the input's length supplies the second argument, so inputs try both 0 and 1.
    const int levels = control_set_levels(line, (int)(size & 1));
    if (levels != 0 && levels != line.level_count)
        std::abort();
    std::string lines[MOST_ENDING_LINES];
    const int n = control_ending_lines(text, (long)size, lines, MOST_ENDING_LINES);
    if (n < 0 || n > MOST_ENDING_LINES)
        std::abort();
    // Each of the n reported lines must hold text; slots from n on are not looked at.
    for (int i = 0; i < n; i++)
        if (lines[i].empty())
            std::abort();
    return 0;
}
