// The high-score table in memory and in its text file.
#include "shell/hiscore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/system.h"
#include "shell/textfile.h"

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

// The number after a key such as "entry=": the text from the key's length
// on, or nothing when the line is shorter than that.
int value_after(const char *line, size_t key_length)
{
    return std::strlen(line) >= key_length ? text_decimal(line + key_length) : 0;
}

}  // namespace

int hiscore_parse(const char *data, long size)
{
    const long n = size < 0 ? 0 : size > (long)HISCORE_FILE_SIZE ? (long)HISCORE_FILE_SIZE : size;
    std::string text(data, n);
    text_split(text);
    const char *buf = text.c_str();

    hiscore_reset();
    bool valid = false;
    size_t pos = 0;
    while (pos < (size_t)n && pos <= HISCORE_LAST_LINE) {
        const char *line = buf + pos;
        if (text_starts_with(line, "version")) {
            if (value_after(line, 8) != 1)
                return -1;
        } else if (text_starts_with(line, "entry")) {
            int slot = value_after(line, 6);
            size_t name = text_next_line(text, pos), score = text_next_line(text, name),
                   level = text_next_line(text, score);
            if (slot >= 0 && slot < HISCORE_ENTRIES) {
                HiscoreEntry &e = hiscore.entry[slot];
                std::snprintf(e.name, sizeof e.name, "%s", buf + name);
                e.score = text_decimal(buf + score);
                e.level = text_decimal(buf + level);
            }
            pos = level;
        } else if (text_starts_with(line, "checksum")) {
            // Written tables end here; what follows is not guarded by the value.
            valid = value_after(line, 9) ==
                    hiscore_check_value(buf, (int)pos, hiscore.config.divisor);
            break;
        }
        pos = text_next_line(text, pos);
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
        // An empty line would be read back as a missing name and shift every
        // later field.
        text += e.name[0] ? e.name : HISCORE_NO_NAME;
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
