#include "datafile.h"

int datafile_check(const char *path)
{
    return exists(path) ? 0 : -1;
}

DATAFILE *load_datafile_checked(const char *path)
{
    if (datafile_check(path) != 0)
        return nullptr;
    return load_datafile(path);
}

DATAFILE *load_datafile_object_checked(const char *path, const char *object)
{
    if (datafile_check(path) != 0)
        return nullptr;
    return load_datafile_object(path, object);
}

static bool picture_size(const DATAFILE &d, int &w, int &h, int &depth)
{
    if (d.type == DAT_BITMAP) {
        const BITMAP *b = (const BITMAP *)d.dat;
        w = b->w, h = b->h, depth = bitmap_color_depth((BITMAP *)b);
        return true;
    }
    if (d.type == DAT_RLE_SPRITE) {
        const RLE_SPRITE *s = (const RLE_SPRITE *)d.dat;
        w = s->w, h = s->h, depth = s->color_depth;
        return true;
    }
    return false;
}

int datafile_items_check(const DATAFILE *data, const DatafileItem *items, int count)
{
    if (!data)
        return -1;
    for (int i = 0; i < count; i++) {
        const DATAFILE &d = data[i];
        if (d.type == DAT_END || !d.dat || d.type != items[i].type)
            return -1;
        int w = 0, h = 0, depth = 0;
        const bool picture = picture_size(d, w, h, depth);
        const DatafileItem &want = items[i];
        if ((want.w || want.h || want.depth) && !picture)
            return -1;
        if ((want.w && w != want.w) || (want.h && h != want.h) ||
            (want.depth && depth != want.depth))
            return -1;
    }
    return 0;
}
