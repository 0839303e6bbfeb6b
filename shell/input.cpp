#include "shell/input.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "shell/datafile.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/quit.h"
#include "shell/random.h"
#include "shell/saves.h"
#include "shell/system.h"
#include "shell/timing.h"

InputSample sampled;

namespace {

enum Mode { LIVE, RECORDING, REPLAYING };

struct InputSession {
    Mode mode = LIVE;
    bool fast = false;
    std::string program;
    Random seeds;              // hands out each game's seed
    Recording replay;          // what a replay plays
    size_t next = 0;
    FILE *out = nullptr;       // what a recording writes
    std::string out_path;
    InputSample last;          // the sample before this one, for the lines
    long ticks = 0;
    uint32_t check = CHECK_START;
    std::string frame_path;
    std::vector<std::pair<long, std::string>> shots;  // tick, file
    long taken = 0;            // ticks taken so far
    bool forget_typed = false;
    bool aside = false;        // input_aside's ticks: live, and none of the session's
};
InputSession session;

// What the library's threads catch between two samples.
std::atomic<int> pressed_buttons{0};
std::atomic<bool> pressed_keys[INPUT_KEYS];
std::mutex typed_lock;
std::vector<int> typed_keys;
// Set while the main thread hands a sampled key to the library's GUI, which
// reads its own key buffer; any other key goes to the sample first.
thread_local bool handing_to_gui = false;
// Set while the library's GUI takes a tick: a dialog is open.
bool in_gui = false;

// Alt+Enter and F11 switch between full screen and window. They are the
// shell's keys, never a game's: kept out of every sample (an Enter pressed
// with Alt stays out until it is let go) and out of the keys typed, so a
// recording never holds them and replays the same at any size.
struct DisplayToggle {
    bool held = false;          // the keys are still down from the last switch
    bool enter_swallowed = false;
    bool pending = false;       // to be done once no library dialog is open
};
DisplayToggle toggle;

bool enter_key_down()
{
    return key[KEY_ENTER] || key[KEY_ENTER_PAD];
}

bool toggle_typed(int k)
{
    const int scancode = k >> 8;
    return scancode == KEY_F11 ||
           ((scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) && (key_shifts & KB_ALT_FLAG));
}

void mouse_changed(int flags)
{
    int down = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        down |= MOUSE_LEFT;
    if (flags & MOUSE_FLAG_RIGHT_DOWN)
        down |= MOUSE_RIGHT;
    if (flags & MOUSE_FLAG_MIDDLE_DOWN)
        down |= MOUSE_MIDDLE;
    if (down)
        pressed_buttons |= down;
}

void key_changed(int scancode)
{
    if (!(scancode & 0x80))
        pressed_keys[scancode & 0x7f] = true;
}

int key_typed(int key)
{
    if (handing_to_gui)
        return key;
    if (toggle_typed(key))
        return 0;
    std::lock_guard<std::mutex> hold(typed_lock);
    typed_keys.push_back(key);
    return 0;  // kept out of the library's buffer until it is sampled
}

// Watches the live keys for the switch, whether the ticks are live or
// replayed (the switch changes nothing a recording holds). Quick taps count
// only live: a replay does not clear what the callbacks caught.
void toggle_watch(bool live)
{
    if (!live && toggle.enter_swallowed && !enter_key_down())
        toggle.enter_swallowed = false;
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    const bool enter = enter_key_down() || (live && (pressed_keys[KEY_ENTER] || pressed_keys[KEY_ENTER_PAD]));
    const bool f11 = key[KEY_F11] || (live && pressed_keys[KEY_F11]);
    const bool down = f11 || (alt && enter);
    if (down && !toggle.held) {
        toggle.pending = true;
        toggle.enter_swallowed = toggle.enter_swallowed || !f11;
    }
    toggle.held = down;
}

InputSample live_sample()
{
    InputSample s;
    s.mouse_x = mouse_x;
    s.mouse_y = mouse_y;
    // The picture's pixel under the pointer; on the border, the nearest edge's.
    if (present_scaled())
        picture_point(present_placement(), mouse_x, mouse_y, s.mouse_x, s.mouse_y);
    s.buttons = (mouse_b & MOUSE_ANY) | pressed_buttons.exchange(0);
    for (int k = 1; k < INPUT_KEYS; k++)
        s.keys[k] = key[k] || pressed_keys[k].exchange(false);
    s.keys[KEY_F11] = false;
    // Until a sample sees Enter up: the library may report it pressed again
    // when the new screen takes the keyboard.
    if (toggle.enter_swallowed) {
        toggle.enter_swallowed = s.keys[KEY_ENTER] || s.keys[KEY_ENTER_PAD];
        s.keys[KEY_ENTER] = s.keys[KEY_ENTER_PAD] = false;
    }
    {
        std::lock_guard<std::mutex> hold(typed_lock);
        s.typed.swap(typed_keys);
    }
    s.due = ticks_due_capped();
    s.quit = quit_raised();
    return s;
}

InputSample replayed_sample()
{
    if (session.next < session.replay.ticks.size()) {
        InputSample s = session.replay.ticks[session.next++];
        s.quit = s.quit || quit_raised();
        return s;
    }
    // The recording is over: everything let go, and the program asked to end.
    InputSample s;
    s.mouse_x = sampled.mouse_x;
    s.mouse_y = sampled.mouse_y;
    s.quit = true;
    return s;
}

void record(const InputSample &s)
{
    const std::string line = recording_line(session.ticks, s, session.ticks ? &session.last : nullptr);
    session.last = s;
    session.ticks++;
    if (line.empty())
        return;
    session.check = recording_check(line, session.check);
    std::fputs(line.c_str(), session.out);
    // Now and then, so a session cut off leaves most of itself behind.
    if (session.ticks % 64 == 0)
        std::fflush(session.out);
}

// The library's GUI takes one tick each time it looks at the buttons, and
// gets the keys typed in it through its own buffer. Its double-click timer
// looks too, from the timer's thread: that only reads the sample.
pthread_t main_thread;
int gui_buttons()
{
    if (!pthread_equal(pthread_self(), main_thread))
        return sampled.buttons;
    in_gui = true;
    input_tick();
    in_gui = false;
    handing_to_gui = true;
    for (int k : sampled.typed)
        simulate_keypress(k);
    handing_to_gui = false;
    return sampled.buttons;
}
int gui_x()
{
    return sampled.mouse_x;
}
int gui_y()
{
    return sampled.mouse_y;
}

// What the display shows, with its palette, as a BMP. Saved while a tick
// is taken, where no alert may open.
void save_shown(const std::string &path)
{
    if (path.empty() || !pages.shown)
        return;
    PALETTE pal;
    get_palette(pal);
    if (save_bmp_atomic(path.c_str(), pages.shown, pal) != 0)
        save_failed_quietly(path);
}

bool read_whole(const char *path, std::string &out)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int input_session_open(int argc, char **argv, const char *program)
{
    session = InputSession{};
    session.program = program;
    const char *record_path = nullptr, *replay_path = nullptr, *seed = nullptr;
    for (int i = 1; i < argc; i++) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "-record") == 0 && more)
            record_path = argv[++i];
        else if (std::strcmp(argv[i], "-replay") == 0 && more)
            replay_path = argv[++i];
        else if (std::strcmp(argv[i], "-seed") == 0 && more)
            seed = argv[++i];
        else if (std::strcmp(argv[i], "-frame") == 0 && more)
            session.frame_path = argv[++i];
        else if (std::strcmp(argv[i], "-shot") == 0 && i + 2 < argc) {
            session.shots.emplace_back(std::atol(argv[i + 1]), argv[i + 2]);
            i += 2;
        }
        else if (std::strcmp(argv[i], "-fast") == 0)
            session.fast = true;
    }
    uint32_t start = seed ? (uint32_t)std::strtoul(seed, nullptr, 10)
                          : (uint32_t)std::time(nullptr) ^ ((uint32_t)getpid() << 16);
    if (replay_path) {
        std::string text, error;
        if (!read_whole(replay_path, text)) {
            std::fprintf(stderr, "%s: cannot read the recording %s\n", program, replay_path);
            return -1;
        }
        if (!recording_parse(text, program, session.replay, error)) {
            std::fprintf(stderr, "%s: %s cannot be replayed: %s\n", program, replay_path, error.c_str());
            return -1;
        }
        session.mode = REPLAYING;
        start = session.replay.seed;
    } else {
        session.fast = false;
    }
    random_seed(session.seeds, start);
    if (record_path) {
        // Written beside its place and put there whole at the end.
        struct stat st;
        const bool folder = stat(record_path, &st) == 0 && S_ISDIR(st.st_mode);
        session.out = folder ? nullptr : atomic_open(record_path);
        if (!session.out) {
            std::fprintf(stderr, "%s: cannot write the recording %s\n", program, record_path);
            return -1;
        }
        session.mode = session.mode == REPLAYING ? REPLAYING : RECORDING;
        session.out_path = record_path;
        Recording r;
        r.program = program;
        r.seed = start;
        const std::string header = recording_header(r);
        session.check = recording_check(header);
        std::fputs(header.c_str(), session.out);
    }
    return 0;
}

void input_session_close()
{
    save_shown(session.frame_path);
    if (session.out) {
        std::fputs(recording_end(session.ticks, session.check).c_str(), session.out);
        if (atomic_close(session.out, session.out_path) != 0)
            save_failed(session.out_path);
        session.out = nullptr;
    }
}

uint32_t session_seed_next()
{
    return random_next(session.seeds);
}

bool input_replaying()
{
    return session.mode == REPLAYING;
}

bool input_replaying_fast()
{
    return session.mode == REPLAYING && session.fast;
}

void input_install()
{
    main_thread = pthread_self();
    for (auto &k : pressed_keys)
        k = false;
    mouse_callback = mouse_changed;
    keyboard_lowlevel_callback = key_changed;
    keyboard_callback = key_typed;
    gui_mouse_b = gui_buttons;
    gui_mouse_x = gui_x;
    gui_mouse_y = gui_y;
}

void input_tick()
{
    if (session.aside) {
        idle_rest();
        sampled = live_sample();
        if (in_gui || _mouse_screen)
            present_refresh();
        return;
    }
    for (const auto &[tick, path] : session.shots)
        if (tick == session.taken)
            save_shown(path);
    session.taken++;
    if (!input_replaying_fast()) {
        wait_for_tick();
        timing.tick_count--;
    }
    toggle_watch(session.mode != REPLAYING);
    sampled = session.mode == REPLAYING ? replayed_sample() : live_sample();
    // A replay that is also recorded writes what it played.
    if (session.out)
        record(sampled);
    if (session.forget_typed)
        sampled.typed.clear();
    session.forget_typed = false;
    if (toggle.pending && !in_gui) {
        toggle.pending = false;
        present_toggle();
    }
    // The library's pointer and dialogs, drawn into the picture, are shown
    // scaled as they change.
    if (in_gui || _mouse_screen)
        present_refresh();
}

void input_aside(const std::function<void()> &what)
{
    const InputSample tick = sampled;
    const bool outer = session.aside;
    session.aside = true;
    what();
    session.aside = outer;
    sampled = tick;
}

void input_forget_typed()
{
    session.forget_typed = true;
}

int input_ticks_due()
{
    return sampled.due;
}

int input_frame()
{
    input_tick();
    int n = 1;
    InputSample merged = sampled;
    while (sampled.due > 0) {
        input_tick();
        n++;
        merged.buttons |= sampled.buttons;
        merged.keys |= sampled.keys;
        merged.typed.insert(merged.typed.end(), sampled.typed.begin(), sampled.typed.end());
        merged.mouse_x = sampled.mouse_x;
        merged.mouse_y = sampled.mouse_y;
        merged.due = sampled.due;
        merged.quit = sampled.quit;
    }
    sampled = merged;
    return n;
}

void input_ticks_drop()
{
    timing.tick_count = 0;
}

void input_type_for_gui(int k)
{
    handing_to_gui = true;
    simulate_keypress(k);
    handing_to_gui = false;
}

void input_move_pointer(int x, int y)
{
    if (session.mode == REPLAYING)
        return;
    int sx = x, sy = y;
    if (present_scaled())
        screen_point(present_placement(), x, y, sx, sy);
    position_mouse(sx, sy);
}

bool latch_press(Latch &latch, bool down)
{
    const bool pressed = down && !latch.held;
    latch.held = down;
    return pressed;
}

bool enter_down()
{
    return sampled.key(KEY_ENTER) || sampled.key(KEY_ENTER_PAD);
}

bool choose_down()
{
    return enter_down() || sampled.key(KEY_SPACE) || (sampled.buttons & MOUSE_LEFT);
}

bool leave_down()
{
    return sampled.key(KEY_ESC) || choose_down();
}

void wait_key_release(int scancode)
{
    while (sampled.key(scancode) && !sampled.quit)
        input_tick();
}

void wait_enter_release()
{
    while (enter_down() && !sampled.quit)
        input_tick();
}

void wait_mouse_release(int buttons)
{
    while ((sampled.buttons & buttons) && !sampled.quit)
        input_tick();
}

void wait_release(std::initializer_list<int> scancodes, int buttons)
{
    for (;;) {
        bool held = sampled.buttons & buttons;
        for (int k : scancodes)
            held = held || sampled.key(k);
        if (!held || sampled.quit)
            return;
        input_tick();
    }
}
