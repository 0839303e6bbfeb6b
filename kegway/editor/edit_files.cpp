// The editor's tileset, file commands and play-test.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kegway/common.h"
#include "kegway/editor/edit_commands.h"
#include "kegway/editor/editor.h"
#include "kegway/level_io.h"
#include "kegway/levelset.h"
#include "kegway/play.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/system.h"

const char PLAYTEST_FILE[] = "KDATA/TESTXYZ.KWL";

namespace {

// The file selector canonicalises what it is given into an absolute path
// and counts its room in characters of up to six bytes each, so the buffer
// holds a whole path of its 1024 characters.
enum { SELECTOR_CHARS = 1024, SELECTOR_BYTES = 6 * SELECTOR_CHARS };

const char DATA_FOLDER[] = "KDATA/";
const char FALLBACK_TILESET[] = "KDATA/LEVSET01.DAT";

char selector_path[SELECTOR_BYTES];

// A library screen (alert, selector, dialog) may be closed with Esc or a
// click that is still held when it returns: neither may act again in the
// editor, where Esc would leave and discard the level.
void after_library_screen()
{
    wait_key_release(KEY_ESC);
    wait_mouse_release();
}

// Alerts are also written to standard error, where a player starting the
// game from a terminal (and the end-to-end tests) can read them.
void log_alert(const char *l1, const char *l2, const char *l3)
{
    std::fprintf(stderr, "alert: %s|%s|%s\n", l1, l2 ? l2 : "", l3 ? l3 : "");
    std::fflush(stderr);
}

int ok_alert(const char *l1, const char *l2 = nullptr, const char *l3 = nullptr)
{
    log_alert(l1, l2, l3);
    show_page(1);
    const int r = alert(l1, l2, l3, "&OK", nullptr, 'o', 0);
    after_library_screen();
    return r;
}

// Runs the file selector from the data folder; false when cancelled.
bool select_file(const char *title, const char *ext)
{
    std::memset(selector_path, 0, sizeof selector_path);
    std::strcpy(selector_path, DATA_FOLDER);
    show_page(1);
    const int ok = file_select_ex(title, selector_path, ext, sizeof selector_path, 0, 0);
    after_library_screen();
    return ok != 0;
}

std::string current_folder()
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return "";
    return cwd;
}

void apply_tileset_palettes(const DATAFILE *data)
{
    if (!data)
        return;
    for (const DATAFILE *d = data; d->type != DAT_END; d++)
        if (d->type == DAT_PALETTE)
            set_palette((RGB *)d->dat);
}

void install_pointer()
{
    Editor &e = editor;
    if (!e.tiles.pointer_sprite)
        return;
    RLE_SPRITE *s = e.tiles.pointer_sprite;
    e.pointer_bitmap = create_bitmap(s->w, s->h);
    if (!e.pointer_bitmap)
        return;
    clear_to_color(e.pointer_bitmap, 0);
    draw_rle_sprite(e.pointer_bitmap, s, 0, 0);
    set_mouse_sprite(e.pointer_bitmap);
}

// What the play-test leaves on the display and in the shared font, put
// back for the editor.
void restore_editor_look()
{
    if (editor.tileset_ok)
        apply_tileset_palettes(editor.tiles.datafile);
    common.game_font = editor.tiles.font ? editor.tiles.font : common.common_font;
    if (editor.pointer_bitmap)
        set_mouse_sprite(editor.pointer_bitmap);
    set_dialog_colours();
}

}  // namespace

void editor_unload_tileset()
{
    Editor &e = editor;
    if (e.pointer_bitmap) {
        set_mouse_sprite(nullptr);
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
    if (editor_tileset_load(e.tiles, name, number) != 0)
        return -1;
    e.tileset_ok = true;
    apply_tileset_palettes(e.tiles.datafile);
    install_pointer();
    return 0;
}

void set_dialog_colours()
{
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
}

void change_tileset()
{
    log_alert("Only paths will be kept when you change the tileset", "Load new graphics set?", nullptr);
    show_page(1);
    const int choice = alert("Only paths will be kept when you change the tileset", "Load new graphics set?",
                             nullptr, "&OK", "&Cancel", 'o', 'c');
    after_library_screen();
    if (choice != 1)
        return;
    Level &level = editor.level;
    for (auto &row : level.grid)
        for (Cell &c : row)
            c.b = c.o = 0;
    level.level_tileset.clear();
    level.has_tileset = false;

    if (!select_file("LOAD a datafile tileset", "DAT"))
        return;
    std::string chosen = selector_path;
    if (editor_load_tileset(chosen.c_str(), -1) != 0) {
        ok_alert("This is not a level graphics set");
        chosen = FALLBACK_TILESET;
        editor_load_tileset(chosen.c_str(), -1);
    }
    bool found = false;
    const std::string stored =
        data_relative_path(chosen.c_str(), current_folder().c_str(), FOLDER_UPPER_ONLY, found);
    if (!found)
        ok_alert("Not saved in KDATA folder", "you may have problems...", "see readme");
    set_dialog_colours();
    level.level_tileset = stored;
    level.has_tileset = true;
}

void load_level_command()
{
    if (!select_file("LOAD a level", "KWL"))
        return;
    // The level in memory is replaced only by a whole level.
    if (editor_read_level(selector_path, editor.level) != 0) {
        ok_alert("Error, couldn't load level");
        return;
    }
    if (editor.level.has_tileset) {
        editor_load_tileset(editor.level.level_tileset.c_str(), -1);
        set_dialog_colours();
    }
}

void save_level_command()
{
    if (!select_file("SAVE this level", "KWL"))
        return;
    bool found = false;
    const std::string path =
        data_relative_path(selector_path, current_folder().c_str(), FOLDER_ANY_CASE, found);
    if (!found)
        ok_alert("Not saved in KDATA folder", "you may have problems...");
    if (editor_write_level(path.c_str(), editor.level) != 0)
        ok_alert("Error, couldn't save level");
}

void playtest_level()
{
    if (editor_write_level(PLAYTEST_FILE, editor.level) != 0) {
        ok_alert("Error saving temporary level file:", PLAYTEST_FILE, "Unable to playtest");
        return;
    }
    const int modvol = settings.modvol;
    settings.modvol = PLAYTEST_MUSIC_OFF;
    music_start(1);
    levelset.score = 0;
    const int result = play_level(PLAYTEST_FILE, -1, PLAYTEST_RECORD_SCORE);
    music_stop();
    settings.modvol = modvol;

    show_page(1);
    restore_editor_look();
    show_mouse(nullptr);
    const char *message = nullptr;
    if (result == 3)
        message = "You ESCAPEd that level";
    else if (result == 1)
        message = "Level completed successfully";
    else if (result == 2)
        message = "You failed that level!";
    if (message)
        ok_alert(message);
    wait_key_release(KEY_ESC);
}
