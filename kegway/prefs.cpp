#include "kegway/prefs.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kegway/levelset.h"
#include "kegway/settings.h"
#include "shell/saves.h"
#include "shell/textfile.h"

namespace kegway {

static const char PREFS_FILE[] = "KDATA/KPREFS.TXT";
static const char HEADER[] = "Kegway V1.0 Preferences file";
static const char PROGRESS_KEY[] = "progress";
static const char BAD_PROGRESS[] = "Invalid progress in KPREFS.TXT, reset to 0";

enum {
    PREFS_FILE_MAX = 4096,
    LAST_LINE_START = 3999,  // lines starting later are not read
    LEVLISTNUM_LIMIT = LEVEL_LIST_ENTRIES
};

// The progress check value: two multipliers, an addend and a 16-bit mask.
// Changing any of them makes every stored progress line fail once.
enum : uint32_t {
    CHECK_FIRST_FACTOR = 7,
    CHECK_SECOND_FACTOR = 13,
    CHECK_ADDEND = 1984,
    CHECK_MASK = 0x5a3c
};

int progress_check_value(int p0, int p1, int p2)
{
    // Wraps at 32 bits like the signed sum it stands for, without its overflow.
    const uint32_t sum = (uint32_t)p0 * CHECK_FIRST_FACTOR + (uint32_t)p1 * CHECK_SECOND_FACTOR +
                         (uint32_t)(p2 / 2) + CHECK_ADDEND;
    return (int)(sum ^ CHECK_MASK);
}

// The settings that are plain numbers, in the order they are written.
struct NumberKey {
    const char *key;
    int Settings::*value;
};
static const NumberKey NUMBER_KEYS[] = {
    {"fliptype", &Settings::fliptype},
    {"modvol", &Settings::modvol},
    {"sndvol", &Settings::sndvol},
    {"mousespeed", &Settings::mousespeed},
    {"backbrightness", &Settings::backbrightness},
    {"pathbrightness", &Settings::pathbrightness},
    {"barrelsbrightness", &Settings::barrelsbrightness},
    {"pointerbrightness", &Settings::pointerbrightness},
    {"panelbrightness", &Settings::panelbrightness},
    {"textbrightness", &Settings::textbrightness},
};

// The value of a "key=value" line: the number one character after the key.
static int line_value(const char *line, const char *key)
{
    const size_t n = std::strlen(key);
    // A key that ends its line has no value; never read into the next line.
    return line[n] ? text_decimal(line + n + 1) : 0;
}

// The progress line: progress values of list entries 0, 1, ... and last
// the check value, separated by commas and ended by ';' or the line end.
static bool parse_progress(const char *line)
{
    const size_t key = std::strlen(PROGRESS_KEY);
    int numbers[LEVEL_LIST_ENTRIES + 1] = {};
    int count = 0;
    bool too_many = false;
    if (line[key]) {
        for (const char *s = line + key + 1;;) {
            if (count <= LEVEL_LIST_ENTRIES)
                numbers[count] = text_decimal(s);
            else
                too_many = true;
            count++;
            const char *comma = std::strchr(s, ',');
            const char *stop = std::strchr(s, ';');
            if (!comma || (stop && stop < comma))
                break;
            s = comma + 1;
        }
    }
    std::memset(levelset.progress, 0, sizeof levelset.progress);
    if (count == 0 || too_many)
        return false;
    const int values = count - 1;
    for (int i = 0; i < values; i++)
        levelset.progress[i] = numbers[i];
    const int *p = levelset.progress;
    if (progress_check_value(p[0], p[1], p[2]) == numbers[values])
        return true;
    std::memset(levelset.progress, 0, sizeof levelset.progress);
    return false;
}

bool prefs_parse(const char *data, long size)
{
    if (size > PREFS_FILE_MAX)
        size = PREFS_FILE_MAX;
    std::string split(data, size > 0 ? (size_t)size : 0);
    text_split(split);
    const size_t end = split.size() - 1;
    bool progress_ok = true;
    for (size_t pos = 0; pos < end && pos <= LAST_LINE_START; pos = text_next_line(split, pos)) {
        const char *line = split.c_str() + pos;
        for (const NumberKey &k : NUMBER_KEYS)
            if (text_starts_with(line, k.key))
                settings.*k.value = line_value(line, k.key);
        if (text_starts_with(line, "levlistnum")) {
            const int n = line_value(line, "levlistnum");
            const bool listed = n >= 0 && n < LEVLISTNUM_LIMIT && levelset.level_list[n][0];
            levelset.levlistnum = listed ? n : 0;
        }
        if (text_starts_with(line, PROGRESS_KEY) && !parse_progress(line))
            progress_ok = false;
    }
    return progress_ok;
}

std::string prefs_text()
{
    std::string text;
    char line[64];
    text_add_line(text, HEADER);
    for (const NumberKey &k : NUMBER_KEYS) {
        std::snprintf(line, sizeof line, "%s=%d", k.key, settings.*k.value);
        text_add_line(text, line);
    }
    // One value per list entry up to the first empty one; entries not
    // written count as 0 in the check.
    int written[LEVEL_LIST_ENTRIES] = {};
    std::string progress = std::string(PROGRESS_KEY) + "=";
    for (int i = 0; i < LEVEL_LIST_ENTRIES && levelset.level_list[i][0]; i++) {
        written[i] = levelset.progress[i];
        std::snprintf(line, sizeof line, "%d,", written[i]);
        progress += line;
    }
    std::snprintf(line, sizeof line, "%d;", progress_check_value(written[0], written[1], written[2]));
    text_add_line(text, progress + line);
    // Last, so that a reader that does not know the key has read the rest.
    std::snprintf(line, sizeof line, "levlistnum=%d", levelset.levlistnum);
    text_add_line(text, line);
    return text;
}

void read_prefs()
{
    read_level_list();
    std::string text;
    if (!read_file_bounded(PREFS_FILE, PREFS_FILE_MAX, text))
        return;
    if (!prefs_parse(text.data(), (long)text.size())) {
        // The library's message box may not be seen (no X, or a test's
        // display), so the text also goes where scripts can read it.
        std::fprintf(stderr, "%s\n", BAD_PROGRESS);
        allegro_message("%s", BAD_PROGRESS);
    }
}

int write_prefs()
{
    if (write_text_file(PREFS_FILE, prefs_text()) == 0)
        return 0;
    save_failed(PREFS_FILE);
    return -1;
}

}  // namespace kegway
