/*
 * Keeps the list of level sets and the number of the one in use, and reads a set's CONTROL text.
 * The functions share `levelset`: read_level_list fills its entries, next_level_set moves
 * levlistnum, and level_set_path turns that number into the prefix that open_control completes.
 * The parsers work on bytes in memory, where text_split's terminators let each field be used as a
 * C string.
 */
#include "kegway/levelset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "shell/system.h"
#include "shell/textfile.h"
#include "shell/datafile.h"

namespace kegway {

LevelSet levelset;

enum {
    LAST_ENTRY_START = 3999,  // text starting later is not taken
    CONTROL_LINE_MAX = 256,   // what the first-line readers look at
    CONTROL_ENDING_MAX = 4096
};

static const char DEFAULT_SET_PREFIX[] = "KDATA/DEFLEVS.DAT#";

void levelset_reset()
{
    levelset = LevelSet{};  // every entry, progress value and count 0; set 1 in use
}

static void set_entry(int index, const char *text)
{
    std::snprintf(levelset.level_list[index], LEVEL_LIST_TEXT, "%s", text);
}

void level_list_parse(const char *data, long size)
{
    std::memset(levelset.level_list, 0, sizeof levelset.level_list);
    if (size > LEVEL_LIST_FILE_MAX)
        size = LEVEL_LIST_FILE_MAX;
    std::string split(data, size > 0 ? (size_t)size : 0);
    text_split(split);
    const size_t end = split.size() - 1;
    // Entry 0 starts at the first byte, even when that is a line end.
    set_entry(0, split.c_str());
    size_t pos = 0;
    for (int i = 1; i < LEVEL_LIST_ENTRIES; i++) {
        pos = text_next_line(split, pos);
        // An entry starting at offset 3999 is still taken, one at 4000 ends the list. The entries
        // not reached keep the zeros set above.
        if (pos >= end || pos > LAST_ENTRY_START)
            break;
        set_entry(i, split.c_str() + pos);
    }
}

void read_level_list()
{
    // Cleared before the file is tried, so an unreadable list leaves empty entries and zero
    // progress instead of the previous ones.
    std::memset(levelset.level_list, 0, sizeof levelset.level_list);
    std::memset(levelset.progress, 0, sizeof levelset.progress);
    std::string text;
    if (read_file_bounded("KDATA/LEVLIST.TXT", LEVEL_LIST_FILE_MAX, text))
        level_list_parse(text.data(), (long)text.size());
}

static bool entry_in_list(int index)
{
    return index >= 0 && index < LEVEL_LIST_ENTRIES;
}

// Returns the shared levelset.path buffer, which the next call rewrites. Entry "SETS\A.DAT" gives
// "KDATA/SETS/A.DAT#"; set 0 ignores its list entry.
const char *level_set_path()
{
    const int n = levelset.levlistnum;
    if (n == 0)
        std::snprintf(levelset.path, sizeof levelset.path, "%s", DEFAULT_SET_PREFIX);
    else
        std::snprintf(levelset.path, sizeof levelset.path, "KDATA/%s#",
                      entry_in_list(n) ? levelset.level_list[n] : "");
    // Entries may name their folders with either separator.
    for (char *c = levelset.path; *c; c++)
        if (*c == '\\')
            *c = '/';
    return levelset.path;
}

// The first CONTROL_LINE_MAX bytes with the first two spaces and every
// separator turned into terminators, ending in one more terminator.
static std::string control_fields(const char *data, long size)
{
    std::string text(data, std::clamp(size, 0L, (long)CONTROL_LINE_MAX));
    int spaces = 0;
    // Later spaces stay, so a title may contain them.
    for (char &c : text)
        if (c == ' ' && spaces < 2) {
            c = 0;
            spaces++;
        }
    text_split(text);
    return text;
}

// "D12 3 My Set" gives the default mark, 12 levels, step 3 and title "My Set". A doubled space
// makes an empty field: in "12  3 X" the step is empty and the title is "3 X".
ControlLine control_first_line(const char *data, long size)
{
    const std::string text = control_fields(data, size);
    const size_t end = text.size() - 1;  // the final terminator
    ControlLine line{};
    const char *count = text.c_str();
    line.default_mark = count[0] == 'D';
    line.level_count = text_decimal(line.default_mark ? count + 1 : count);
    // Each field starts right after the one terminator that ends the last.
    size_t step = std::strlen(count) + 1;
    // With only "5" read, end is 1 and step would be 2, past the text; held at 1 it reads an empty
    // field.
    if (step > end)
        step = end;
    line.unlock_step = text_decimal(text.c_str() + step);
    size_t title = step + std::strlen(text.c_str() + step) + 1;
    if (title > end)
        title = end;
    line.title = text.c_str() + title;
    return line;
}

std::string control_title(const char *data, long size)
{
    const std::string text = control_fields(data, size);
    size_t pos = text_next_line(text, 0);  // the unlock step
    pos = text_next_line(text, pos);       // the title
    return text.c_str() + pos;
}

// A "D12" line gives 12 for set 0 but 0 for set 2; an unmarked line gives 0 for set 0.
int control_set_levels(const ControlLine &line, int set)
{
    // Only the default set is marked, and it must be.
    return line.default_mark == (set == 0) ? line.level_count : 0;
}

int control_ending_lines(const char *data, long size, std::string *lines, int max_lines)
{
    std::string text(data, std::clamp(size, 0L, (long)CONTROL_ENDING_MAX));
    text_split(text);
    const size_t end = text.size() - 1;
    int n = 0;
    // Starts at the second line, since the first holds the control fields. `lines` needs room for
    // max_lines strings.
    for (size_t pos = text_next_line(text, 0); pos < end && n < max_lines;
         pos = text_next_line(text, pos))
        lines[n++] = text.c_str() + pos;
    return n;
}

// The caller closes the file. The password set by the last attempt is not put back here.
PACKFILE *open_control()
{
    const std::string name = native_path(std::string(level_set_path()) + "CONTROL");
    data_password(nullptr);
    PACKFILE *f = pack_fopen(name.c_str(), F_READ);
    if (!f) {
        data_password(KEGWAY_DAT_PASSWORD);
        f = pack_fopen(name.c_str(), F_READ);
    }
    return f;
}

bool read_control(long limit, std::string &out)
{
    out.clear();
    PACKFILE *f = open_control();
    if (!f)
        return false;
    std::string buf(limit > 0 ? (size_t)limit : 0, '\0');
    const long n = limit > 0 ? pack_fread(&buf[0], limit, f) : 0;
    pack_fclose(f);
    // A short file gives fewer bytes than asked for, and only those are kept. A limit of 0 or less
    // still needs CONTROL to open, then gives empty text.
    out.assign(buf.data(), n > 0 ? (size_t)n : 0);
    return true;
}

int level_set_title(std::string &dest)
{
    std::string text;
    if (!read_control(CONTROL_LINE_MAX, text))
        return -1;
    dest = control_title(text.data(), (long)text.size());
    return 0;
}

const char *current_level_set_name()
{
    const int n = levelset.levlistnum;
    return entry_in_list(n) ? levelset.level_list[n] : "";
}

// An empty entry ends the list: with entries 0 to 2 filled, set 2 steps to 3, finds it empty and
// returns to 0 with -1.
int next_level_set()
{
    levelset.levlistnum++;
    if (!entry_in_list(levelset.levlistnum) || !levelset.level_list[levelset.levlistnum][0]) {
        levelset.levlistnum = 0;
        return -1;
    }
    return 0;
}

}  // namespace kegway
