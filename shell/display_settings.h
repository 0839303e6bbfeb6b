// How a player wants the 640x480 picture put on the real screen: full
// screen or a window, and how large. Kept per player in a small text file
// of the shell in the save folder, changed by the command line for one run
// and by Alt+Enter / F11 while playing. Also where the picture lands on a
// desktop of a given size, and how a point of the real screen maps to the
// picture and back. Nothing here touches the library.
#pragma once

#include <string>

// The settings file, in the program's save folder.
inline constexpr char DISPLAY_SETTINGS_FILE[] = "display.txt";

enum {
    SCALE_LARGEST = 0,  // the largest whole factor that fits
    SCALE_FIT = -1,     // full screen: the largest size that fits, whole or not
    SCALE_MAX = 16      // the largest factor asked for by number
};

struct DisplaySettings {
    bool window = false;       // full screen unless asked for a window
    int scale = SCALE_LARGEST; // SCALE_LARGEST, SCALE_FIT or a factor 1..SCALE_MAX
};

// "display fullscreen|window" and "scale largest|fit|N", CR LF lines. A
// line that is missing or cannot be read leaves that setting as it was.
std::string display_settings_text(const DisplaySettings &s);
void display_settings_parse(const std::string &text, DisplaySettings &s);

// The command line (any position): "-fullscreen", "-window", "-scale N"
// (1..SCALE_MAX) and "-scale fit"; a first argument "-fliptype4" asks for a
// window as well. Options not given leave `s` as it was.
void display_settings_from_args(int argc, char **argv, DisplaySettings &s);

// Where the picture goes. At factor 1 the library opens its own 640x480
// screen as it always has (full screen, it centres the picture itself), and
// its pointer already reads in picture coordinates.
struct Placement {
    bool window = false;
    int factor = 1;                 // whole factor; 0 when fit's size is not whole
    int mode_w = 640, mode_h = 480; // the screen the library is asked for
    int pic_x = 0, pic_y = 0;       // the picture's place on that screen
    int pic_w = 640, pic_h = 480;   // and its size
    int win_x = 0, win_y = 0;       // a window's place on the desktop
};

// Room a window leaves on the desktop for its frame and the desktop's panels.
enum { WINDOW_ROOM_W = 32, WINDOW_ROOM_H = 96 };

// Full screen: the desktop's own size (never a mode switch), the picture
// centred with black around. A window: the largest whole factor whose
// window fits the desktop with room for its frame (fit and larger factors
// are limited to that), centred on the desktop. A desktop the library
// cannot tell (0 x 0) or smaller than the picture gives factor 1.
Placement place_picture(int desktop_w, int desktop_h, const DisplaySettings &s);

// The picture's pixel under a point of the screen, clamped to the picture:
// a point on the black border acts at the nearest edge.
void picture_point(const Placement &p, int screen_x, int screen_y, int &x, int &y);
// A point of the screen that shows the picture's pixel (x, y), as near its
// middle as the scale allows: picture_point gives (x, y) back.
void screen_point(const Placement &p, int x, int y, int &screen_x, int &screen_y);

// Reads the player's settings; false when there is no file (defaults stay).
bool display_settings_load(const std::string &path, DisplaySettings &s);
// 0, or -1 when the file could not be written (the old one stays whole).
int display_settings_save(const std::string &path, const DisplaySettings &s);
