// The editor's tileset, file commands and play-test.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kegway/data_common.h"
#include "kegway/editor/edit_check.h"
#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_solve.h"
#include "kegway/editor/editor.h"
#include "kegway/level_io.h"
#include "kegway/levelset.h"
#include "kegway/screen_menu.h"
#include "kegway/screen_level.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "kegway/tileset.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/quit.h"
#include "shell/system.h"

namespace kegway {

const char PLAYTEST_FILE[] = "KDATA/TESTXYZ.KWL";

namespace {

const char FALLBACK_TILESET[] = "KDATA/LEVSET01.DAT";
enum { SHOWN_PATH_CHARS = 60 };  // what fits an alert's line

// Symbolic links and dots are gone from the result; a path that does not exist gives an empty
// string, which chosen_path tests for.
std::string resolved(const std::string &path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Where a chosen file goes: "KDATA/..." inside the program's own data
// folder, else the path as chosen (its folder resolved when it exists).
std::string chosen_path(const std::string &chosen, bool &inside)
{
    const size_t slash = chosen.find_last_of('/');
    // "/A.KWL" has its slash at 0, and the length of 1 keeps "/" as the folder instead of an empty
    // string; "A.KWL" has no slash and gets ".".
    const std::string dir = slash == std::string::npos ? "." : chosen.substr(0, slash ? slash : 1);
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    const std::string real_dir = resolved(dir);
    inside = false;
    if (real_dir.empty())
        return chosen;
    return stored_path(real_dir, name, resolved(DATA_FOLDER_NAME), inside);
}

bool file_there(const std::string &path)
{
    struct stat st;
    return stat(native_path(path).c_str(), &st) == 0;
}

// A long path shown by its end, which names the file.
std::string shown_path(const std::string &path)
{
    if (path.size() <= SHOWN_PATH_CHARS)
        return path;
    // The dots take 3 of the 60 characters, leaving the last 57: a path of 80 loses its first 23.
    return "..." + path.substr(path.size() - (SHOWN_PATH_CHARS - 3));
}

void apply_tileset_palettes(const DATAFILE *data)
{
    if (!data)
        return;
    for (const DATAFILE *d = data; d->type != DAT_END; d++)
        if (d->type == DAT_PALETTE)
            set_palette((RGB *)d->dat);
}

// The palette of the game's menus, which has a black and a white, so the
// editor's texts and the library's screens show without a tileset.
void show_common_palette()
{
    const DATAFILE *data = common.common_datafile;
    if (data && data[OBJ_MENU_PALETTE].type == DAT_PALETTE)
        set_palette((RGB *)data[OBJ_MENU_PALETTE].dat);
    else
        set_palette(default_palette);
}

// Assigns pointer_bitmap without freeing an earlier one, so editor_unload_tileset must have run
// first, as it does in editor_load_tileset. With no pointer in the set, or no memory for the copy,
// the library's pointer stays as the unloading left it.
void install_pointer()
{
    Editor &e = editor;
    if (!e.tiles.pointer_sprite)
        return;
    RLE_SPRITE *s = e.tiles.pointer_sprite;
    e.pointer_bitmap = create_bitmap(s->w, s->h);
    if (!e.pointer_bitmap)
        return;
    // A new bitmap's contents are undefined and drawing the sprite skips its transparent pixels,
    // so these have to be zeroed first.
    clear_to_color(e.pointer_bitmap, 0);
    draw_rle_sprite(e.pointer_bitmap, s, 0, 0);
    library_pointer_sprite(e.pointer_bitmap);
}

// Writes the level; on success the file becomes the one Ctrl+S saves to.
bool write_level_to(const std::string &path)
{
    // On failure editor_level_saved is not reached, so the unsaved mark and the file for Ctrl+S
    // stay as they were.
    if (editor_write_level(path.c_str(), editor.level) != 0) {
        ok_alert("Error, couldn't save level");
        return false;
    }
    editor_level_saved(path);
    return true;
}

}  // namespace

void editor_unload_tileset()
{
    Editor &e = editor;
    // The library has to let go of the bitmap before it is destroyed, or it could go on drawing
    // from freed memory.
    if (e.pointer_bitmap) {
        library_pointer_sprite(nullptr);
        destroy_bitmap(e.pointer_bitmap);
        e.pointer_bitmap = nullptr;
    }
    editor_tileset_unload(e.tiles);
    e.tileset_ok = false;
}

int editor_load_tileset(const char *name, int number)
{
    editor_unload_tileset();
    Editor &e = editor;
    // Set even when the load below fails: editor_sync_tileset compares against this path and so
    // does not try the same missing set again at every call.
    e.tileset_path = tileset_path(name, number);
    if (editor_tileset_load(e.tiles, e.tileset_path.c_str(), -1) != 0) {
        show_common_palette();
        return -1;
    }
    e.tileset_ok = true;
    apply_tileset_palettes(e.tiles.datafile);
    install_pointer();
    return 0;
}

void editor_sync_tileset()
{
    const Level &level = editor.level;
    const std::string wanted = level.has_tileset ? level.level_tileset : tileset_path(nullptr, editor.start_set);
    if (wanted == editor.tileset_path)
        return;
    editor_load_tileset(wanted.c_str(), -1);
    set_dialog_colours();
}

void restore_editor_look()
{
    const Editor &e = editor;
    if (e.tileset_ok)
        apply_tileset_palettes(e.tiles.datafile);
    else
        show_common_palette();
    common.game_font = e.tiles.font ? e.tiles.font : common.common_font;
    library_pointer_sprite(e.pointer_bitmap);
    set_dialog_colours();
    show_mouse(nullptr);
}

void set_dialog_colours()
{
    // In a palette mode makecol looks for the nearest colour in the current palette, so these have
    // to be worked out anew after a palette change.
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
}

void report_missing_tileset(const char *path)
{
    show_common_palette();
    set_dialog_colours();
    library_pointer_sprite(nullptr);
    clear_both_pages();
    ok_alert("The level editor cannot open the tileset", path, "(missing, or no level graphics set)");
}

void change_tileset()
{
    if (!editor_may_discard() || quit_requested())
        return;
    if (editor_alert("Only paths will be kept when you change the tileset", "Load new graphics set?", nullptr,
                     "&OK", "&Cancel", 'o', 'c') != ALERT_FIRST)
        return;
    Level &level = editor.level;
    // Taken before the cells and the name are wiped, so that clearing and new set together are
    // undone as one step.
    const Level before = level;
    for (auto &row : level.grid)
        for (Cell &c : row)
            c.b = c.o = 0;
    level.level_tileset.clear();
    level.has_tileset = false;

    std::string chosen;
    if (select_file("LOAD a datafile tileset", "DAT", chosen)) {
        if (editor_load_tileset(chosen.c_str(), -1) != 0) {
            ok_alert("This is not a level graphics set");
            // Replacing chosen as well makes the level name the fallback set and not the refused
            // file.
            chosen = FALLBACK_TILESET;
            editor_load_tileset(chosen.c_str(), -1);
        }
        bool inside = false;
        // A set chosen by its full path is loaded under that path but kept as "KDATA/..." when it
        // lies in the data folder; tileset_path takes the same form below, or editor_sync_tileset
        // would see a difference and load it again.
        const std::string stored = chosen_path(chosen, inside);
        if (!inside)
            ok_alert("Not saved in KDATA folder", "you may have problems...", "see readme");
        set_dialog_colours();
        level.level_tileset = stored;
        level.has_tileset = true;
        // What the level names is what is loaded, under its stored name.
        editor.tileset_path = stored;
    }
    // Also reached when the selector is cancelled: the cells and the tileset name have been
    // cleared by then, and that is a step of its own.
    editor_level_changed(before);
}

void load_level_command()
{
    if (!editor_may_discard() || quit_requested())
        return;
    std::string chosen;
    if (!select_file("LOAD a level", "KWL", chosen))
        return;
    // The level in memory is replaced only by a whole level.
    Level read;
    if (editor_read_level(chosen.c_str(), read) != 0) {
        ok_alert("Error, couldn't load level");
        return;
    }
    editor.level = read;
    if (read.has_tileset) {
        editor_load_tileset(read.level_tileset.c_str(), -1);
        set_dialog_colours();
    }
    // Comes after the level is replaced, because only the path is passed and the new starting
    // point is the level now in the editor.
    editor_level_loaded(chosen);
}

void save_level_command()
{
    std::string chosen;
    if (!select_file("SAVE this level", "KWL", chosen))
        return;
    bool inside = false;
    const std::string path = chosen_path(chosen, inside);
    // The question is asked only when the file exists; the warning about the folder waits until
    // the write has succeeded.
    if (file_there(path) &&
        !yes_no_alert("This file already exists:", shown_path(path).c_str(), "Replace it?"))
        return;
    if (write_level_to(path) && !inside)
        ok_alert("Not saved in KDATA folder", "the game will not find this level there", "see readme");
}

void save_again_command()
{
    if (editor.file_path.empty())
        save_level_command();
    else
        write_level_to(editor.file_path);
}

void playtest_run(const ReplayScript *demo)
{
    if (editor_write_level(PLAYTEST_FILE, editor.level) != 0) {
        ok_alert("Error saving temporary level file:", PLAYTEST_FILE, "Unable to playtest");
        return;
    }
    // Kept to be put back after the play; music_start below has to run with the play-test's value
    // already set.
    const int modvol = settings.modvol;
    settings.modvol = PLAYTEST_MUSIC_OFF;
    music_start(1);
    levelset.score = 0;
    game_dialog_colours();
    const int result = play_level(PLAYTEST_FILE, -1, PLAYTEST_RECORD_SCORE, demo);
    music_stop();
    settings.modvol = modvol;

    // The editor's palette and colours have to be back before the alert, which is drawn with them.
    // A result other than 1, 2 or 3 ends without a message.
    restore_editor_look();
    const char *message = nullptr;
    if (result == 3)
        message = "You ESCAPEd that level";
    else if (result == 1)
        message = "Level completed successfully";
    else if (result == 2)
        message = "You failed that level!";
    if (message && !quit_requested())
        ok_alert(message);
    // The Esc that left the level may still be down, and the editing loop could otherwise take it
    // as a key of its own.
    wait_key_release(KEY_ESC);
}

void playtest_level()
{
    // What the solver finds goes under the reachability warnings; the
    // maker may play-test whatever they say.
    std::string first, second;
    const bool warned = playtest_warning(editor.level, first, second);
    const int outcome = check_level(editor.level);
    // No question is opened once a quit request has come, which may happen while the solver runs.
    if (quit_requested())
        return;
    const std::string line = check_line(outcome, editor_check.plan);
    const int answer = warned ? editor_alert(first.c_str(), second.c_str(), line.c_str(), "&Playtest", "&Cancel",
                                             'p', 'c')
                              : editor_alert(line.c_str(), nullptr, nullptr, "&Playtest", "&Cancel", 'p', 'c');
    if (answer == ALERT_FIRST && !quit_requested())
        playtest_run(nullptr);
}

}  // namespace kegway
