// The high-score table in memory and in its text file.
#include "shell/hiscore.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/system.h"

Hiscore hiscore;

void hiscore_reset()
{
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        HiscoreEntry &e = hiscore.entry[i];
        std::snprintf(e.name, sizeof e.name, "%s", hiscore.config.default_name);
        e.score = 1000 - 100 * i;
        e.level = 1;
    }
}

int hiscore_check_value(const char *text, int length, int divisor)
{
    if (divisor < 1)
        divisor = 1;
    // Unsigned arithmetic wraps like the stored signed 32-bit sum without overflow.
    unsigned sum = 0;
    for (int i = 0; i < length; i++) {
        unsigned char c = (unsigned char)text[i];
        // Line ends, like every byte that reading treats as one, count 0.
        if (c >= 32 && c <= 127)
            sum += (unsigned)c * (unsigned)(i / divisor);
    }
    return (int)sum;
}

namespace {

// Decimal conversion as atoi does it, but clamped instead of overflowing.
int to_int(const char *s)
{
    long v = std::strtol(s, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// The number after a key such as "entry=": the text from the key's length
// on, or nothing when the line is shorter than that.
int value_after(const char *line, size_t key_length)
{
    return std::strlen(line) >= key_length ? to_int(line + key_length) : 0;
}

bool starts_with(const char *line, const char *prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

int hiscore_parse(const char *data, long size)
{
    // One byte more than is read, so the text always ends in a terminator.
    char buf[HISCORE_FILE_SIZE + 1];
    int n = size < 0 ? 0 : size > HISCORE_FILE_SIZE ? HISCORE_FILE_SIZE : (int)size;
    std::memcpy(buf, data, n);
    for (int i = 0; i < n; i++) {
        unsigned char c = (unsigned char)buf[i];
        if (c < 32 || c > 127)
            buf[i] = 0;
    }
    buf[n] = 0;

    // From a line's start to the start of the next non-empty line (n at the end).
    auto next_line = [&](int p) {
        while (p < n && buf[p])
            p++;
        while (p < n && !buf[p])
            p++;
        return p;
    };

    hiscore_reset();
    bool valid = false;
    int pos = 0;
    while (pos < n && pos <= HISCORE_LAST_LINE) {
        const char *line = buf + pos;
        if (starts_with(line, "version")) {
            if (value_after(line, 8) != 1)
                return -1;
        } else if (starts_with(line, "entry")) {
            int slot = value_after(line, 6);
            int name = next_line(pos), score = next_line(name), level = next_line(score);
            if (slot >= 0 && slot < HISCORE_ENTRIES) {
                HiscoreEntry &e = hiscore.entry[slot];
                std::snprintf(e.name, sizeof e.name, "%s", buf + name);
                e.score = to_int(buf + score);
                e.level = to_int(buf + level);
            }
            pos = level;
        } else if (starts_with(line, "checksum")) {
            if (value_after(line, 9) == hiscore_check_value(buf, pos, hiscore.config.divisor))
                valid = true;
        }
        pos = next_line(pos);
    }
    return valid ? 0 : -1;
}

int hiscore_read(FILE *file)
{
    char data[HISCORE_FILE_SIZE];
    size_t got = std::fread(data, 1, sizeof data, file);
    return hiscore_parse(data, (long)got);
}

std::string hiscore_text()
{
    std::string text = "version=1\r\n";
    if (hiscore.config.extra_lines)
        hiscore.config.extra_lines(text);
    char line[64];
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        const HiscoreEntry &e = hiscore.entry[i];
        std::snprintf(line, sizeof line, "entry=%d\r\n", i);
        text += line;
        text += e.name;
        std::snprintf(line, sizeof line, "\r\n%d\r\n%d\r\n", e.score, e.level);
        text += line;
    }
    std::snprintf(line, sizeof line, "checksum=%d\r\n",
                  hiscore_check_value(text.data(), (int)text.size(), hiscore.config.divisor));
    return text + line;
}

int hiscore_write(const std::string &path)
{
    std::string text = hiscore_text();
    return write_file_atomic(path, text.data(), (long)text.size());
}

std::string hiscore_file_name(const char *prefix)
{
    if (hiscore.config.file_name)
        return hiscore.config.file_name(prefix);
    return std::string(prefix) + ".txt";
}

int hiscore_rank(int score)
{
    int r = 0;
    while (r < HISCORE_ENTRIES && hiscore.entry[r].score >= score)
        r++;
    return r;
}

void hiscore_insert(int rank, int score, int level)
{
    if (rank < 0 || rank >= HISCORE_ENTRIES)
        return;
    for (int i = HISCORE_ENTRIES - 1; i > rank; i--)
        hiscore.entry[i] = hiscore.entry[i - 1];
    HiscoreEntry &e = hiscore.entry[rank];
    e.name[0] = 0;
    e.score = score;
    e.level = level;
}

int hiscore_name_key(HiscoreEntry &entry, int scancode, int ascii)
{
    size_t n = std::strlen(entry.name);
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) {
        if (n == 0)
            std::snprintf(entry.name, sizeof entry.name, "Mr Enterkey");
        return NAME_ENTERED;
    }
    if (scancode == KEY_BACKSPACE) {
        if (n == 0)
            return NAME_IGNORED;
        entry.name[n - 1] = 0;
        return NAME_CHANGED;
    }
    if (ascii >= 32 && ascii <= 126 && n < HISCORE_NAME_TYPED) {
        entry.name[n] = (char)ascii;
        entry.name[n + 1] = 0;
        return NAME_CHANGED;
    }
    return NAME_IGNORED;
}

int hiscore_top(const char *prefix)
{
    std::string path = native_path(hiscore_file_name(prefix));
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        hiscore_reset();
        return hiscore.entry[0].score;
    }
    int ok = hiscore_read(f);
    std::fclose(f);
    return ok == 0 ? hiscore.entry[0].score : HISCORE_INVALID_TOP;
}
