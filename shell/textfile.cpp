/*
 * Reads small text files into memory, cuts them into lines in place, picks keys and numbers out of
 * them and writes text back through write_file_atomic. A caller fills a string with one of the two
 * readers, then runs text_split on it before walking it with text_next_line. From then on a
 * position is an offset into that one buffer, and a zero byte ends each line. No state is kept
 * between calls.
 */
#include "shell/textfile.h"

#include <allegro.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/system.h"

bool read_file_bounded(const std::string &path, long limit, std::string &out)
{
    out.clear();
    FILE *f = std::fopen(native_path(path).c_str(), "rb");
    if (!f)
        return false;
    std::vector<char> buf(limit > 0 ? limit : 0);
    // A limit of zero or less reads nothing but still gives true, and a longer file is cut at the
    // limit without notice.
    const size_t n = limit > 0 ? std::fread(buf.data(), 1, buf.size(), f) : 0;
    std::fclose(f);
    out.assign(buf.data(), n);
    return true;
}

bool read_packfile_bounded(const std::string &name, long limit, std::string &out)
{
    out.clear();
    PACKFILE *f = pack_fopen(native_path(name).c_str(), F_READ);
    if (!f)
        return false;
    std::vector<char> buf(limit > 0 ? limit : 0);
    const long n = limit > 0 ? pack_fread(buf.data(), limit, f) : 0;
    pack_fclose(f);
    out.assign(buf.data(), n > 0 ? n : 0);
    return true;
}

void text_split(std::string &text)
{
    for (char &c : text) {
        const unsigned char u = (unsigned char)c;
        if (u < 32 || u > 127)
            c = 0;
    }
    text.push_back(0);
}

size_t text_next_line(const std::string &split, size_t pos)
{
    // Leaves out the appended terminator. "A\r\nB" splits into 5 bytes, so end is 4: from 0 the
    // next line is at 3, and from 3 the result is 4, meaning none.
    const size_t end = split.empty() ? 0 : split.size() - 1;
    while (pos < end && split[pos])
        pos++;
    while (pos < end && !split[pos])
        pos++;
    return pos;
}

bool text_starts_with(const char *line, const char *key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

int text_decimal(const char *s)
{
    const long long v = std::strtoll(s, nullptr, 10);
    // strtoll itself stops at the long long limits, so longer numbers still clamp correctly here.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

bool text_digits_from(const std::string &split, size_t from, int &value)
{
    size_t p = from;
    while (p < split.size() && !(split[p] >= '0' && split[p] <= '9'))
        p++;
    if (p >= split.size())
        return false;
    long long v = 0;
    for (; p < split.size() && split[p] >= '0' && split[p] <= '9'; p++) {
        v = v * 10 + (split[p] - '0');
        if (v > INT_MAX)
            v = INT_MAX;  // keep reading the digits, but never past 32 bits
    }
    value = (int)v;
    return true;
}

void text_add_line(std::string &text, const std::string &line)
{
    text += line;
    text += "\r\n";
}

int write_text_file(const std::string &path, const std::string &text)
{
    return write_file_atomic(path, text.data(), (long)text.size());
}
