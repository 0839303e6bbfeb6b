// Preference files from anywhere: whatever is read is written back as a
// file that reads again to the same settings and progress.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kegway/levelset.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"

using namespace kegway;

static const char LIST[] = "Starter levels\r\nLEVELS01.DAT\r\nLEVELS02.DAT\r\nLEVELS03.DAT\r\n";

static void fresh_state()
{
    settings_reset();
    levelset_reset();
    level_list_parse(LIST, sizeof LIST - 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fresh_state();
    prefs_parse((const char *)data, (long)size);
    if (levelset.levlistnum < 0 || levelset.levlistnum >= LEVEL_LIST_ENTRIES)
        std::abort();
    const std::string text = prefs_text();
    fresh_state();
    if (!prefs_parse(text.data(), (long)text.size()) || prefs_text() != text)
        std::abort();
    return 0;
}
