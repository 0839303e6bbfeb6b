// Level lists from anywhere: entries stay within their buffers and free of
// line breaks, and every path and name built from them is terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kegway/levelset.h"

using namespace kegway;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    levelset_reset();
    level_list_parse((const char *)data, (long)size);
    for (int i = 0; i < LEVEL_LIST_ENTRIES; i++) {
        const char *entry = levelset.level_list[i];
        const size_t n = strnlen(entry, LEVEL_LIST_TEXT);
        if (n >= LEVEL_LIST_TEXT)
            std::abort();
        for (size_t k = 0; k < n; k++)
            if ((unsigned char)entry[k] < 32 || (unsigned char)entry[k] > 127)
                std::abort();
    }
    // Round the whole list and back through next_level_set.
    levelset.levlistnum = 0;
    for (int step = 0; step <= LEVEL_LIST_ENTRIES; step++) {
        if (strnlen(level_set_path(), LEVEL_LIST_TEXT) >= LEVEL_LIST_TEXT)
            std::abort();
        (void)strlen(current_level_set_name());
        next_level_set();
        if (levelset.levlistnum < 0 || levelset.levlistnum >= LEVEL_LIST_ENTRIES)
            std::abort();
    }
    return 0;
}
