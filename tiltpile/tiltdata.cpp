/*
 * Loads tiltdata.dat into one shared pointer and accepts it only if its leading items match a
 * table, in order, by type, size and bitmap depth. The load runs the check itself and unloads a
 * mismatched file, so afterwards the pointer is either null or a file that passed.
 */
#include "tiltdata.h"

DATAFILE *tiltdata;

const TiltItemKind tilt_items[ITEM_COUNT] = {
    {DAT_BITMAP, "BMP", 640, 480, "BACKGROUND"},
    {DAT_PALETTE, "PAL", 0, 0, "PAL_HIGH"},
    {DAT_BITMAP, "BMP", 64, 64, "SHAPE_BALL"},
    {DAT_BITMAP, "BMP", 64, 64, "SHAPE_SQUARE"},
    {DAT_BITMAP, "BMP", 64, 64, "SHAPE_TRIANGLE"},
    {DAT_BITMAP, "BMP", 64, 64, "SHAPE_DIAMOND"},
    {DAT_PALETTE, "PAL", 0, 0, "PAL_RAMPS"},
    {DAT_SAMPLE, "SAMP", 0, 0, "SND_DROP"},
    {DAT_SAMPLE, "SAMP", 0, 0, "SND_BURST"},
    {DAT_PALETTE, "PAL", 0, 0, "PAL_MID"},
    {DAT_RLE_SPRITE, "RLE", 96, 96, "GRAVITY_LEFT"},
    {DAT_FONT, "FONT", 0, 0, "FONT"},
    {DAT_RLE_SPRITE, "RLE", 33, 33, "POINTER"},
    {DAT_SAMPLE, "SAMP", 0, 0, "SND_TICK"},
    {DAT_PALETTE, "PAL", 0, 0, "PAL_LOW"},
    {DAT_RLE_SPRITE, "RLE", 96, 96, "GRAVITY_RIGHT"},
    {DAT_SAMPLE, "SAMP", 0, 0, "SND_LEVELUP"},
};

static void item_size(const DATAFILE &d, int *w, int *h)
{
    *w = *h = 0;
    if (d.type == DAT_BITMAP) {
        *w = ((BITMAP *)d.dat)->w;
        *h = ((BITMAP *)d.dat)->h;
    } else if (d.type == DAT_RLE_SPRITE) {
        *w = ((RLE_SPRITE *)d.dat)->w;
        *h = ((RLE_SPRITE *)d.dat)->h;
    }
}

int check_tiltdata(const DATAFILE *data)
{
    for (int i = 0; i < ITEM_COUNT; i++) {
        // A file with too few items ends in DAT_END, so the loop returns there before reading past
        // the array.
        if (data[i].type == DAT_END || data[i].type != tilt_items[i].type)
            return -1;
        int w, h;
        item_size(data[i], &w, &h);
        // Width 0 in the table skips the size test: palettes, samples and the font match by type
        // alone.
        if (tilt_items[i].w && (w != tilt_items[i].w || h != tilt_items[i].h))
            return -1;
        if (tilt_items[i].type == DAT_BITMAP && bitmap_color_depth((BITMAP *)data[i].dat) != 8)
            return -1;
    }
    return 0;
}

int load_tiltdata()
{
    tiltdata = load_datafile("tiltdata.dat");
    if (tiltdata && check_tiltdata(tiltdata) != 0)
        unload_tiltdata();
    return tiltdata ? 0 : -1;
}

void unload_tiltdata()
{
    if (tiltdata)
        unload_datafile(tiltdata);
    // Nulling the pointer makes a repeated unload harmless and lets load_tiltdata return -1 for a
    // rejected file.
    tiltdata = nullptr;
}
