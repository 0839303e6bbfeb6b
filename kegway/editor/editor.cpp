// The editing loop: one frame per tick, then the keys, then painting.
#include "kegway/editor/editor.h"

#include "kegway/common.h"
#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_screen.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/timing.h"

Editor editor;

void editor_reset()
{
    editor_unload_tileset();
    editor = Editor{};
    editor_start_state(editor, SCREEN_W ? SCREEN_W : SCREEN_WIDTH, SCREEN_H ? SCREEN_H : SCREEN_HEIGHT);
}

namespace {

enum { FIRST_MARKER_KEY = KEY_1, MARKER_KEYS = 8 };

struct Mouse {
    int x, y;
    bool left;
};

Mouse sample_mouse()
{
    if (mouse_needs_poll())
        poll_mouse();
    return Mouse{mouse_x, mouse_y, (mouse_b & MOUSE_LEFT) != 0};
}

void draw_frame(const Mouse &m)
{
    show_mouse(nullptr);
    show_page(0);
    BITMAP *page = pages.draw_page;
    clear_to_color(page, 0);
    draw_editor_cells(page, editor);
    draw_editor_info(page, editor);
    draw_cell_cursor(page, m.x, m.y);
    draw_editor_pointer(page, editor, m.x, m.y);
    if (editor.tool_box_shown == 1) {
        tool_box_follow(editor, m.x, m.y, SCREEN_W, SCREEN_H);
        draw_tool_box(page, editor);
    }
}

void show_help()
{
    draw_editor_help(pages.draw_page, common.game_font);
    show_page(0);
    wait_key_release(KEY_F1);
    while (!key[KEY_F1])
        idle_rest();
    wait_key_release(KEY_F1);
}

// Keys that act once and then wait to be let go.
void act_and_release(int scancode)
{
    wait_key_release(scancode);
}

void handle_keys(const Mouse &m)
{
    Level &level = editor.level;
    const CellPos under = cell_at_point(m.x, m.y);
    if (key[KEY_T])
        playtest_level();  // returns once the Esc that ended the play is up
    if (key[KEY_0]) {
        toggle_fixed_frame(level);
        act_and_release(KEY_0);
    }
    if (key[KEY_9]) {
        toggle_fixed(level, under.col, under.row);
        act_and_release(KEY_9);
    }
    for (int i = 0; i < MARKER_KEYS; i++)
        if (key[FIRST_MARKER_KEY + i]) {
            toggle_marker(level, under.col, under.row, i + 1);
            act_and_release(FIRST_MARKER_KEY + i);
        }
    if (key[KEY_F1])
        show_help();
    if (key[KEY_F3])
        change_tileset();
    if (key[KEY_F4])
        load_level_command();
    if (key[KEY_F5])
        save_level_command();
    if (key[KEY_F6]) {
        wait_key_release(KEY_F6);
        edit_level_properties();
    }
    if (key[KEY_F7]) {
        wait_key_release(KEY_F7);
        edit_level_name();
    }
    if (key[KEY_F8]) {
        wait_key_release(KEY_F8);
        edit_level_author();
    }
    if (key[KEY_UP] && tool_step_layer(editor, -1))
        act_and_release(KEY_UP);
    if (key[KEY_DOWN] && tool_step_layer(editor, +1))
        act_and_release(KEY_DOWN);
    if (key[KEY_LEFT]) {
        tool_step_number(editor, -1);
        act_and_release(KEY_LEFT);
    }
    if (key[KEY_RIGHT]) {
        tool_step_number(editor, +1);
        act_and_release(KEY_RIGHT);
    }
    if (key[KEY_SPACE]) {
        editor.tool_box_shown = 1 - editor.tool_box_shown;
        act_and_release(KEY_SPACE);
    }
}

void paint(const Mouse &m)
{
    Editor &e = editor;
    if (!m.left) {
        e.stroke = false;
        return;
    }
    const int number = e.tool_number[e.tool_layer];
    if (e.stroke)
        paint_stroke(e.level, e.tiles, e.tool_layer, number, e.stroke_x, e.stroke_y, m.x, m.y);
    else
        paint_cell(e.level, e.tiles, e.tool_layer, number, cell_at_point(m.x, m.y));
    e.stroke = true;
    e.stroke_x = m.x;
    e.stroke_y = m.y;
}

void clear_pages()
{
    clear_to_color(pages.draw_page, 0);
    show_page(0);
    clear_to_color(pages.draw_page, 0);
    show_page(1);
}

}  // namespace

int run_editor(int set_number)
{
    editor_reset();
    if (editor_load_tileset(nullptr, set_number) != 0) {
        editor_reset();
        return -1;
    }
    clear_pages();
    set_dialog_colours();
    editor_start_state(editor, SCREEN_W, SCREEN_H);
    show_mouse(nullptr);

    timing.tick_count = 0;
    for (;;) {
        wait_for_tick();
        timing.tick_count = 0;
        if (keyboard_needs_poll())
            poll_keyboard();
        // Keys the editor does not read would only pile up for the next
        // text field of a dialog or file selector.
        clear_keybuf();
        if (key[KEY_ESC])
            break;
        const Mouse m = sample_mouse();
        draw_frame(m);
        handle_keys(m);
        paint(sample_mouse());
    }
    set_mouse_sprite(nullptr);
    editor_reset();
    // The menu behind must not see the Esc that left the editor.
    wait_key_release(KEY_ESC);
    return 0;
}
