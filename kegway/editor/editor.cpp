// The editing loop: one frame per tick, then the keys, then painting.
#include "kegway/editor/editor.h"

#include "kegway/data_common.h"
#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_screen.h"
#include "kegway/editor/edit_solve.h"
#include "kegway/program.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/quit.h"

namespace kegway {

Editor editor;

void editor_reset()
{
    editor_unload_tileset();
    editor = Editor{};
    editor_check_reset();
    editor_start_state(editor, SCREEN_W ? SCREEN_W : SCREEN_WIDTH, SCREEN_H ? SCREEN_H : SCREEN_HEIGHT);
}

namespace {

enum { FIRST_MARKER_KEY = KEY_1, MARKER_KEYS = 8 };

// What the editor reads of this tick's input sample: the pointer, the
// buttons and the modifier keys; keys through down().
struct Input {
    int x, y;
    int buttons;  // MOUSE_* bits
    bool ctrl, shift, alt;
};

bool down(int scancode)
{
    const bool held = sampled.key(scancode);
    bool &ignored = editor.keys_ignored[scancode];
    if (!held)
        ignored = false;
    return held && !ignored;
}

Input sample_input()
{
    Input in;
    in.x = sampled.mouse_x;
    in.y = sampled.mouse_y;
    in.buttons = sampled.buttons & MOUSE_ANY;
    in.ctrl = down(KEY_LCONTROL) || down(KEY_RCONTROL);
    in.shift = down(KEY_LSHIFT) || down(KEY_RSHIFT);
    in.alt = down(KEY_ALT) || down(KEY_ALTGR);
    return in;
}

void update_modified()
{
    editor.modified = !level_same(editor.level, editor.saved);
}

// The window names the file and marks unsaved changes; set only on a change.
void update_title()
{
    const std::string title = std::string(KEGWAY_WINDOW_TITLE) + " - Level Editor - " + editor_file_label(editor);
    if (title != editor.shown_title) {
        set_window_title(title.c_str());
        editor.shown_title = title;
    }
}

void draw_frame(const Input &in)
{
    show_mouse(nullptr);
    show_page(SHOW_PRESENT);
    BITMAP *page = pages.draw_page;
    clear_to_color(page, 0);
    draw_editor_cells(page, editor);
    draw_editor_info(page, editor, common.game_font);
    draw_cell_cursor(page, in.x, in.y);
    if (editor.tool_box_shown == 1) {
        tool_box_follow(editor, in.x, in.y, SCREEN_W, SCREEN_H);
        draw_tool_box(page, editor);
        draw_status_line(page, editor, in.x, in.y);
    }
    draw_editor_pointer(page, editor, in.x, in.y);
    update_title();
}

void show_help()
{
    draw_editor_help(pages.draw_page, common.game_font);
    show_page(SHOW_PRESENT);
    wait_key_release(KEY_F1);
    loop_wait([] { return sampled.key(KEY_F1); });
    wait_key_release(KEY_F1);
}

// Keys that act once and then wait to be let go.
void act_and_release(int scancode)
{
    wait_key_release(scancode);
}

// One change of the level as one step of the history.
template <class Edit> void level_step(Edit edit)
{
    const Level before = editor.level;
    edit();
    editor_level_changed(before);
}

void undo_or_redo(bool redo)
{
    Editor &e = editor;
    if (e.stroke)
        return;  // a drag in progress becomes its own step first
    const bool had_tileset = e.level.has_tileset;
    const std::string tileset = e.level.level_tileset;
    if (redo ? history_redo(e.history, e.level) : history_undo(e.history, e.level)) {
        // Undoing or redoing F3 shows the tiles of the tileset it brings back.
        if (e.level.has_tileset != had_tileset || e.level.level_tileset != tileset)
            editor_sync_tileset();
        update_modified();
    }
}

void handle_keys(const Input &in)
{
    Level &level = editor.level;
    const CellPos under = cell_at(in.x, in.y);
    if (down(KEY_T) && !in.ctrl)
        playtest_level();  // returns once the Esc that ended the play is up
    if (down(KEY_0)) {
        level_step([&] { toggle_fixed_frame(level); });
        act_and_release(KEY_0);
    }
    if (down(KEY_9)) {
        level_step([&] { toggle_fixed(level, under.col, under.row); });
        act_and_release(KEY_9);
    }
    for (int i = 0; i < MARKER_KEYS; i++)
        if (down(FIRST_MARKER_KEY + i)) {
            level_step([&] { toggle_marker(level, under.col, under.row, i + 1); });
            act_and_release(FIRST_MARKER_KEY + i);
        }
    if (down(KEY_F1))
        show_help();
    if (down(KEY_F3))
        change_tileset();
    if (down(KEY_F4))
        load_level_command();
    if (down(KEY_F5))
        save_level_command();
    if (down(KEY_F9)) {
        show_solution();
        act_and_release(KEY_F9);
    }
    bool (*const dialogs[])() = {edit_level_properties, edit_level_name, edit_level_author};
    const int dialog_keys[] = {KEY_F6, KEY_F7, KEY_F8};
    for (int i = 0; i < 3; i++)
        if (down(dialog_keys[i])) {
            wait_key_release(dialog_keys[i]);
            level_step([&] { dialogs[i](); });
        }
    if (down(KEY_UP) && tool_step_layer(editor, -1))
        act_and_release(KEY_UP);
    if (down(KEY_DOWN) && tool_step_layer(editor, +1))
        act_and_release(KEY_DOWN);
    if (down(KEY_LEFT)) {
        tool_step_number(editor, -1);
        act_and_release(KEY_LEFT);
    }
    if (down(KEY_RIGHT)) {
        tool_step_number(editor, +1);
        act_and_release(KEY_RIGHT);
    }
    if (down(KEY_SPACE)) {
        editor.tool_box_shown = 1 - editor.tool_box_shown;
        act_and_release(KEY_SPACE);
    }
    // Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes, Ctrl+S saves again;
    // each once a press.
    if (latch_press(editor.undo_key, in.ctrl && !in.shift && down(KEY_Z)))
        undo_or_redo(false);
    if (latch_press(editor.redo_key, in.ctrl && (down(KEY_Y) || (in.shift && down(KEY_Z)))))
        undo_or_redo(true);
    if (latch_press(editor.save_key, in.ctrl && down(KEY_S)))
        save_again_command();
}

// The left button paints the tool's tile, the right one erases the current
// layer; a drag is one step. The middle button, or Alt with the left one,
// picks the tile under the pointer instead.
void paint(const Input &in)
{
    Editor &e = editor;
    const bool pick = (in.buttons & MOUSE_MIDDLE) || (in.alt && (in.buttons & MOUSE_LEFT));
    if (latch_press(e.pick_button, pick))
        tool_pick(e, cell_at(in.x, in.y));
    const bool painting = !pick && (in.buttons & MOUSE_LEFT);
    const bool erasing = !pick && !painting && (in.buttons & MOUSE_RIGHT);
    if (!painting && !erasing) {
        if (e.stroke) {
            e.stroke = false;
            editor_level_changed(e.stroke_before);
        }
        return;
    }
    const int number = erasing ? 0 : e.tool_number[e.tool_layer];
    bool changed;
    if (e.stroke) {
        changed = paint_stroke(e.level, e.tiles, e.tool_layer, number, e.stroke_x, e.stroke_y, in.x, in.y);
    } else {
        e.stroke_before = e.level;
        changed = paint_cell(e.level, e.tiles, e.tool_layer, number, cell_at(in.x, in.y));
    }
    e.stroke = true;
    e.stroke_x = in.x;
    e.stroke_y = in.y;
    if (changed)
        update_modified();
}

void clear_pages()
{
    clear_both_pages();
    show_page(SHOW_RESET);
}

// Esc or a quit request: leave, after asking when there are unsaved changes.
bool leaving()
{
    if (!down(KEY_ESC) && !quit_requested())
        return false;
    if (editor.stroke)
        paint(Input{});  // the drag ends here
    // The question may already have been answered for F3 or F4 when the
    // quit request came.
    if ((quit_requested() && editor.discard_agreed) || editor_may_discard())
        return true;
    wait_key_release(KEY_ESC);
    return false;
}

}  // namespace

void editor_ignore_held_keys()
{
    for (int k = 0; k < INPUT_KEYS; k++)
        editor.keys_ignored[k] = sampled.key(k);
}

void editor_level_changed(const Level &before)
{
    history_commit(editor.history, before, editor.level);
    update_modified();
}

void editor_level_loaded(const std::string &path)
{
    history_clear(editor.history);
    editor_level_saved(path);
}

void editor_level_saved(const std::string &path)
{
    editor.saved = editor.level;
    editor.file_path = path;
    update_modified();
}

bool editor_may_discard()
{
    if (!editor.modified)
        return true;
    if (!yes_no_alert("Leave without saving?", nullptr, nullptr, true)) {
        quit_dismiss();
        return false;
    }
    editor.discard_agreed = quit_requested();
    return true;
}

int run_editor(int set_number)
{
    editor_reset();
    library_screens_start();
    if (editor_load_tileset(nullptr, set_number) != 0) {
        report_missing_tileset(editor.tileset_path.c_str());
        library_screens_stop();
        editor_reset();
        return -1;
    }
    clear_pages();
    set_dialog_colours();
    editor_start_state(editor, SCREEN_W, SCREEN_H);
    editor.start_set = set_number;
    show_mouse(nullptr);

    input_ticks_drop();
    loop_frames([](int) {
        // Keys typed here are commands, never text for the next dialog or
        // file selector.
        input_forget_typed();
        clear_keybuf();
        if (leaving())
            return false;
        const Input in = sample_input();
        draw_frame(in);
        handle_keys(in);
        paint(sample_input());
        return true;
    });
    library_screens_stop();
    library_pointer_sprite(nullptr);
    set_window_title(KEGWAY_WINDOW_TITLE);
    editor_reset();
    // The menu behind must not see the Esc that left the editor.
    wait_key_release(KEY_ESC);
    return 0;
}

}  // namespace kegway
