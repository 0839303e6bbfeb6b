/*
 * Chooses the folder the program works in and reports saves that fail. saves_enter stays put when
 * the save folder is writable; otherwise it builds a folder under the player's data directory, has
 * saves_mirror fill it with links, and changes into it. Both failure reports read errno, so they
 * must be called before anything else can change it. The alert borrows the palette, the GUI
 * colours and the mouse button hook, and puts them back afterwards.
 */
#include "shell/palette.h"
#include "shell/saves.h"

#include <allegro.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/program.h"
#include "shell/quit.h"

namespace {

// Makes each parent in turn: for "/home/a/x" first "/home", then "/home/a", then the whole path.
// The search starts at 1 to pass the leading slash, and a folder that exists already is no
// failure.
bool make_folders(const std::string &path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Empty when `path` is no link or cannot be read. readlink writes no closing zero, so the length
// comes from its result.
std::string link_target(const std::string &path)
{
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

}  // namespace

void saves_mirror(const std::string &from, const std::string &to)
{
    mkdir(to.c_str(), 0755);
    if (DIR *d = opendir(to.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string mine = to + "/" + e->d_name;
            const std::string target = link_target(mine);
            struct stat st;
            // Only links that point into `from` are removed, and only when stat finds nothing at
            // their target. A regular file has an empty target and stays.
            if (target.compare(0, from.size() + 1, from + "/") == 0 && stat(target.c_str(), &st) != 0)
                unlink(mine.c_str());
        }
        closedir(d);
    }
    DIR *d = opendir(from.c_str());
    if (!d)
        return;
    while (dirent *e = readdir(d)) {
        // Also skips "." and "..", which would otherwise recurse without end.
        if (e->d_name[0] == '.')
            continue;
        const std::string theirs = from + "/" + e->d_name, mine = to + "/" + e->d_name;
        struct stat st;
        if (stat(theirs.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            saves_mirror(theirs, mine);
            continue;
        }
        struct stat own;
        // lstat looks at the link itself, so a dangling one is still found here and replaced;
        // symlink would fail on a name already taken.
        if (lstat(mine.c_str(), &own) == 0) {
            if (!S_ISLNK(own.st_mode) || link_target(mine) == theirs)
                continue;
            unlink(mine.c_str());
        }
        if (symlink(theirs.c_str(), mine.c_str()) != 0)
            std::perror(mine.c_str());
    }
    closedir(d);
}

std::string saves_enter(const char *game, const char *save_folder)
{
    // Without a usable base, or when a step below fails, the answer is also "." and the program
    // stays where it is.
    if (access(save_folder, W_OK) == 0)
        return ".";
    std::string base;
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    char here[4096];
    if (base.empty() || !getcwd(here, sizeof here))
        return ".";
    const std::string mine = base + "/" + game;
    if (!make_folders(mine)) {
        std::perror(mine.c_str());
        return ".";
    }
    // `here` is absolute, so the links still lead to the program's files after the chdir.
    saves_mirror(here, mine);
    if (chdir(mine.c_str()) != 0) {
        std::perror(mine.c_str());
        return ".";
    }
    return mine;
}

namespace {

const char *report(const std::string &path)
{
    // Taken first, since the printing may change errno.
    const char *reason = std::strerror(errno);
    std::fprintf(stderr, "Could not save %s: %s\n", path.c_str(), reason);
    std::fflush(stderr);
    return reason;
}

// The button hook that was in place before the alert; buttons_or_quit calls through it.
int (*alert_buttons)();

// The library's alert reads the buttons once a pass through this hook; a
// quit request that comes while it is up closes it as its OK would (an Esc
// typed for it), so the program still leaves at once.
int buttons_or_quit()
{
    const int buttons = alert_buttons();
    // Typed only when no key is waiting, so passes do not pile up Esc keys.
    if (quit_requested() && !keypressed())
        input_type_for_gui((KEY_ESC << 8) | 27);
    return buttons;
}

}  // namespace

void save_failed_quietly(const std::string &path)
{
    report(path);
}

void save_failed(const std::string &path)
{
    const char *reason = report(path);
    // Once the shutdown has begun there is no screen to show an alert on,
    // and on the way out an alert would only hold the program up.
    if (!program_screen_up() || quit_requested())
        return;
    PALETTE shown, readable;
    get_palette(shown);
    std::memcpy(readable, shown, sizeof readable);
    // The screen's own palette may make any two entries alike, so the alert gets a sure black and
    // white for its colours 0 and 255.
    readable[0] = RGB{0, 0, 0, 0};
    readable[255] = RGB{63, 63, 63, 0};
    const int fg = gui_fg_color, bg = gui_bg_color;
    gui_fg_color = 255;
    gui_bg_color = 0;
    palette_show(readable);
    show_page(SHOW_RESET);
    // Saved before the hook is swapped, because the new hook calls it.
    alert_buttons = gui_mouse_b;
    gui_mouse_b = buttons_or_quit;
    alert("Could not save", path.c_str(), reason, "OK", nullptr, 0, 0);
    gui_mouse_b = alert_buttons;
    gui_fg_color = fg;
    gui_bg_color = bg;
    palette_show(shown);
}
