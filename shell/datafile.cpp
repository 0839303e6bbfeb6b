#include "shell/datafile.h"

#include <allegro/internal/aintern.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/system.h"

namespace {

// Bounds no file of ours comes near; past them a file is taken as damaged
// rather than read further.
const long MOST_BYTES_IN_ONE_OBJECT = 64L << 20;
const int MOST_NESTED_FILES = 8;
const long MOST_PIXELS = 4096L * 4096L;
const long MOST_GLYPHS_IN_A_RANGE = 0x110000;

// Reads exactly `n` bytes; false when the stream ends first.
bool read_exact(PACKFILE *f, void *to, long n)
{
    return n == 0 || pack_fread(to, n, f) == n;
}

bool read_m32(PACKFILE *f, int32_t &v)
{
    unsigned char b[4];
    if (!read_exact(f, b, 4))
        return false;
    v = (int32_t)((uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]);
    return true;
}

// Type identifiers are four printable characters ("BMP ", "prop"); anything
// else is a damaged header.
bool printable_id(int32_t id)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = (id >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Skips `n` bytes, which must all be there.
bool skip_exact(PACKFILE *f, long n)
{
    char buf[1024];
    while (n > 0) {
        const long step = n < (long)sizeof buf ? n : (long)sizeof buf;
        if (pack_fread(buf, step, f) != step)
            return false;
        n -= step;
    }
    return true;
}

// The `n` bytes a loader reads from a chunk. A compressed chunk read on
// past its size runs into the next object's bytes, so never further.
bool read_chunk(PACKFILE *f, long n, std::string &out)
{
    out.clear();
    if (n > MOST_BYTES_IN_ONE_OBJECT)
        return false;
    char buf[4096];
    while (n > 0) {
        const long step = n < (long)sizeof buf ? n : (long)sizeof buf;
        if (pack_fread(buf, step, f) != step)
            return false;
        out.append(buf, step);
        n -= step;
    }
    return true;
}

// A cursor over an object's bytes: reads fail rather than run off the end.
struct Bytes {
    const unsigned char *p;
    size_t left;

    bool take(size_t n, const unsigned char *&at)
    {
        if (n > left)
            return false;
        at = p;
        p += n, left -= n;
        return true;
    }
    bool skip(size_t n)
    {
        const unsigned char *at;
        return take(n, at);
    }
    bool m16(int &v)  // big-endian, unsigned
    {
        const unsigned char *a;
        if (!take(2, a))
            return false;
        v = a[0] << 8 | a[1];
        return true;
    }
    bool m32(int32_t &v)
    {
        const unsigned char *a;
        if (!take(4, a))
            return false;
        v = (int32_t)((uint32_t)a[0] << 24 | (uint32_t)a[1] << 16 | (uint32_t)a[2] << 8 | a[3]);
        return true;
    }
    bool i16(int &v)  // little-endian, signed
    {
        const unsigned char *a;
        if (!take(2, a))
            return false;
        v = (int16_t)(a[0] | a[1] << 8);
        return true;
    }
    bool i32(int32_t &v)
    {
        const unsigned char *a;
        if (!take(4, a))
            return false;
        v = (int32_t)((uint32_t)a[0] | (uint32_t)a[1] << 8 | (uint32_t)a[2] << 16 |
                      (uint32_t)a[3] << 24);
        return true;
    }
};

bool known_depth(int bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Pixel bytes as stored: 15/16-bit pixels as words, 24/32-bit as bytes of
// red, green, blue and, with an alpha channel, alpha.
long stored_pixel_bytes(int bits, bool alpha)
{
    if (bits == 8)
        return 1;
    if (bits == 15 || bits == 16)
        return 2;
    return 3 + (alpha ? 1 : 0);
}

// Width, height and pixels of a picture of `bits` depth.
bool picture_body(Bytes &b, int bits, bool alpha, bool allow_empty)
{
    int w, h;
    if (!b.m16(w) || !b.m16(h))
        return false;
    if ((!allow_empty && (w == 0 || h == 0)) || (long)w * h > MOST_PIXELS)
        return false;
    return b.skip((size_t)w * h * stored_pixel_bytes(bits, alpha));
}

bool signed_depth(Bytes &b, int &bits, bool &alpha)
{
    int raw;
    if (!b.m16(raw))
        return false;
    bits = (int16_t)raw;
    alpha = bits < 0;
    if (alpha)
        bits = -bits;
    return known_depth(bits) && (!alpha || bits >= 24);
}

bool check_bitmap(Bytes b)
{
    int bits;
    bool alpha;
    return signed_depth(b, bits, alpha) && picture_body(b, bits, alpha, false) && b.left == 0;
}

// The runs of each row must cover no more than the sprite's width, or
// drawing writes past the row.
bool check_rle_sprite(Bytes b)
{
    int bits, w, h;
    bool alpha;
    int32_t size;
    if (!signed_depth(b, bits, alpha) || !b.m16(w) || !b.m16(h) || !b.m32(size))
        return false;
    if (w == 0 || h == 0 || (long)w * h > MOST_PIXELS || size < 0)
        return false;
    if (bits == 8) {
        if ((size_t)size != b.left)
            return false;
        for (int y = 0; y < h; y++) {
            long covered = 0;
            for (;;) {
                const unsigned char *a;
                if (!b.take(1, a))
                    return false;
                const int run = (signed char)a[0];
                if (run == 0)
                    break;
                covered += run < 0 ? -run : run;
                if (covered > w || (run > 0 && !b.skip(run)))
                    return false;
            }
        }
        return b.left == 0;
    }
    // Deeper sprites are stored run by run and expanded into `size` bytes:
    // every run word (or long) and pixel takes one slot there.
    const bool wide = bits >= 24;
    const long slot = wide ? 4 : 2;
    long slots = 0;
    for (int y = 0; y < h; y++) {
        long covered = 0;
        for (;;) {
            int32_t run;
            int v;
            if (wide ? !b.i32(run) : !b.i16(v))
                return false;
            if (!wide)
                run = v;
            if (wide ? (uint32_t)run == MASK_COLOR_32 : (uint16_t)run == MASK_COLOR_16)
                break;
            slots++;
            if (run < 0) {
                covered += -(long)run;
            } else {
                covered += run;
                slots += run;
                if (covered <= w && !b.skip((size_t)run * (wide ? stored_pixel_bytes(bits, alpha) : 2)))
                    return false;
            }
            if (covered > w || slots * slot > size)
                return false;
        }
        if (++slots * slot > size)
            return false;
    }
    return b.left == 0;
}

// Fonts as the library writes them today: a zero height, then ranges of
// glyphs, all monochrome or all coloured.
bool check_font(Bytes b)
{
    int height, ranges;
    if (!b.m16(height) || height != 0 || !b.m16(ranges) || ranges == 0)
        return false;
    int kind = -1;
    for (int r = 0; r < ranges; r++) {
        const unsigned char *a;
        int32_t begin, end;
        if (!b.take(1, a) || !b.m32(begin) || !b.m32(end))
            return false;
        int depth = a[0];
        const bool mono = depth == 1 || depth == 255;
        if (kind >= 0 && kind != (int)mono)
            return false;
        kind = mono;
        if (depth == 0)
            depth = 8;
        if (!mono && !known_depth(depth))
            return false;
        if (begin < 0 || end < begin || (long)end - begin + 1 > MOST_GLYPHS_IN_A_RANGE)
            return false;
        for (long g = begin; g <= end; g++) {
            if (mono) {
                int w, h;
                if (!b.m16(w) || !b.m16(h) || !b.skip((size_t)((w + 7) / 8) * h))
                    return false;
            } else if (!picture_body(b, depth, false, false)) {
                return false;
            }
        }
    }
    return b.left == 0;
}

bool check_sample(Bytes b)
{
    int raw, freq;
    int32_t len;
    if (!b.m16(raw) || !b.m16(freq) || !b.m32(len))
        return false;
    const int bits = std::abs((int)(int16_t)raw);
    const long channels = (int16_t)raw < 0 ? 2 : 1;
    if ((bits != 8 && bits != 16) || len < 0)
        return false;
    return (long)b.left == (long)len * channels * (bits / 8);
}

bool check_midi(Bytes b)
{
    int divisions;
    if (!b.m16(divisions))
        return false;
    for (int t = 0; t < MIDI_TRACKS; t++) {
        int32_t len;
        if (!b.m32(len) || len < 0 || !b.skip((size_t)len))
            return false;
    }
    return b.left == 0;
}

bool check_object_bytes(int32_t type, const std::string &bytes)
{
    Bytes b{(const unsigned char *)bytes.data(), bytes.size()};
    switch (type) {
    case DAT_BITMAP:
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE:
        return check_bitmap(b);
    case DAT_RLE_SPRITE:
        return check_rle_sprite(b);
    case DAT_FONT:
        return check_font(b);
    case DAT_SAMPLE:
        return check_sample(b);
    case DAT_MIDI:
        return check_midi(b);
    case DAT_PALETTE:
        return bytes.size() == sizeof(PALETTE);
    default:
        return true;  // kept as plain bytes, any content will do
    }
}

bool check_objects(PACKFILE *f, int nesting);

// One object's chunk: its two sizes, then its contents, read through the
// packfile functions so compressed chunks are expanded as the loader will.
// Closing the chunk skips what was not read, as it does for the loader.
bool check_chunk(PACKFILE *&f, int32_t type, int nesting)
{
    PACKFILE *chunk = pack_fopen_chunk(f, FALSE);
    if (!chunk)
        return false;
    const long stored = _packfile_filesize;
    const long expanded = chunk->normal.todo;  // what the loader is told
    const bool packed = chunk->normal.flags & PACKFILE_FLAG_PACK;
    bool ok = expanded >= 0 && stored >= 0 && (packed || stored == expanded);
    std::string bytes;
    if (ok && type == DAT_FILE)
        ok = check_objects(chunk, nesting + 1);
    else if (ok)
        ok = read_chunk(chunk, expanded, bytes) && check_object_bytes(type, bytes);
    const bool had_error = pack_ferror(chunk);
    f = pack_fclose_chunk(chunk);
    return ok && !had_error && f;
}

// A list of objects, each led by its properties.
bool check_objects(PACKFILE *f, int nesting)
{
    if (nesting > MOST_NESTED_FILES)
        return false;
    int32_t count;
    if (!read_m32(f, count) || count < 0)
        return false;
    for (int32_t c = 0; c < count;) {
        int32_t type;
        if (!read_m32(f, type) || !printable_id(type))
            return false;
        if (type == DAT_PROPERTY) {
            int32_t kind, size;
            if (!read_m32(f, kind) || !printable_id(kind) || !read_m32(f, size) || size < 0 ||
                size > MOST_BYTES_IN_ONE_OBJECT || !skip_exact(f, size))
                return false;
            continue;
        }
        if (!check_chunk(f, type, nesting))
            return false;
        c++;
    }
    return true;
}

// "SET.DAT#OBJECT" names an object inside SET.DAT: the whole file is checked.
std::string file_part(const char *path)
{
    const char *hash = std::strchr(path, '#');
    return hash ? std::string(path, hash - path) : std::string(path);
}

}  // namespace

int datafile_check(const char *path)
{
    if (!path)
        return -1;
    const std::string file = file_part(path);
    if (!exists(file.c_str()))
        return -1;
    PACKFILE *f = pack_fopen(file.c_str(), F_READ_PACKED);
    if (!f)
        return -1;
    int32_t magic;
    bool ok = read_m32(f, magic) && magic == DAT_MAGIC && check_objects(f, 0);
    ok = ok && !pack_ferror(f);
    pack_fclose(f);
    return ok ? 0 : -1;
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

// Measured between pixel centres in half pixels, so no rounding is involved.
static bool inside_turn_radius(const DATAFILE &d, int radius)
{
    if (d.type != DAT_BITMAP)
        return false;
    BITMAP *b = (BITMAP *)d.dat;
    if (bitmap_color_depth(b) != 8)
        return false;
    const long limit = 4L * radius * radius;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (!_getpixel(b, x, y))
                continue;
            const long dx = 2 * x + 1 - b->w, dy = 2 * y + 1 - b->h;
            if (dx * dx + dy * dy > limit)
                return false;
        }
    return true;
}

int datafile_items_check(const DATAFILE *data, const DatafileItem *items, int count)
{
    if (!data)
        return -1;
    for (int i = 0; i < count; i++) {
        const DATAFILE &d = data[i];
        const DatafileItem &want = items[i];
        if (d.type == DAT_END || !d.dat || (want.type && d.type != want.type))
            return -1;
        if (want.type == DAT_PALETTE && d.size < (long)sizeof(PALETTE))
            return -1;
        int w = 0, h = 0, depth = 0;
        const bool picture = picture_size(d, w, h, depth);
        if ((want.w || want.h || want.depth || want.max_w || want.max_h) && !picture)
            return -1;
        if ((want.w && w != want.w) || (want.h && h != want.h) ||
            (want.depth && depth != want.depth) || (want.max_w && w > want.max_w) ||
            (want.max_h && h > want.max_h))
            return -1;
        if (want.turn_radius && !inside_turn_radius(d, want.turn_radius))
            return -1;
    }
    return 0;
}

const char *datafile_type_tag(int type)
{
    switch (type) {
    case DAT_BITMAP: return "BMP";
    case DAT_RLE_SPRITE: return "RLE";
    case DAT_C_SPRITE: return "CMP";
    case DAT_XC_SPRITE: return "XCMP";
    case DAT_PALETTE: return "PAL";
    case DAT_FONT: return "FONT";
    case DAT_SAMPLE: return "SAMP";
    case DAT_MIDI: return "MIDI";
    case DAT_FILE: return "FILE";
    default: return "DATA";
    }
}

void data_password(const char *password)
{
    packfile_password(password);
}

namespace {

// A packfile that collects what is written to it: the library's BMP writer
// into bytes. (Its writer to a file drops what the final flush and close
// say, so a picture on a full disk would pass for saved.) Never encrypted,
// whatever password is in force.
int out_fclose(void *)
{
    return 0;
}
int out_getc(void *)
{
    return EOF;
}
int out_ungetc(int, void *)
{
    return EOF;
}
long out_fread(void *, long, void *)
{
    return 0;
}
int out_putc(int c, void *bytes)
{
    static_cast<std::string *>(bytes)->push_back((char)c);
    return c;
}
long out_fwrite(const void *p, long n, void *bytes)
{
    static_cast<std::string *>(bytes)->append(static_cast<const char *>(p), (size_t)n);
    return n;
}
int out_fseek(void *, int)
{
    return -1;
}
int out_feof(void *)
{
    return 0;
}
int out_ferror(void *)
{
    return 0;
}
const PACKFILE_VTABLE bytes_out = {out_fclose, out_getc,  out_ungetc, out_fread, out_putc,
                                   out_fwrite, out_fseek, out_feof,   out_ferror};

}  // namespace

int save_bmp_atomic(const char *path, BITMAP *bmp, const RGB *pal)
{
    std::string bytes;
    PACKFILE *f = pack_fopen_vtable(&bytes_out, &bytes);
    if (!f) {
        errno = ENOMEM;
        return -1;
    }
    const int made = save_bmp_pf(f, bmp, pal);
    pack_fclose(f);
    if (made != 0) {
        errno = ENOMEM;
        return -1;
    }
    return write_file_atomic(path, bytes.data(), (long)bytes.size());
}

DATAFILE *load_datafile_items(const char *path, const DatafileItem *items, int count)
{
    DATAFILE *data = load_datafile_checked(path);
    if (data && datafile_items_check(data, items, count) != 0) {
        unload_datafile(data);
        return nullptr;
    }
    return data;
}
