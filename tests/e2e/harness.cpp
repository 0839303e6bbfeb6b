/*
 * Runs a game program in a throwaway folder on a private X server and lets a test drive and
 * observe it. session_open copies the game and starts Xvfb, launch forks the program with its
 * output going to a file, and input is then faked through XTest while screenshots, captured sound
 * and output are read back. The Session carries the process ids, the X connection and the paths
 * between calls. Waiting is done by polling, and reap is where the program's exit status is
 * collected. session_close undoes it all.
 */
#include "harness.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void pause_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int run_shell(const std::string &cmd)
{
    return std::system(cmd.c_str());
}

// Makes one shell word of any text: a quote inside closes the quoted part, adds an escaped quote
// and opens it again, so a'b becomes 'a'\''b'.
std::string quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Windows of a program that is ending can vanish between two requests;
// such errors are expected and must not end the test.
int ignore_x_error(Display *, XErrorEvent *)
{
    return 0;
}

// Starts Xvfb on a free display number, which it reports through a pipe.
// The screen is the game's size unless the session asks for another, so
// full-screen and windowed programs alike show their picture at (0, 0).
bool start_xvfb(Session &s)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // The pipe was made without close-on-exec, so Xvfb inherits this descriptor under the same
        // number and writes its display number there.
        std::string fd = std::to_string(fds[1]);
        const std::string screen = s.screen_size + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", (char *)nullptr);
        // _exit, not exit: the forked child must not run the test process's exit handlers or flush
        // its buffers a second time.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would not see end of file when Xvfb
    // dies without reporting.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    s.xvfb = pid;
    char buf[32] = {0};
    int got = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads until the newline that ends the number. The last byte of buf is never filled, so it
    // stays a terminated string for strchr and atoi.
    while (std::chrono::steady_clock::now() < until && got < (int)sizeof buf - 1) {
        ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
        if (n <= 0)
            break;
        got += (int)n;
        if (std::strchr(buf, '\n'))
            break;
    }
    close(fds[0]);
    if (got == 0)
        return false;
    s.display_number = std::atoi(buf);
    XSetErrorHandler(ignore_x_error);
    std::string name = ":" + std::to_string(s.display_number);
    // Up to 100 tries 50 ms apart, about 5 seconds, for the server to accept a connection.
    for (int i = 0; i < 100 && !s.x; i++) {
        s.x = XOpenDisplay(name.c_str());
        if (!s.x)
            pause_ms(50);
    }
    return s.x != nullptr;
}

// Asks with SIGTERM, polls for about 2 seconds (40 times 50 ms), then kills. The process is reaped
// either way and pid becomes -1, so a second call does nothing. The check for pid <= 0 matters,
// because kill reads 0 and negative numbers as whole groups of processes.
void stop_process(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; i++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        pause_ms(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string window_title(Display *x, Window w)
{
    char *name = nullptr;
    std::string title;
    if (XFetchName(x, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Searches depth first for a visible window with exactly this title. The root, at depth 0, is
// never a match itself, and the search goes no deeper than 3 levels. info may be null and is
// filled only on a match, with the position translated to root coordinates, since a window's own x
// and y are relative to its parent.
bool find_window(Display *x, Window w, const std::string &title, WindowInfo *info, int depth)
{
    XWindowAttributes a;
    if (depth > 0 && window_title(x, w) == title && XGetWindowAttributes(x, w, &a) &&
        a.map_state == IsViewable) {
        if (info) {
            Window child;
            info->id = w;
            XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &info->x, &info->y, &child);
            info->w = a.width;
            info->h = a.height;
            info->title = title;
        }
        return true;
    }
    if (depth >= 3)
        return false;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x, w, &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned i = 0; i < n && !found; i++)
        found = find_window(x, children[i], title, info, depth + 1);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

std::string artifact_dir()
{
    std::string dir = std::string(E2E_ARTIFACTS);
    mkdir(dir.c_str(), 0755);
    return dir;
}

// The program runs in a copy, so whatever it writes leaves the built game folder as it was. The
// paths in omit are deleted from the copy before anything starts. root is set first, so
// session_close can remove the folder even when a later step fails.
bool session_open(Session &s, const std::vector<std::string> &omit)
{
    char tmpl[] = "/tmp/e2e-XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    s.root = tmpl;
    s.dir = s.root + "/game";
    s.home = s.root + "/home";
    s.output = s.root + "/output.txt";
    if (run_shell("mkdir -p " + quoted(s.home) + " && cp -a " + quoted(GAME_DIR) + " " +
                  quoted(s.dir)) != 0)
        return false;
    for (const std::string &o : omit)
        run_shell("rm -rf " + quoted(s.dir + "/" + o));
    return start_xvfb(s);
}

// The program ends before the server it draws on, and our connection closes before that server
// stops.
void session_close(Session &s)
{
    stop_process(s.pid);
    stop_process(s.copier);
    if (s.x) {
        XCloseDisplay(s.x);
        s.x = nullptr;
    }
    stop_process(s.xvfb);
    // Only a folder made by session_open is deleted; the prefix compared is 9 characters long.
    if (!s.root.empty() && s.root.compare(0, 9, "/tmp/e2e-") == 0)
        run_shell("rm -rf " + quoted(s.root));
    s.root.clear();
}

void display_stop(Session &s, int sig)
{
    // Our own connection goes first: on a dead server any call through it
    // would end this test process.
    if (s.x) {
        XCloseDisplay(s.x);
        s.x = nullptr;
    }
    if (s.xvfb > 0) {
        // Sends exactly the signal asked for, with no gentler step before it, and waits until the
        // server is really gone.
        kill(s.xvfb, sig);
        waitpid(s.xvfb, nullptr, 0);
        s.xvfb = -1;
    }
}

// s.x must be null here, as display_stop leaves it: start_xvfb connects only while it is null.
bool display_start(Session &s)
{
    return start_xvfb(s);
}

// The program's output for a session whose writes fail: a child of the test
// copies the pipe into the output file until the program's end closes it.
static int start_copier(Session &s)
{
    int fds[2];
    // Close-on-exec keeps stray copies of the pipe out of the program. The copies that launch
    // makes with dup2 onto 1 and 2 lose the flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    s.copier = fork();
    if (s.copier == 0) {
        close(fds[1]);
        const int out = open(s.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buf[4096];
        for (;;) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            // Zero means every write end is closed, so the output is complete; a read cut short by
            // a signal is tried again.
            if (n == 0 || (n < 0 && errno != EINTR))
                _exit(0);
            if (n > 0 && write(out, buf, (size_t)n) < 0)
                _exit(1);
        }
    }
    close(fds[0]);
    if (s.copier < 0) {
        close(fds[1]);
        return -1;
    }
    // The caller owns this write end and must close it after forking the program.
    return fds[1];
}

bool launch(Session &s, const std::string &program, const std::vector<std::string> &args,
            bool capture_sound)
{
    // ALSA reads .asoundrc from HOME, which the child sets to s.home. The default device then
    // writes raw samples to the capture file and needs no sound card.
    if (capture_sound) {
        s.capture = s.root + "/capture.raw";
        std::ofstream rc(s.home + "/.asoundrc");
        rc << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << s.capture
           << "\"\n  format \"raw\"\n}\n";
    }
    const int piped = s.writes_fail ? start_copier(s) : -1;
    if (s.writes_fail && piped < 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(s.dir.c_str()) != 0)
            _exit(127);
        int out = piped >= 0 ? piped : open(s.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        if (s.writes_fail) {
            signal(SIGXFSZ, SIG_IGN);  // kept across exec
            rlimit none;
            getrlimit(RLIMIT_FSIZE, &none);
            // A soft limit of 0 makes writes that would extend a regular file fail, and with
            // SIGXFSZ ignored they return an error instead of ending the program. Pipes are not
            // limited, which is why the output goes through the copier here.
            none.rlim_cur = 0;
            if (setrlimit(RLIMIT_FSIZE, &none) != 0)
                _exit(126);
        }
        std::string display = ":" + std::to_string(s.display_number);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", s.home.c_str(), 1);
        // Groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups.
        if (s.as_other_user && (setgroups(0, nullptr) != 0 || setgid(s.gid) != 0 || setuid(s.uid) != 0))
            _exit(126);
        std::string path = s.dir + "/" + program;
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(path.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this end open, the copier would never see the pipe close.
    if (piped >= 0)
        close(piped);
    s.pid = pid;
    s.exit_code = -1;
    return pid > 0;
}

// Reaps the program if it has ended, keeping its exit status.
static bool reap(Session &s)
{
    // launch sets exit_code to -1, so a value of 0 or more means the program was already
    // collected, and repeated calls keep answering true.
    if (s.pid <= 0)
        return s.exit_code >= 0;
    int status = 0;
    if (waitpid(s.pid, &status, WNOHANG) != s.pid)
        return false;
    s.pid = -1;
    // A program ended by a signal gets the shell's convention: SIGKILL, number 9, is reported as
    // 137.
    s.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The whole output is in its file once the copier has seen the pipe
    // close (a child the program left behind could hold it open: not long).
    for (int i = 0; s.copier > 0 && i < 100; i++) {
        if (waitpid(s.copier, nullptr, WNOHANG) == s.copier)
            s.copier = -1;
        else
            pause_ms(20);
    }
    stop_process(s.copier);
    return true;
}

// Polls reap until the program has ended. A timeout of 0 still makes one check, so the status can
// be fetched once running has returned false. code is left untouched on a timeout.
bool wait_exit(Session &s, int timeout_ms, int *code)
{
#ifdef SANITIZED_BUILD
    // A sanitized program's leak check at exit alone takes many seconds.
    timeout_ms = std::max(timeout_ms, (int)EXIT_WAIT_MS);
#endif
    if (!wait_until([&] { return reap(s); }, timeout_ms))
        return false;
    if (code)
        *code = s.exit_code;
    return true;
}

// Calls reap first, because an ended but uncollected program still has a valid pid. After the end,
// the exit code stays in the session for wait_exit.
bool running(Session &s)
{
    return !reap(s) && s.pid > 0;
}

// Sends the message a window manager sends when its close button is pressed. True means only that
// the event was sent; the program decides what to do with it.
bool close_window(Session &s, const std::string &title)
{
    WindowInfo w;
    if (!find_window(s.x, DefaultRootWindow(s.x), title, &w, 0))
        return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w.id;
    ev.xclient.message_type = XInternAtom(s.x, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(s.x, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(s.x, w.id, False, NoEventMask, &ev) != 0;
    XFlush(s.x);
    return sent;
}

void send_signal(Session &s, int sig)
{
    if (s.pid > 0)
        kill(s.pid, sig);
}

std::string program_output(const Session &s)
{
    std::ifstream f(s.output, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Checks the condition before the clock, so it is tested at least once, then again every 50 ms or
// so.
bool wait_until(const std::function<bool()> &cond, int timeout_ms)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        pause_ms(50);
    }
}

bool wait_window(Session &s, const std::string &title, int timeout_ms, WindowInfo *info)
{
    bool found = false;
    wait_until(
        [&] {
            found = find_window(s.x, DefaultRootWindow(s.x), title, info, 0);
            // Also stops waiting when the program has ended, so the result is taken from found and
            // not from wait_until.
            return found || !running(s);
        },
        timeout_ms);
    return found;
}

void mouse_move(Session &s, int x, int y)
{
    XTestFakeMotionEvent(s.x, DefaultScreen(s.x), x, y, CurrentTime);
    XFlush(s.x);
}

void mouse_button(Session &s, int button, bool down)
{
    XTestFakeButtonEvent(s.x, button, down ? True : False, CurrentTime);
    XFlush(s.x);
}

// The pauses keep each state long enough for a program that polls the mouse to notice it.
void click(Session &s, int x, int y, int button)
{
    mouse_move(s, x, y);
    pause_ms(200);
    mouse_button(s, button, true);
    pause_ms(200);
    mouse_button(s, button, false);
    pause_ms(100);
}

static void key_event(Session &s, KeyCode code, bool down)
{
    XTestFakeKeyEvent(s.x, code, down ? True : False, CurrentTime);
    XFlush(s.x);
}

void key_tap(Session &s, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(s.x, sym);
    key_event(s, code, true);
    pause_ms(100);
    key_event(s, code, false);
    pause_ms(100);
}

void key_chord(Session &s, KeySym modifier, KeySym sym)
{
    const KeyCode held = XKeysymToKeycode(s.x, modifier);
    key_event(s, held, true);
    pause_ms(100);
    key_tap(s, sym);
    pause_ms(100);
    key_event(s, held, false);
}

void type_text(Session &s, const std::string &text)
{
    KeyCode shift = XKeysymToKeycode(s.x, XK_Shift_L);
    for (unsigned char c : text) {
        KeySym sym = c == ' ' ? XK_space : (KeySym)c;  // Latin-1 keysyms equal the codes
        KeyCode code = XKeysymToKeycode(s.x, sym);
        if (!code)
            continue;
        // A capital shares its key with the small letter. For 'A' the key's plain symbol is 'a',
        // which differs, so Shift is held. Characters with no key on the layout are skipped above.
        bool shifted = XkbKeycodeToKeysym(s.x, code, 0, 0) != sym;
        if (shifted)
            key_event(s, shift, true);
        key_event(s, code, true);
        pause_ms(60);
        key_event(s, code, false);
        if (shifted)
            key_event(s, shift, false);
        pause_ms(60);
    }
}

// Counts unequal pixels; x1 and y1 lie just outside the area compared.
int Shot::differing(const Shot &o, int x0, int y0, int x1, int y1) const
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            n += at(x, y) != o.at(x, y);
    return n;
}

// Stops as soon as cap colours are seen, so asking whether there are at least 2 is usually quick.
int Shot::colours(int x0, int y0, int x1, int y1, int cap) const
{
    std::set<uint32_t> seen;
    for (int y = y0; y < y1 && (int)seen.size() < cap; y++)
        for (int x = x0; x < x1 && (int)seen.size() < cap; x++)
            seen.insert(at(x, y));
    return (int)seen.size();
}

Shot screenshot(Session &s)
{
    return screenshot_area(s, 0, 0, 640, 480);
}

Shot screenshot_area(Session &s, int x0, int y0, int w, int h)
{
    Shot shot;
    XImage *img = XGetImage(s.x, DefaultRootWindow(s.x), x0, y0, w, h, AllPlanes, ZPixmap);
    // A failed grab returns a Shot without pixels; wait_picture recognises it by a width of 0.
    if (!img)
        return shot;
    shot.w = w;
    shot.h = h;
    shot.px.resize((size_t)w * h);
    // Only the low 24 bits are kept, so the padding byte cannot make equal colours differ.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            shot.px[(size_t)y * w + x] = XGetPixel(img, x, y) & 0xffffff;
    XDestroyImage(img);
    return shot;
}

// Writes a plain PPM beside the target and has the convert tool make the PNG. The PPM is removed
// whether or not that works.
bool save_png(const Shot &shot, const std::string &path)
{
    std::string ppm = path + ".ppm";
    FILE *f = std::fopen(ppm.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", shot.w, shot.h);
    for (uint32_t p : shot.px) {
        unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    int rc = run_shell("convert " + quoted(ppm) + " " + quoted(path) + " 2>/dev/null");
    std::remove(ppm.c_str());
    return rc == 0;
}

// A picture counts as drawn once the screen shows two different colours.
bool wait_picture(Session &s, int timeout_ms)
{
    return wait_until(
        [&] {
            Shot shot = screenshot(s);
            return shot.w && shot.colours(0, 0, 640, 480, 2) > 1;
        },
        timeout_ms);
}

std::vector<int16_t> captured_samples(const Session &s)
{
    std::vector<int16_t> out;
    std::ifstream f(s.capture, std::ios::binary);
    // The library's ALSA driver writes unsigned 16-bit samples: silence is 0x8000.
    uint16_t v;
    // Flipping the top bit moves the range to signed: 0x8000 becomes 0, 0xffff becomes 32767 and 0
    // becomes -32768.
    while (f.read(reinterpret_cast<char *>(&v), sizeof v))
        out.push_back((int16_t)(v ^ 0x8000));
    return out;
}

double rms(const std::vector<int16_t> &samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    for (int16_t v : samples)
        sum += (double)v * v;
    return std::sqrt(sum / samples.size());
}

// from and to are byte offsets into the capture, two bytes to a sample: 4000 to 8000 covers
// samples 2000 to 3999. The end is clamped to what was recorded, and an empty range gives 0.
double capture_rms(const Session &s, long from, long to)
{
    std::vector<int16_t> all = captured_samples(s);
    size_t a = (size_t)from / 2, b = std::min(all.size(), (size_t)to / 2);
    if (a >= b)
        return 0;
    return rms(std::vector<int16_t>(all.begin() + a, all.begin() + b));
}

long file_size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : 0;
}

namespace {

// Collects file contents keyed by path relative to root. lstat does not follow symbolic links, so
// they are left out and cannot lead the walk in circles.
void read_tree(const std::string &root, const std::string &sub, std::map<std::string, std::string> &out)
{
    DIR *d = opendir((root + "/" + sub).c_str());
    if (!d)
        return;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string rel = sub.empty() ? name : sub + "/" + name;
        struct stat st;
        if (lstat((root + "/" + rel).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            read_tree(root, rel, out);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream f(root + "/" + rel, std::ios::binary);
            out[rel] = std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        }
    }
    closedir(d);
}

}  // namespace

// Runs the program once in a fresh copy and reports the files it created or changed. s.dir is
// pointed at that copy and stays there. Each early return hands back run as filled so far, with
// code untouched.
CopyRun run_in_copy(Session &s, const std::string &name, const std::string &program,
                    const std::vector<std::string> &args, const std::function<void(const std::string &)> &prepare,
                    const std::function<void()> &drive, const std::string &frame, int timeout_ms)
{
    CopyRun run;
    s.dir = s.root + "/" + name;
    if (run_shell("rm -rf " + quoted(s.dir) + " && cp -a " + quoted(GAME_DIR) + " " + quoted(s.dir)) != 0)
        return run;
    if (prepare)
        prepare(s.dir);
    // The first listing is taken after prepare, so files the test itself put there do not count as
    // written by the program.
    std::map<std::string, std::string> before, after;
    read_tree(s.dir, "", before);
    if (!launch(s, program, args))
        return run;
    if (drive)
        drive();
    if (!wait_exit(s, timeout_ms, &run.code))
        return run;
    read_tree(s.dir, "", after);
    for (const auto &[path, text] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != text)
            run.written[path] = text;
    }
    if (!frame.empty()) {
        std::ifstream f(frame, std::ios::binary);
        run.frame = std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    return run;
}
