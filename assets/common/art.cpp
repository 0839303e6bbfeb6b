/*
 * Sets palette entries and writes 8-bit pictures, raw bytes and the manifest text that names them.
 * A manifest goes through manifest_open, then manifest_add or manifest_add_bitmap calls, then
 * manifest_close, and its lines come out in call order. When starting, opening, saving or closing
 * fails, the helpers print to stderr and exit with status 1, so callers get no error code to
 * check.
 */
#include "art.h"

#include <cerrno>
#include <cstdlib>

void art_start()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start the library\n");
        std::exit(1);
    }
    set_color_depth(8);
}

void pal_set(PALETTE pal, int index, int r, int g, int b)
{
    pal[index].r = r;
    pal[index].g = g;
    pal[index].b = b;
}

void pal_ramp(PALETTE pal, int first, int count, RGB from, RGB to)
{
    for (int i = 0; i < count; i++) {
        // Dividing by count - 1 puts the last entry exactly on `to`; a count of 1 divides by 1 and
        // gives `from`. From 0 to 63 over 4 entries yields 0, 21, 42, 63.
        int d = count > 1 ? count - 1 : 1;
        pal_set(pal, first + i, from.r + (to.r - from.r) * i / d,
                from.g + (to.g - from.g) * i / d, from.b + (to.b - from.b) * i / d);
    }
}

void art_save(BITMAP *bmp, const PALETTE pal, const std::string &path)
{
    PALETTE copy;
    for (int i = 0; i < PAL_SIZE; i++)
        copy[i] = pal[i];
    if (save_bitmap(path.c_str(), bmp, copy) != 0) {
        std::fprintf(stderr, "cannot save %s\n", path.c_str());
        std::exit(1);
    }
}

void write_bytes(const std::string &path, const void *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    // fclose belongs to the test because buffered bytes may fail to reach the disk only then.
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

Manifest manifest_open(const std::string &dir)
{
    Manifest m{dir, std::fopen((dir + "/manifest.txt").c_str(), "w")};
    if (!m.file) {
        std::fprintf(stderr, "cannot write %s/manifest.txt\n", dir.c_str());
        std::exit(1);
    }
    return m;
}

void manifest_add(Manifest &m, const char *type, const std::string &file,
                  const std::string &name)
{
    std::fprintf(m.file, "%s %s %s\n", type, file.c_str(), name.c_str());
}

void manifest_close(Manifest &m)
{
    // manifest_add does not check its writes, so a full disk shows up here, when the buffer is
    // flushed.
    if (std::fclose(m.file) != 0) {
        std::fprintf(stderr, "cannot write %s/manifest.txt\n", m.dir.c_str());
        std::exit(1);
    }
    m.file = nullptr;
}

void manifest_add_bitmap(Manifest &m, const char *type, BITMAP *bmp,
                         const PALETTE pal, const std::string &name)
{
    std::string file = name + ".bmp";
    // Saving comes first: art_save exits on failure, so a picture that could not be saved is not
    // listed.
    art_save(bmp, pal, m.dir + "/" + file);
    manifest_add(m, type, file, name);
}
