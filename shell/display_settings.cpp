/*
 * Turns a player's display wishes into a place for the picture. Text from the settings file and
 * the command line both end up in a DisplaySettings, place_picture combines that with the
 * desktop's size into a Placement, and picture_point and screen_point use the Placement to convert
 * positions in either direction. Nothing is remembered between calls. The readers overwrite only
 * the settings they find and can read, so when several are run on one struct, the later call wins.
 */
#include "shell/display_settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "shell/textfile.h"

namespace {

enum { PICTURE_W = 640, PICTURE_H = 480, SETTINGS_LIMIT = 4096 };

// The space belongs to the key: the writer puts the value straight after it, and the parser finds
// the value by skipping the key's length.
const char DISPLAY_KEY[] = "display ";
const char SCALE_KEY[] = "scale ";

// A factor 1..SCALE_MAX, "fit" or "largest"; false for anything else.
bool scale_from_word(const char *word, int &scale)
{
    if (std::strcmp(word, "fit") == 0) {
        scale = SCALE_FIT;
        return true;
    }
    if (std::strcmp(word, "largest") == 0) {
        scale = SCALE_LARGEST;
        return true;
    }
    // Two digits at most reach atoi, so it cannot overflow: "07" reads as 7, "007" is refused, and
    // "0" and "17" fail the range test below. An empty word would pass the digit test, hence the
    // separate check.
    if (!*word || std::strspn(word, "0123456789") != std::strlen(word) || std::strlen(word) > 2)
        return false;
    const int n = std::atoi(word);
    if (n < 1 || n > SCALE_MAX)
        return false;
    scale = n;
    return true;
}

// Keeps the base's other fields, so the caller still sets the factor. An odd pixel left over goes
// to the right or bottom: 1280 in 1367 starts at 43.
Placement centred(const Placement &base, int mode_w, int mode_h, int pic_w, int pic_h)
{
    Placement p = base;
    p.mode_w = mode_w;
    p.mode_h = mode_h;
    p.pic_w = pic_w;
    p.pic_h = pic_h;
    p.pic_x = (mode_w - pic_w) / 2;
    p.pic_y = (mode_h - pic_h) / 2;
    return p;
}

}  // namespace

std::string display_settings_text(const DisplaySettings &s)
{
    std::string text;
    text_add_line(text, std::string(DISPLAY_KEY) + (s.window ? "window" : "fullscreen"));
    // The two special values need words: written as a number, SCALE_FIT would be -1, which
    // scale_from_word refuses.
    const std::string scale = s.scale == SCALE_FIT       ? "fit"
                              : s.scale == SCALE_LARGEST ? "largest"
                                                         : std::to_string(s.scale);
    text_add_line(text, SCALE_KEY + scale);
    return text;
}

void display_settings_parse(const std::string &text, DisplaySettings &s)
{
    std::string split = text.substr(0, SETTINGS_LIMIT);
    text_split(split);
    const size_t end = split.size() - 1;
    // A text that begins with a line end has a zero first, so the scan starts at the next line.
    // When a key occurs twice, the later readable line wins.
    for (size_t pos = split[0] ? 0 : text_next_line(split, 0); pos < end; pos = text_next_line(split, pos)) {
        const char *line = split.c_str() + pos;
        if (text_starts_with(line, DISPLAY_KEY)) {
            const char *word = line + std::strlen(DISPLAY_KEY);
            if (std::strcmp(word, "window") == 0)
                s.window = true;
            else if (std::strcmp(word, "fullscreen") == 0)
                s.window = false;
        } else if (text_starts_with(line, SCALE_KEY)) {
            // The result can be ignored, because scale_from_word writes the scale only when it
            // accepts the word.
            scale_from_word(line + std::strlen(SCALE_KEY), s.scale);
        }
    }
}

void display_settings_from_args(int argc, char **argv, DisplaySettings &s)
{
    // Tested before the loop, so a later "-fullscreen" still overrides it.
    if (argc >= 2 && std::strcmp(argv[1], "-fliptype4") == 0)
        s.window = true;
    // The last of several conflicting options wins. The word after "-scale" is consumed even when
    // it cannot be read.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-fullscreen") == 0)
            s.window = false;
        else if (std::strcmp(argv[i], "-window") == 0)
            s.window = true;
        else if (std::strcmp(argv[i], "-scale") == 0 && i + 1 < argc)
            scale_from_word(argv[++i], s.scale);
    }
}

Placement place_picture(int desktop_w, int desktop_h, const DisplaySettings &s)
{
    Placement base;
    base.window = s.window;
    // Past this test the desktop holds the picture at least once, so no full-screen factor or size
    // below can come out as zero.
    if (desktop_w < PICTURE_W || desktop_h < PICTURE_H)
        return base;
    if (s.window) {
        const int room_w = desktop_w - WINDOW_ROOM_W, room_h = desktop_h - WINDOW_ROOM_H;
        // A 1920x1080 desktop leaves 1888x984, which gives min(2, 2) = 2. A 640x480 desktop leaves
        // less than one picture, and the lower bound of 1 catches that.
        const int largest = std::max(1, std::min(room_w / PICTURE_W, room_h / PICTURE_H));
        const int factor = s.scale >= 1 ? std::min(s.scale, largest) : largest;
        Placement p = centred(base, PICTURE_W * factor, PICTURE_H * factor, PICTURE_W * factor,
                              PICTURE_H * factor);
        p.factor = factor;
        p.pic_x = p.pic_y = 0;
        p.win_x = std::max(0, (desktop_w - p.mode_w) / 2);
        p.win_y = std::max(0, (desktop_h - p.mode_h) / 2);
        return p;
    }
    const int largest = std::min(desktop_w / PICTURE_W, desktop_h / PICTURE_H);
    if (s.scale == SCALE_FIT) {
        // 4:3 kept exactly: the side that limits decides the other.
        int w = desktop_w, h = desktop_w * PICTURE_H / PICTURE_W;
        // On 1920x1080 the full width would need 1440 rows, so the height limits: 1080 rows and
        // 1440 columns.
        if (h > desktop_h) {
            h = desktop_h;
            w = desktop_h * PICTURE_W / PICTURE_H;
        }
        if (w == PICTURE_W && h == PICTURE_H)
            return base;
        Placement p = centred(base, desktop_w, desktop_h, w, h);
        // 1280x960 on a 1280x1024 desktop is factor 2; 1440x1080 is not a whole multiple and gives
        // 0.
        p.factor = w % PICTURE_W == 0 && w / PICTURE_W == h / PICTURE_H && h % PICTURE_H == 0 ? w / PICTURE_W : 0;
        return p;
    }
    const int factor = s.scale >= 1 ? std::min(s.scale, largest) : largest;
    // Factor 1 keeps the default 640x480 mode instead of asking for the desktop's size.
    if (factor <= 1)
        return base;
    Placement p = centred(base, desktop_w, desktop_h, PICTURE_W * factor, PICTURE_H * factor);
    p.factor = factor;
    return p;
}

void picture_point(const Placement &p, int screen_x, int screen_y, int &x, int &y)
{
    const long dx = (long)screen_x - p.pic_x, dy = (long)screen_y - p.pic_y;
    // Rounds down: with a picture 1440 wide, dx = 3 gives 3 * 640 / 1440 = 1. The limits turn
    // points on the border into edge pixels.
    x = dx < 0 ? 0 : (int)std::min<long>(PICTURE_W - 1, dx * PICTURE_W / p.pic_w);
    y = dy < 0 ? 0 : (int)std::min<long>(PICTURE_H - 1, dy * PICTURE_H / p.pic_h);
}

// The screen columns that show picture column `i` of `n` stretched to `size`
// run from ceil(i * size / n) to ceil((i + 1) * size / n) - 1: their middle.
static int middle_of(int i, int n, int size)
{
    // Rounding up here matches the rounding down in picture_point. For i = 1, n = 640, size =
    // 1440, first is 3 and last is 4, the middle is 3, and picture_point turns 3 back into 1. The
    // size must be at least n, or a pixel could have no column; place_picture keeps to that.
    const long first = ((long)i * size + n - 1) / n;
    const long last = ((long)(i + 1) * size + n - 1) / n - 1;
    return (int)((first + last) / 2);
}

void screen_point(const Placement &p, int x, int y, int &screen_x, int &screen_y)
{
    x = std::clamp(x, 0, PICTURE_W - 1);
    y = std::clamp(y, 0, PICTURE_H - 1);
    screen_x = p.pic_x + middle_of(x, PICTURE_W, p.pic_w);
    screen_y = p.pic_y + middle_of(y, PICTURE_H, p.pic_h);
}

bool display_settings_load(const std::string &path, DisplaySettings &s)
{
    std::string text;
    if (!read_file_bounded(path, SETTINGS_LIMIT, text))
        return false;
    display_settings_parse(text, s);
    return true;
}

int display_settings_save(const std::string &path, const DisplaySettings &s)
{
    return write_text_file(path, display_settings_text(s));
}
