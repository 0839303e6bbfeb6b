// Datafiles from anywhere: whatever the structural check accepts must load
// without crashing, and its sprites must draw. The library's loader trusts
// a datafile's bytes, so the check is all that stands between a damaged
// file and a crash.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/datafile.h"

static std::string path;
static BITMAP *canvas;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    canvas = create_bitmap_ex(8, 128, 128);
    path = "/tmp/datafile_fuzz." + std::to_string(getpid()) + ".dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (datafile_check(path.c_str()) == 0) {
        DATAFILE *d = load_datafile(path.c_str());
        if (!d)
            std::abort();  // passed the check, yet the loader refused it
        for (int i = 0; d[i].type != DAT_END; i++)
            if (d[i].type == DAT_RLE_SPRITE && ((RLE_SPRITE *)d[i].dat)->color_depth == 8)
                draw_rle_sprite(canvas, (RLE_SPRITE *)d[i].dat, 0, 0);
        unload_datafile(d);
    }
    std::remove(path.c_str());
    return 0;
}
