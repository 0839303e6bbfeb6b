// End-to-end harness: each session has its own virtual X display, its own
// copy of the game folder and its own HOME, runs one program there, drives
// it through XTest and reads the screen back. Waits are conditions with
// time-outs, never bare sleeps.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Session {
    int display_number = -1;
    pid_t xvfb = -1;
    Display *x = nullptr;
    std::string root;     // temporary folder holding everything below
    std::string dir;      // copy of the game folder; the program runs here
    std::string home;     // private HOME
    std::string capture;  // raw sound capture file, when capturing
    std::string output;   // the program's standard output and error
    pid_t pid = -1;
    int exit_code = -1;   // once the program has ended
    uid_t uid = 0;        // with `as_other_user`, the program runs as this user
    gid_t gid = 0;
    bool as_other_user = false;
    std::string screen_size = "640x480";  // the virtual display's, set before session_open
    // The program can write no byte to any file (a file-size limit of 0,
    // which stops root too, with SIGXFSZ ignored: each write fails as on a
    // full disk); its output reaches `output` through a pipe and `copier`.
    bool writes_fail = false;
    pid_t copier = -1;
};

// How long a program may take to end once it is asked to: the sanitized
// build's leak check at exit alone takes many seconds.
#ifdef SANITIZED_BUILD
enum { EXIT_WAIT_MS = 120000 };
#else
enum { EXIT_WAIT_MS = 5000 };
#endif

// Starts the display and copies the game folder, leaving out `omit`
// (paths relative to the folder, e.g. "tiltdata.dat" or "KDATA").
bool session_open(Session &s, const std::vector<std::string> &omit = {});
// Ends the program and the display and removes the temporary folder.
void session_close(Session &s);

// Takes the display away under a running program, as an X server that
// crashed (SIGKILL) or was shut down (SIGTERM); display_start gives the
// session a new one for the next launch.
void display_stop(Session &s, int sig);
bool display_start(Session &s);

// Runs `program` from the copied folder. With `capture_sound`, the private
// HOME routes ALSA's default output into s.capture.
bool launch(Session &s, const std::string &program, const std::vector<std::string> &args = {},
            bool capture_sound = false);
// True when the program ended within the time (in the sanitized build at
// least EXIT_WAIT_MS);
// `code` is its exit status as the shell sees it (a result of -1 reads 255).
bool wait_exit(Session &s, int timeout_ms, int *code);
bool running(Session &s);  // false once it ended (its status is kept)

// What a desktop does to end a program: the window manager's close request
// (WM_PROTOCOLS / WM_DELETE_WINDOW) to the window with this title, or a
// signal (SIGTERM at logout, SIGHUP, SIGINT from a terminal).
bool close_window(Session &s, const std::string &title);
void send_signal(Session &s, int sig);
std::string program_output(const Session &s);

// Polls `cond` every 50 ms until it holds or the time is up.
bool wait_until(const std::function<bool()> &cond, int timeout_ms);

struct WindowInfo {
    Window id = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::string title;
};
// Waits for a top-level window with exactly this title to be mapped; gives
// up early when the program ends.
bool wait_window(Session &s, const std::string &title, int timeout_ms, WindowInfo *info = nullptr);

// Input through XTest. Mouse buttons: 1 left, 3 right.
void mouse_move(Session &s, int x, int y);
void mouse_button(Session &s, int button, bool down);
// Move, then press and release as separate events about 0.2 s apart.
void click(Session &s, int x, int y, int button = 1);
void key_tap(Session &s, KeySym sym);
// `sym` tapped while `modifier` is held (Alt+Enter: XK_Alt_L, XK_Return).
void key_chord(Session &s, KeySym modifier, KeySym sym);
void type_text(Session &s, const std::string &text);

// The screen's top-left 640x480 (where the program's window sits), 0xRRGGBB.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[y * w + x]; }
    // Pixels of the rectangle that differ from `other` (same size).
    int differing(const Shot &other, int x0, int y0, int x1, int y1) const;
    // How many different colours the rectangle holds (capped at `cap`).
    int colours(int x0, int y0, int x1, int y1, int cap = 64) const;
};
Shot screenshot(Session &s);
// Any rectangle of the screen (a display larger than the game's).
Shot screenshot_area(Session &s, int x, int y, int w, int h);
// Writes a PNG (through ImageMagick) for a person to look at.
bool save_png(const Shot &shot, const std::string &path);

// Waits until the screen shows something other than one flat colour.
bool wait_picture(Session &s, int timeout_ms);

// The captured sound as signed 16-bit samples, 0 silent (whatever the channel layout).
std::vector<int16_t> captured_samples(const Session &s);
// Root mean square of the samples, 0 for none.
double rms(const std::vector<int16_t> &samples);
// Loudness of the capture between two byte offsets (16-bit samples).
double capture_rms(const Session &s, long from, long to);

// A file's size in bytes, 0 when it is missing (a capture grows as it plays).
long file_size(const std::string &path);

// Where screenshots of the end-to-end runs are kept for inspection.
std::string artifact_dir();

// One run of a program in a fresh copy of the game folder, s.root/<name>
// (s.dir from then on), made ready by `prepare(dir)`, given `args`, driven
// by `drive()` (or left to itself) and waited for: its exit code, every
// file it wrote (new, or changed from the game folder's), and the picture
// in `frame` (a file outside the copy, from "-frame") when there is one.
struct CopyRun {
    int code = -1;
    std::map<std::string, std::string> written;  // path in the folder -> contents
    std::string frame;
};
CopyRun run_in_copy(Session &s, const std::string &name, const std::string &program,
                    const std::vector<std::string> &args, const std::function<void(const std::string &)> &prepare,
                    const std::function<void()> &drive, const std::string &frame, int timeout_ms);
