// The play test set's ending picture: a cellar arch over a stack of barrels,
// saved as an 8-bit BMP whose palette becomes ENDPAL. Usage: ending_art OUT.bmp
#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

enum { STONE = 1, WOOD = 64, HOOP = 128, LIGHT = 192, WHITE = 255, SHADES = 48 };

void ramp(PALETTE pal, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1)
{
    for (int i = 0; i < count; i++) {
        pal[first + i].r = (unsigned char)(r0 + (r1 - r0) * i / (count - 1));
        pal[first + i].g = (unsigned char)(g0 + (g1 - g0) * i / (count - 1));
        pal[first + i].b = (unsigned char)(b0 + (b1 - b0) * i / (count - 1));
    }
}

// A barrel lying on its side, seen end on: staves in wood shades, two hoops.
void barrel(BITMAP *b, int cx, int cy, int r)
{
    for (int y = -r; y <= r; y++)
        for (int x = -r; x <= r; x++) {
            const double d = std::sqrt((double)(x * x + y * y)) / r;
            if (d > 1.0)
                continue;
            int shade = WOOD + (int)((1.0 - d * 0.6) * (SHADES - 1)) - (x + y + 2 * r) * 8 / (4 * r + 1);
            if (d > 0.92 || (d > 0.55 && d < 0.62))
                shade = HOOP + (int)((1.0 - d) * 40) + 4;
            putpixel(b, cx + x, cy + y, shade < WOOD ? WOOD : shade);
        }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i].r = pal[i].g = pal[i].b = 0;
    ramp(pal, STONE, SHADES, 4, 3, 3, 30, 25, 20);
    ramp(pal, WOOD, SHADES, 20, 9, 3, 58, 38, 16);
    ramp(pal, HOOP, SHADES, 8, 8, 10, 40, 40, 44);
    ramp(pal, LIGHT, SHADES, 30, 22, 6, 63, 56, 30);
    pal[WHITE].r = pal[WHITE].g = pal[WHITE].b = 63;

    BITMAP *b = create_bitmap(640, 480);
    // Stone wall lit from the middle, in courses of blocks.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            const double dx = (x - 320) / 320.0, dy = (y - 200) / 300.0;
            int shade = (int)((1.0 - std::sqrt(dx * dx + dy * dy) * 0.8) * (SHADES - 1));
            const int course = y / 32, offset = course % 2 ? 40 : 0;
            if (y % 32 < 2 || (x + offset) % 80 < 2)
                shade -= 10;
            putpixel(b, x, y, STONE + (shade < 0 ? 0 : shade > SHADES - 1 ? SHADES - 1 : shade));
        }
    // A warm arch of light behind the text.
    for (int y = 40; y < 440; y++)
        for (int x = 120; x < 520; x++) {
            const double dx = (x - 320) / 200.0, dy = (y - 240) / 200.0;
            const double d = dx * dx + dy * dy;
            if (d < 1.0)
                putpixel(b, x, y, LIGHT + (int)((1.0 - d) * (SHADES - 1) * 0.5));
        }
    // Barrels stacked in the corners.
    const int stack[][3] = {{60, 430, 44}, {150, 430, 44}, {105, 355, 44}, {580, 430, 44},
                            {490, 430, 44}, {535, 355, 44}};
    for (const auto &s : stack)
        barrel(b, s[0], s[1], s[2]);
    const int ok = save_bitmap(argv[1], b, pal);
    destroy_bitmap(b);
    return ok == 0 ? 0 : 1;
}
END_OF_MAIN()
