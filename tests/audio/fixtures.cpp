/*
 * Builds the test sounds byte by byte in a string and writes each file in one go, so the tests
 * need no binary data beside them. The put helpers append integers in the order each format wants:
 * low byte first for WAV, high byte first for the module. The rest starts Allegro once per process
 * and prepares the folder that relative file names refer to.
 */
#include "fixtures.h"

#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

static void put16(std::string &out, int v)
{
    out += (char)(v & 0xff);
    out += (char)((v >> 8) & 0xff);
}

static void put32(std::string &out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

static void put16be(std::string &out, int v)
{
    out += (char)((v >> 8) & 0xff);
    out += (char)(v & 0xff);
}

static void write_all(const std::string &path, const std::string &data)
{
    std::ofstream f(path, std::ios::binary);
    f.write(data.data(), data.size());
}

void write_wav(const std::string &path, int frames, int rate)
{
    std::string d = "RIFF";
    // Counts everything after this field: 36 bytes of header (4 + 24 + 8) and two bytes per frame,
    // so 500 frames give 1036.
    put32(d, 36 + frames * 2);
    d += "WAVEfmt ";
    put32(d, 16);
    put16(d, 1);            // PCM
    put16(d, 1);            // mono
    put32(d, rate);
    put32(d, rate * 2);
    put16(d, 2);
    put16(d, 16);
    d += "data";
    put32(d, frames * 2);
    for (int i = 0; i < frames; i++)
        put16(d, (int)(12000 * std::sin(2 * M_PI * 440.0 * i / rate)));
    write_all(path, d);
}

void write_module(const std::string &path, const std::string &tag)
{
    std::string d = tag.substr(0, 20);
    // The title field is exactly 20 bytes; cutting or padding the tag keeps every later offset in
    // place.
    d.resize(20, '\0');
    const int sample_bytes = 32;
    // All 31 sample headers of 30 bytes must be present, even though only the first describes a
    // sound.
    for (int s = 0; s < 31; s++) {
        std::string name(22, '\0');
        d += name;
        bool used = s == 0;
        put16be(d, used ? sample_bytes / 2 : 0);  // length in words
        d += '\0';                                // finetune
        d += (char)(used ? 64 : 0);               // volume
        put16be(d, 0);                            // loop start
        put16be(d, used ? sample_bytes / 2 : 1);  // loop length
    }
    d += (char)1;     // song length: one position
    d += (char)127;
    std::string order(128, '\0');
    d += order;
    d += "M.K.";
    // One pattern: 64 rows x 4 channels; row 0 channel 0 plays sample 1 at
    // period 428 and the loop keeps it sounding.
    std::string pattern(64 * 4 * 4, '\0');
    const int period = 428;
    // 428 is 0x1AC, so the first byte holds 1 and the second 0xAC. The sample number's low half
    // goes in the upper half of the third byte, giving 0x10.
    pattern[0] = (char)((period >> 8) & 0x0f);
    pattern[1] = (char)(period & 0xff);
    pattern[2] = (char)(1 << 4);
    d += pattern;
    for (int i = 0; i < sample_bytes; i++)
        d += (char)(i < sample_bytes / 2 ? 100 : -100);
    write_all(path, d);
}

std::vector<char> read_bytes(const std::string &path)
{
    // A file that cannot be opened gives an empty vector, so two missing files compare equal.
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

void start_allegro()
{
    static bool started = false;
    if (!started)
        install_allegro(SYSTEM_NONE, &errno, atexit);
    started = true;
}

ScratchDir::ScratchDir() : TempFolder("audio-test")
{
    // Must come first: the two folders below are made by relative name.
    enter();
    mkdir("SOUNDFX", 0755);
    mkdir("KDATA", 0755);
}
