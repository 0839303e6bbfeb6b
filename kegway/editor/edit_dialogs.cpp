// The level properties, level name and author dialogs. They edit the
// level directly: however a dialog is closed, what was typed stays.
#include <cstring>
#include <vector>

#include "kegway/editor/edit_commands.h"
#include "kegway/editor/editor.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/timing.h"

namespace {

enum {
    DIALOG_HALF_W = 160, DIALOG_HALF_H = 100,  // the origin from the screen's centre
    NUMBER_CHARS = 6,        // first delay and delay fields
    SMALL_CHARS = 2,         // barrels and barrel speed fields
    NAME_CHARS = 100,
    UTF8_MAX = 6,            // the library's widest character in bytes
    // Room for what a file may hold and for what may be typed.
    SPEED_TEXT = 64,
    NAME_TEXT = (NAME_CHARS + 1) * UTF8_MAX + LEVEL_TEXT_MAX,
    PROPERTIES_FOCUS = 1,
    TEXT_FOCUS = 2,
    ROW_STEP_Y = 16,
    ODD_ROW_SHIFT_X = 30
};

static_assert(FIELD_TEXT > NUMBER_CHARS * UTF8_MAX, "a field holds what may be typed");

const char *const ROW_LABELS[POINT_RECORDS] = {"START1", "START2", "START3", "START4",
                                               "END1",   "END2",   "END3",   "END4"};

struct SideButton {
    int x, y, w, h;  // for row 0; rows below move down, odd rows right
};

// North, north-east, south-east, south, south-west, north-west: bit k of A
// is the k-th button.
const SideButton SIDE_BUTTONS[SIDES] = {
    {263, 36, 10, 6}, {277, 38, 10, 5}, {277, 44, 10, 5},
    {263, 44, 10, 6}, {249, 44, 10, 5}, {249, 38, 10, 5},
};

// An empty label for the side buttons (the library draws the text it is given).
char no_label[] = "";

DIALOG object(DIALOG_PROC proc, int x, int y, int w, int h, int key = 0, int flags = 0, int d1 = 0,
              void *dp = nullptr)
{
    DIALOG d{};
    d.proc = proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.key = key;
    d.flags = flags;
    d.d1 = d1;
    d.dp = dp;
    return d;
}

DIALOG text(int x, int y, int w, int h, const char *s)
{
    return object(d_text_proc, x, y, w, h, 0, 0, 0, (void *)s);
}

DIALOG edit(int x, int y, int w, int h, int chars, char *buffer)
{
    DIALOG d = object(d_edit_proc, x, y, w, h, 0, 0, chars, buffer);
    d.d2 = (int)std::strlen(buffer);
    return d;
}

// Moves the objects to the screen's centre, colours them and runs the
// dialog, sleeping between its updates.
void run_dialog(std::vector<DIALOG> &dialog, int focus)
{
    dialog.push_back(DIALOG{});  // the end marker
    const int dx = SCREEN_W / 2 - DIALOG_HALF_W, dy = SCREEN_H / 2 - DIALOG_HALF_H;
    const int fg = makecol(0, 0, 0), bg = makecol(255, 255, 255);
    for (DIALOG &d : dialog) {
        if (!d.proc)
            break;
        d.x += dx;
        d.y += dy;
        d.fg = fg;
        d.bg = bg;
    }
    show_mouse(screen);
    DIALOG_PLAYER *player = init_dialog(dialog.data(), focus);
    while (update_dialog(player))
        idle_rest();
    shutdown_dialog(player);
    show_mouse(nullptr);
    // Esc closes a dialog and must not also leave the editor.
    wait_key_release(KEY_ESC);
    wait_mouse_release();
}

void start_dialog()
{
    show_page(1);
    clear_keybuf();
    set_dialog_colours();
}

void edit_text(const char *label, std::string &value)
{
    start_dialog();
    static char buffer[NAME_TEXT + 1];
    std::memset(buffer, 0, sizeof buffer);
    value.copy(buffer, NAME_TEXT);
    std::vector<DIALOG> d;
    d.push_back(object(d_box_proc, 0, 0, 319, 63));
    d.push_back(object(d_box_proc, 8, 18, 302, 12));
    d.push_back(object(d_button_proc, 250, 40, 64, 16, 'o', D_EXIT, 0, (void *)"&OK"));
    d.push_back(text(12, 5, 288, 8, label));
    d.push_back(edit(10, 20, 298, 8, NAME_CHARS, buffer));
    run_dialog(d, TEXT_FOCUS);
    value = buffer;
}

}  // namespace

void edit_level_properties()
{
    start_dialog();
    Level &level = editor.level;
    static PropertyForm shown, edited;
    property_form_fill(level, shown);
    edited = shown;
    static char speed[SPEED_TEXT];
    std::memset(speed, 0, sizeof speed);
    level.barrel_speed_text.copy(speed, SPEED_TEXT - 1);

    std::vector<DIALOG> d;
    d.push_back(object(d_box_proc, 0, 0, 319, 199));
    d.push_back(object(d_button_proc, 250, 174, 64, 16, 'o', D_EXIT, 0, (void *)"&OK"));
    d.push_back(text(12, 5, 288, 8, "Level Properties:"));
    d.push_back(text(72, 24, 80, 8, "1st Delay"));
    d.push_back(text(156, 24, 80, 8, "Delay"));
    d.push_back(text(202, 24, 80, 8, "Barrels"));
    d.push_back(text(260, 16, 40, 8, "Angle"));
    for (int k = 0; k < POINT_RECORDS; k++)
        d.push_back(text(12, 40 + ROW_STEP_Y * k, 48, 8, ROW_LABELS[k]));
    d.push_back(text(12, 172, 96, 8, "Barrel speed"));
    for (int k = 0; k < POINT_RECORDS; k++) {
        const int y = 37 + ROW_STEP_Y * k;
        d.push_back(object(d_box_proc, 76, y, 64, 12));
        d.push_back(object(d_box_proc, 144, y, 64, 12));
        d.push_back(object(d_box_proc, 212, y, 32, 12));
    }
    d.push_back(object(d_box_proc, 144, 169, 32, 12));
    for (int k = 0; k < POINT_RECORDS; k++) {
        const int y = 40 + ROW_STEP_Y * k;
        PropertyRow &row = edited.rows[k];
        d.push_back(edit(78, y, 58, 8, NUMBER_CHARS, row.text[FIELD_FIRST_DELAY]));
        d.push_back(edit(146, y, 58, 8, NUMBER_CHARS, row.text[FIELD_DELAY]));
        d.push_back(edit(214, y, 28, 8, SMALL_CHARS, row.text[FIELD_BARRELS]));
    }
    d.push_back(edit(146, 172, 28, 8, SMALL_CHARS, speed));
    const size_t first_side = d.size();
    for (int k = 0; k < POINT_RECORDS; k++) {
        const int dx = k % 2 ? ODD_ROW_SHIFT_X : 0, dy = ROW_STEP_Y * k;
        for (int s = 0; s < SIDES; s++) {
            const SideButton &b = SIDE_BUTTONS[s];
            const int flags = (edited.rows[k].sides >> s) & 1 ? D_SELECTED : 0;
            d.push_back(object(d_button_proc, b.x + dx, b.y + dy, b.w, b.h, 0, flags, 0, no_label));
        }
    }
    run_dialog(d, PROPERTIES_FOCUS);

    for (int k = 0; k < POINT_RECORDS; k++) {
        int sides = 0;
        for (int s = 0; s < SIDES; s++)
            if (d[first_side + SIDES * k + s].flags & D_SELECTED)
                sides |= 1 << s;
        edited.rows[k].sides = sides;
    }
    property_form_apply(shown, edited, level);
    level.barrel_speed_text = speed;
}

void edit_level_name()
{
    edit_text("Name of level:", editor.level.level_name);
}

void edit_level_author()
{
    edit_text("Author:", editor.level.level_author);
}
