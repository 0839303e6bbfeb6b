#include "kegway/level.h"

#include <cstdio>
#include <cstring>

#include "shell/textfile.h"

namespace kegway {

static const char HEADER[] = "KEGWAY V1.X LEVEL FILE";
enum { HEADER_LEN = sizeof HEADER - 1 };
static const char END_KEY[] = "ENDOOFFILE";
static const size_t NOT_FOUND = (size_t)-1;

void level_clear(Level &level)
{
    level = Level{};
    for (Point &p : level.points) {
        p.x = -1;
        p.y = -1;
    }
    level.barrel_speed = 3;
    level.barrel_speed_text = "3";
    level.panel_x = 16;
    level.panel_y = 16;
}

int first_direction(int a)
{
    for (int side = 0; side < SIDES; side++)
        if (a & (1 << side))
            return side;
    return 0;
}

// Start of the first line from the top that begins with `key`; the scan
// ends at the ENDOOFFILE line, and nothing after it is ever looked at.
static size_t find_key(const std::string &split, const char *key)
{
    const size_t end = split.size() - 1;
    for (size_t pos = 0; pos < end; pos = text_next_line(split, pos)) {
        const char *line = split.c_str() + pos;
        if (text_starts_with(line, END_KEY))
            return NOT_FOUND;
        if (text_starts_with(line, key))
            return pos;
    }
    return NOT_FOUND;
}

// Just after the line's first '=', or NOT_FOUND when it has none.
static size_t after_equals(const std::string &split, size_t line)
{
    const char *eq = std::strchr(split.c_str() + line, '=');
    return eq ? (size_t)(eq - split.c_str()) + 1 : NOT_FOUND;
}

// A number value: digits from the first decimal digit after the '=', across
// anything, even line ends. False when the key is absent or no digit follows.
static bool key_number(const std::string &split, const char *key, int &value)
{
    const size_t line = find_key(split, key);
    if (line == NOT_FOUND)
        return false;
    size_t from = after_equals(split, line);
    if (from == NOT_FOUND)
        from = line + std::strlen(key);
    return text_digits_from(split, from, value);
}

// A text value: after the line's first '=' to the line end, cut to `max`.
static bool key_text(const std::string &split, const char *key, size_t max, std::string &value)
{
    const size_t line = find_key(split, key);
    if (line == NOT_FOUND)
        return false;
    const size_t from = after_equals(split, line);
    value = from == NOT_FOUND ? "" : split.c_str() + from;
    if (value.size() > max)
        value.resize(max);
    return true;
}

static void read_record(const std::string &split, const char *key, Point &p)
{
    const size_t line = find_key(split, key);
    if (line == NOT_FOUND)
        return;
    const size_t from = after_equals(split, line);
    if (from == NOT_FOUND)
        return;
    // The record runs to the line end; fields end at a comma, and a field
    // that begins with ';' ends the record.
    const char *s = split.c_str() + from;
    for (;;) {
        if (*s == ';' || *s == 0)
            break;
        const int value = text_decimal(s + 1);
        switch (*s) {
        case 'X': p.x = value; break;
        case 'Y': p.y = value; break;
        case 'F': p.f = value; break;
        case 'D': p.d = value; break;
        case 'B': p.b = value; break;
        case 'A': p.a = value; break;
        default: break;
        }
        const char *comma = std::strchr(s, ',');
        if (!comma)
            break;
        s = comma + 1;
    }
    p.direction = first_direction(p.a);
    p.time_left = p.f;
    p.barrels_left = p.b;
}

// One row's cells: the fields after the ROW line (or its '=') up to the next
// ';', across lines. False when the row key is missing.
static bool read_row(const std::string &split, int row, Cell *cells)
{
    char key[16];
    std::snprintf(key, sizeof key, "ROW%03d", row);
    const size_t line = find_key(split, key);
    if (line == NOT_FOUND)
        return false;
    size_t pos = after_equals(split, line);
    if (pos == NOT_FOUND)
        pos = line + std::strlen(split.c_str() + line);  // the line's end
    const size_t end = split.size() - 1;
    int col = 0;
    bool field_start = true;
    for (; pos < end && split[pos] != ';'; pos++) {
        const char c = split[pos];
        if (c == ',' || c == 0) {
            field_start = true;
            continue;
        }
        if (!field_start)
            continue;
        field_start = false;
        if (col >= GRID_COLS)
            continue;  // fields for an eleventh cell and beyond are ignored
        const char *rest = split.c_str() + pos + 1;
        switch (c) {
        case 'B': case 'b': cells[col].b = text_decimal(rest); break;
        case 'P': case 'p': cells[col].p = text_decimal(rest); break;
        case 'O': case 'o': cells[col].o = text_decimal(rest); break;
        case 'F': case 'f': cells[col].f = text_decimal(rest); break;
        case 'Z': case 'z': col++; break;
        default: break;
        }
    }
    return true;
}

int level_parse(const char *data, long size, LevelReader reader, Level &out)
{
    if (size < HEADER_LEN || std::memcmp(data, HEADER, HEADER_LEN) != 0)
        return LEVEL_BAD;
    std::string split(data, (size_t)size);
    text_split(split);
    int cols = 0, rows = 0;
    if (!key_number(split, "GRIDXSIZE", cols) || cols != GRID_COLS ||
        !key_number(split, "GRIDYSIZE", rows) || rows != GRID_ROWS)
        return LEVEL_BAD;

    Level &level = out;
    level_clear(level);
    key_text(split, "LEVELAUTHOR", LEVEL_TEXT_MAX, level.level_author);
    key_text(split, "LEVELNAME", LEVEL_TEXT_MAX, level.level_name);
    level.has_tileset = key_text(split, "LEVELTILESET", LEVEL_TEXT_MAX, level.level_tileset);
    if (reader == LEVEL_GAME) {
        key_number(split, "PANELX", level.panel_x);
        key_number(split, "PANELY", level.panel_y);
    }
    // Both readings of the speed are kept: the game plays the number, the
    // editor shows and writes back the text.
    key_number(split, "BARRELSPEED", level.barrel_speed);
    key_text(split, "BARRELSPEED", BARREL_SPEED_TEXT_MAX, level.barrel_speed_text);

    for (int i = 0; i < POINT_RECORDS; i++) {
        char key[16];
        std::snprintf(key, sizeof key, i < FIRST_END ? "START%d" : "END%d", i);
        read_record(split, key, level.points[i]);
    }
    for (int row = 0; row < GRID_ROWS; row++)
        if (!read_row(split, row, level.grid[row]))
            return LEVEL_BAD;
    return LEVEL_OK;
}

std::string level_serialise(const Level &level)
{
    std::string text;
    char line[160];
    text_add_line(text, HEADER);
    std::snprintf(line, sizeof line, "GRIDXSIZE=%d", GRID_COLS);
    text_add_line(text, line);
    std::snprintf(line, sizeof line, "GRIDYSIZE=%d", GRID_ROWS);
    text_add_line(text, line);
    text_add_line(text, "LEVELNAME=" + level.level_name);
    text_add_line(text, "LEVELAUTHOR=" + level.level_author);
    if (!level.level_tileset.empty())
        text_add_line(text, "LEVELTILESET=" + level.level_tileset);
    text_add_line(text, "BARRELSPEED=" + level.barrel_speed_text);
    for (int i = 0; i < POINT_RECORDS; i++) {
        const Point &p = level.points[i];
        if (p.x == -1)
            continue;
        std::snprintf(line, sizeof line, "%s%d=X%d,Y%d,F%d,D%d,B%d,A%d,;",
                      i < FIRST_END ? "START" : "END", i, p.x, p.y, p.f, p.d, p.b, p.a);
        text_add_line(text, line);
    }
    for (int row = 0; row < GRID_ROWS; row++) {
        std::snprintf(line, sizeof line, "ROW%03d", row);
        text_add_line(text, line);
        for (const Cell &c : level.grid[row]) {
            std::snprintf(line, sizeof line, "B%03d,P%03d,O%03d,F%06d,Z", c.b, c.p, c.o, c.f);
            text_add_line(text, line);
        }
        text_add_line(text, ";");
    }
    text_add_line(text, END_KEY);
    return text;
}

}  // namespace kegway
