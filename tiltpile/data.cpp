/*
 * Describes, loads and frees the datafile with the game's pictures, palettes, sounds and font. The
 * item table goes to both the loader and check_tiltdata, and its rows follow the TiltItem
 * numbering by which the item_ accessors index the file. Those accessors read tiltdata without a
 * null test, so load_tiltdata has to succeed before they are used and unload_tiltdata has to wait
 * until their last use.
 */
#include "tiltpile/data.h"

#include "shell/pages.h"

namespace tiltpile {

DATAFILE *tiltdata;

// art_open reads and writes pixels as single bytes through line[][], which holds only at 8 bits.
enum { DEPTH = 8 };

const DatafileItem tilt_items[ITEM_COUNT] = {
    {DAT_BITMAP, SCREEN_WIDTH, SCREEN_HEIGHT, DEPTH, 0, 0},  // background
    {DAT_PALETTE, 0, 0, 0, 0, 0},             // palette entries 96-255
    {DAT_BITMAP, 64, 64, DEPTH, 0, 0},        // ball
    {DAT_BITMAP, 64, 64, DEPTH, 0, 0},        // square
    {DAT_BITMAP, 64, 64, DEPTH, 0, 0},        // triangle
    {DAT_BITMAP, 64, 64, DEPTH, 0, 0},        // diamond
    {DAT_PALETTE, 0, 0, 0, 0, 0},             // ramp intensities
    {DAT_SAMPLE, 0, 0, 0, 0, 0},              // drop
    {DAT_SAMPLE, 0, 0, 0, 0, 0},              // burst
    {DAT_PALETTE, 0, 0, 0, 0, 0},             // palette entries 16-31
    {DAT_RLE_SPRITE, 96, 96, DEPTH, 0, 0},    // gravity left
    {DAT_FONT, 0, 0, 0, 0, 0},                // font
    {DAT_RLE_SPRITE, 33, 33, DEPTH, 0, 0},    // pointer
    {DAT_SAMPLE, 0, 0, 0, 0, 0},              // tick
    {DAT_PALETTE, 0, 0, 0, 0, 0},             // palette entries 0-15
    {DAT_RLE_SPRITE, 96, 96, DEPTH, 0, 0},    // gravity right
    {DAT_SAMPLE, 0, 0, 0, 0, 0},              // level up
};

const char *const tilt_item_names[ITEM_COUNT] = {
    "BACKGROUND", "PAL_HIGH",     "SHAPE_BALL", "SHAPE_SQUARE",  "SHAPE_TRIANGLE", "SHAPE_DIAMOND",
    "PAL_RAMPS",  "SND_DROP",     "SND_BURST",  "PAL_MID",       "GRAVITY_LEFT",   "FONT",
    "POINTER",    "SND_TICK",     "PAL_LOW",    "GRAVITY_RIGHT", "SND_LEVELUP",
};

int check_tiltdata(const DATAFILE *data)
{
    return datafile_items_check(data, tilt_items, ITEM_COUNT);
}

int load_tiltdata()
{
    tiltdata = load_datafile_items(TILTDATA_FILE, tilt_items, ITEM_COUNT);
    return tiltdata ? 0 : -1;
}

void unload_tiltdata()
{
    if (tiltdata)
        unload_datafile(tiltdata);
    // Cleared so that a second unload does nothing.
    tiltdata = nullptr;
}

}  // namespace tiltpile
