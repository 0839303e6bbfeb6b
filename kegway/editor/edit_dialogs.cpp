// The level properties, level name and author dialogs. The focus starts in
// the first edit field; Enter (in a field or anywhere) or OK keeps what was
// typed, Esc or Cancel leaves the level as it was.
#include <cstring>
#include <vector>

#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_dialogs.h"
#include "kegway/editor/editor.h"
#include "shell/pages.h"

namespace kegway {

namespace {

enum {
    NUMBER_CHARS = 6,        // first delay and delay fields
    SMALL_CHARS = 2,         // barrels and barrel speed fields
    NAME_CHARS = 100,
    UTF8_MAX = 6,            // the library's widest character in bytes
    // Room for what a file may hold and for what may be typed.
    SPEED_TEXT = 64,
    NAME_TEXT = (NAME_CHARS + 1) * UTF8_MAX + LEVEL_TEXT_MAX,
    ENTER_ASCII = '\r',
    TEXT_H = 8,              // the library's font
    // The name and author dialogs.
    TEXT_DIALOG_W = 320, TEXT_DIALOG_H = 64
};

static_assert(FIELD_TEXT > NUMBER_CHARS * UTF8_MAX, "a field holds what may be typed");

const char *const ROW_LABELS[POINT_RECORDS] = {"START1", "START2", "START3", "START4",
                                               "END1",   "END2",   "END3",   "END4"};
// Bit k of A is side k: north, north-east, south-east, south, south-west, north-west.
const char *const SIDE_LABELS[SIDES] = {"N", "NE", "SE", "S", "SW", "NW"};

// An edit field: keeps only characters 32-126, and Enter confirms the
// dialog from it.
int field_proc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_CHAR && ((c >> 8) == KEY_ENTER || (c >> 8) == KEY_ENTER_PAD))
        return D_CLOSE;
    if (msg == MSG_UCHAR && c >= FIRST_KEPT_CHAR && !level_text_char_ok(c))
        return D_USED_CHAR;
    return d_edit_proc(msg, d, c);
}

// Invisible: Enter with the focus on a button confirms the dialog instead
// of pressing the button.
int enter_proc(int msg, DIALOG *, int)
{
    return msg == MSG_KEY ? D_CLOSE : D_O_K;
}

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

DIALOG text(int x, int y, const char *s)
{
    return object(d_text_proc, x, y, text_length(font, s), TEXT_H, 0, 0, 0, (void *)s);
}

// A header centred over its column.
DIALOG header(int x, int w, const char *s)
{
    return text(x + (w - text_length(font, s)) / 2, PROPERTIES_HEADER_Y, s);
}

DIALOG field(int x, int y, int w, int chars, char *buffer)
{
    DIALOG d = object(field_proc, x, y, w, TEXT_H, 0, 0, chars, buffer);
    d.d2 = (int)std::strlen(buffer);
    return d;
}

// A field's frame and the field inside it.
void framed_field(std::vector<DIALOG> &boxes, std::vector<DIALOG> &fields, int x, int y, int w,
                  int chars, char *buffer)
{
    boxes.push_back(object(d_box_proc, x, y - FIELD_FRAME_INSET, w, FIELD_FRAME_H));
    fields.push_back(field(x + 2, y, w - 4, chars, buffer));
}

void add_buttons(std::vector<DIALOG> &d, int dialog_w, int y)
{
    d.push_back(object(d_button_proc, dialog_w - OK_FROM_RIGHT, y, BUTTON_W, BUTTON_H, 'o', D_EXIT, 0,
                       (void *)"&OK"));
    d.push_back(object(d_button_proc, dialog_w - CANCEL_FROM_RIGHT, y, BUTTON_W, BUTTON_H, 0, D_EXIT,
                       0, (void *)"Cancel"));
    d.push_back(object(enter_proc, 0, 0, 0, 0, ENTER_ASCII));
}

// Moves the objects to the screen's centre, colours them and runs the
// dialog; true when it was confirmed (anything but Esc and Cancel).
bool run_centred(std::vector<DIALOG> &dialog, int w, int focus, int cancel)
{
    show_page(SHOW_RESET);
    clear_keybuf();
    set_dialog_colours();
    dialog.push_back(DIALOG{});  // the end marker
    // Every dialog's top edge where the tallest one's is, centred across.
    const int dx = (SCREEN_W - w) / 2, dy = (SCREEN_H - PROPERTIES_H) / 2;
    const int fg = makecol(0, 0, 0), bg = makecol(255, 255, 255);
    for (DIALOG &d : dialog) {
        if (!d.proc)
            break;
        d.x += dx;
        d.y += dy;
        d.fg = fg;
        d.bg = bg;
    }
    const int closed_by = run_dialog(dialog.data(), focus);
    return closed_by >= 0 && closed_by != cancel;
}

bool edit_text(const char *label, std::string &value)
{
    static char buffer[NAME_TEXT + 1];
    std::memset(buffer, 0, sizeof buffer);
    value.copy(buffer, NAME_TEXT);
    std::vector<DIALOG> d;
    d.push_back(object(d_box_proc, 0, 0, TEXT_DIALOG_W - 1, TEXT_DIALOG_H - 1));
    d.push_back(object(d_box_proc, 8, 18, 302, 12));
    d.push_back(text(12, 5, label));
    const int cancel = (int)d.size() + 1;
    add_buttons(d, TEXT_DIALOG_W, 40);
    const int focus = (int)d.size();
    d.push_back(field(10, 20, 298, NAME_CHARS, buffer));
    if (!run_centred(d, TEXT_DIALOG_W, focus, cancel))
        return false;
    value = buffer;
    return true;
}

}  // namespace

int build_properties_dialog(std::vector<DIALOG> &d, PropertyForm &form, char *speed,
                            int &first_side, int &cancel)
{
    d.clear();
    d.push_back(object(d_box_proc, 0, 0, PROPERTIES_W - 1, PROPERTIES_H - 1));
    d.push_back(text(LABEL_X, 5, "Level Properties:"));
    cancel = (int)d.size() + 1;
    add_buttons(d, PROPERTIES_W, BUTTONS_Y);
    d.push_back(header(FIRST_DELAY_X, NUMBER_W, "1st Delay"));
    d.push_back(header(DELAY_X, NUMBER_W, "Delay"));
    d.push_back(header(BARRELS_X, SMALL_W, "Barrels"));
    d.push_back(header(SIDES_X, SIDES * SIDE_STEP - SIDE_GAP, "Angle"));
    for (int k = 0; k < POINT_RECORDS; k++)
        d.push_back(text(LABEL_X, ROW_Y + ROW_STEP_Y * k, ROW_LABELS[k]));
    d.push_back(text(LABEL_X, SPEED_Y, "Barrel speed"));

    std::vector<DIALOG> boxes, fields;
    for (int k = 0; k < POINT_RECORDS; k++) {
        const int y = ROW_Y + ROW_STEP_Y * k;
        PropertyRow &row = form.rows[k];
        framed_field(boxes, fields, FIRST_DELAY_X, y, NUMBER_W, NUMBER_CHARS, row.text[FIELD_FIRST_DELAY]);
        framed_field(boxes, fields, DELAY_X, y, NUMBER_W, NUMBER_CHARS, row.text[FIELD_DELAY]);
        framed_field(boxes, fields, BARRELS_X, y, SMALL_W, SMALL_CHARS, row.text[FIELD_BARRELS]);
    }
    framed_field(boxes, fields, DELAY_X, SPEED_Y, SMALL_W, SMALL_CHARS, speed);
    d.insert(d.end(), boxes.begin(), boxes.end());
    const int focus = (int)d.size();
    d.insert(d.end(), fields.begin(), fields.end());

    first_side = (int)d.size();
    for (int k = 0; k < POINT_RECORDS; k++)
        for (int s = 0; s < SIDES; s++) {
            const int flags = (form.rows[k].sides >> s) & 1 ? D_SELECTED : 0;
            d.push_back(object(d_button_proc, SIDES_X + SIDE_STEP * s,
                               ROW_Y + ROW_STEP_Y * k - FIELD_FRAME_INSET, SIDE_W, FIELD_FRAME_H, 0,
                               flags, 0, (void *)SIDE_LABELS[s]));
        }
    return focus;
}

bool edit_level_properties()
{
    Level &level = editor.level;
    static PropertyForm shown, edited;
    property_form_fill(level, shown);
    edited = shown;
    static char speed[SPEED_TEXT];
    std::memset(speed, 0, sizeof speed);
    level.barrel_speed_text.copy(speed, SPEED_TEXT - 1);

    std::vector<DIALOG> d;
    int first_side = 0, cancel = 0;
    const int focus = build_properties_dialog(d, edited, speed, first_side, cancel);
    if (!run_centred(d, PROPERTIES_W, focus, cancel))
        return false;

    for (int k = 0; k < POINT_RECORDS; k++) {
        int sides = 0;
        for (int s = 0; s < SIDES; s++)
            if (d[first_side + SIDES * k + s].flags & D_SELECTED)
                sides |= 1 << s;
        edited.rows[k].sides = sides;
    }
    property_form_apply(shown, edited, level);
    level.barrel_speed_text = speed;
    return true;
}

bool edit_level_name()
{
    return edit_text("Name of level:", editor.level.level_name);
}

bool edit_level_author()
{
    return edit_text("Author:", editor.level.level_author);
}

}  // namespace kegway
