/*
 * Keeps the settings in one global and turns them into a little-endian record and back. Loading
 * goes from file to bytes to prefs_from_bytes, which resets first and checks ranges last, so an
 * empty or damaged record still leaves usable values. The stepping functions at the end keep to
 * the same ranges.
 */
#include "tunnelix/prefs.h"

#include <cstdio>

#include "shell/system.h"
#include "shell/textfile.h"

namespace tunnelix {

Prefs prefs;

void prefs_reset()
{
    prefs = Prefs{};
}

int32_t read_le32(const unsigned char *p)
{
    // Each byte is made unsigned before the shift: a top byte of 128 or more, shifted by 24, would
    // not fit a signed int.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

void write_le32(unsigned char *p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    p[0] = (unsigned char)u;
    p[1] = (unsigned char)(u >> 8);
    p[2] = (unsigned char)(u >> 16);
    p[3] = (unsigned char)(u >> 24);
}

std::string read_small_file(const std::string &path, long limit)
{
    std::string data;
    read_file_bounded(path, limit, data);
    return data;
}

static int in_range(int v, int lo, int hi, int fallback)
{
    return v >= lo && v <= hi ? v : fallback;
}

void prefs_from_bytes(const unsigned char *data, long size)
{
    prefs_reset();
    if (size < 4)
        return;
    int version = read_le32(data);
    if (version != 1 && version != 2)
        return;
    // Fields are read in file order; a short file keeps the defaults of
    // the fields it does not hold.
    int *fields[5] = {&prefs.effects_volume, &prefs.music_volume, &prefs.brightness,
                      &prefs.difficulty, &prefs.mouse_speed};
    int count = version == 2 ? 5 : 4;
    // A field is read when its four bytes lie wholly inside the data: with 20 bytes the fifth
    // would end at 24, so mouse_speed keeps 2.
    for (int i = 0; i < count && 4 + 4 * (i + 1) <= size; i++)
        *fields[i] = read_le32(data + 4 + 4 * i);
    const Prefs d{};
    prefs.effects_volume = in_range(prefs.effects_volume, 0, 255, d.effects_volume);
    prefs.music_volume = in_range(prefs.music_volume, 0, 255, d.music_volume);
    prefs.brightness = in_range(prefs.brightness, 0, 7, d.brightness);
    prefs.difficulty = in_range(prefs.difficulty, 0, 2, d.difficulty);
    prefs.mouse_speed = in_range(prefs.mouse_speed, 0, 5, d.mouse_speed);
}

void prefs_to_bytes(unsigned char out[PREFS_FILE_SIZE])
{
    // The offsets follow the order of the fields table in prefs_from_bytes; change both together.
    write_le32(out, PREFS_VERSION);
    write_le32(out + 4, prefs.effects_volume);
    write_le32(out + 8, prefs.music_volume);
    write_le32(out + 12, prefs.brightness);
    write_le32(out + 16, prefs.difficulty);
    write_le32(out + 20, prefs.mouse_speed);
}

void load_molepref(const std::string &path)
{
    std::string data = read_small_file(path, PREFS_FILE_SIZE);
    prefs_from_bytes((const unsigned char *)data.data(), (long)data.size());
}

int save_molepref(const std::string &path)
{
    unsigned char bytes[PREFS_FILE_SIZE];
    prefs_to_bytes(bytes);
    return write_file_atomic(path, bytes, sizeof bytes);
}

int volume_raised(int v)
{
    v = v == 0 ? 31 : v + 32;
    return v > 255 ? 0 : v;
}

int volume_lowered(int v)
{
    // 31 is a case of its own because 31 - 32 is negative and would wrap to 255, skipping 0. The
    // steps run 63, 31, 0, 255.
    v = v == 31 ? 0 : v - 32;
    return v < 0 ? 255 : v;
}

int cycle_up(int v, int top)
{
    return v >= top ? 0 : v + 1;
}

int cycle_down(int v, int top)
{
    return v <= 0 ? top : v - 1;
}

}  // namespace tunnelix
