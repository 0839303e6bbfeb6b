// The library's screens inside the editor: alerts, the file selector and
// the editor's own dialogs, each closed as Cancel by a quit request.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "kegway/editor/edit_commands.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/quit.h"

namespace kegway {

namespace {

// The file selector counts its room in characters of up to six bytes each,
// so the buffer holds a whole path of its 1024 characters.
enum { SELECTOR_CHARS = 1024, SELECTOR_BYTES = 6 * SELECTOR_CHARS };
const char SELECTOR_START[] = "KDATA/";

// The dialog colours the game uses outside the editor.
struct GuiColours {
    int fg, mg, bg;
};

struct LibraryScreens {
    int (*library_mouse_b)();  // the library's own button reader while ours is in
    bool answerable_open;      // a question that a quit request must not close
    GuiColours game_colours;
    char selector_path[SELECTOR_BYTES];
};

LibraryScreens library;

// The library's dialogs read the buttons through this hook once a pass of
// their loop, in the program's thread; the shell's own hook under it takes
// the tick. With the quit request in that tick's sample, an Esc is typed
// for the dialog (one at a time), which closes it as its Cancel does.
int quit_aware_mouse_b()
{
    const int buttons = library.library_mouse_b();
    if (quit_requested() && !library.answerable_open && !keypressed())
        input_type_for_gui((KEY_ESC << 8) | 27);
    return buttons;
}

void log_alert(const char *l1, const char *l2, const char *l3)
{
    std::fprintf(stderr, "alert: %s|%s|%s\n", l1 ? l1 : "", l2 ? l2 : "", l3 ? l3 : "");
    std::fflush(stderr);
}

// The file selector's list draws a row of text_height(font) for each name
// and a dotted frame on the first and last line of the chosen row, which
// cuts through glyphs that fill their height. A copy of the font with
// blank lines above and below each glyph makes every row taller than its
// text. Monochrome glyphs: one bit a pixel, rows padded to whole bytes.
enum { ROW_PAD = 2 };

struct PaddedFont {
    FONT font{};
    std::vector<FONT_MONO_DATA> ranges;
    std::vector<std::vector<FONT_GLYPH *>> glyphs;
    std::vector<std::vector<unsigned char>> storage;
};

FONT_GLYPH *padded_glyph(PaddedFont &pf, FONT *source, int ch, BITMAP *scratch)
{
    char text[8];
    usetc(text + usetc(text, ch), 0);
    const int w = text_length(source, text), h = text_height(source);
    const int stride = (w + 7) / 8, padded_h = h + 2 * ROW_PAD;
    pf.storage.emplace_back(sizeof(FONT_GLYPH) + (size_t)stride * padded_h, 0);
    FONT_GLYPH *g = reinterpret_cast<FONT_GLYPH *>(pf.storage.back().data());
    g->w = (short)w;
    g->h = (short)padded_h;
    clear_to_color(scratch, 0);
    textout_ex(scratch, source, text, 0, 0, 1, 0);
    for (int y = 0; y < h && y < scratch->h; y++)
        for (int x = 0; x < w && x < scratch->w; x++)
            if (getpixel(scratch, x, y))
                g->dat[(y + ROW_PAD) * stride + x / 8] |= (unsigned char)(0x80 >> (x & 7));
    return g;
}

// Null when the copy cannot be made; the selector then uses the font as is.
bool make_padded_font(PaddedFont &pf, FONT *source)
{
    const int ranges = get_font_ranges(source);
    if (ranges <= 0)
        return false;
    BITMAP *scratch = create_bitmap_ex(8, 4 * text_height(source) + 8, text_height(source));
    if (!scratch)
        return false;
    pf.ranges.resize(ranges);
    pf.glyphs.resize(ranges);
    for (int r = 0; r < ranges; r++) {
        const int begin = get_font_range_begin(source, r), end = get_font_range_end(source, r);
        FONT_MONO_DATA &m = pf.ranges[r];
        m.begin = begin;
        m.end = end + 1;
        for (int ch = begin; ch <= end; ch++)
            pf.glyphs[r].push_back(padded_glyph(pf, source, ch, scratch));
        m.glyphs = pf.glyphs[r].data();
        m.next = r + 1 < ranges ? &pf.ranges[r + 1] : nullptr;
    }
    destroy_bitmap(scratch);
    pf.font.data = &pf.ranges[0];
    pf.font.height = text_height(source) + 2 * ROW_PAD;
    pf.font.vtable = font_vtable_mono;
    return true;
}

}  // namespace

void library_screens_start()
{
    if (!library.library_mouse_b) {
        library.library_mouse_b = gui_mouse_b;
        gui_mouse_b = quit_aware_mouse_b;
        library.game_colours = GuiColours{gui_fg_color, gui_mg_color, gui_bg_color};
    }
}

void game_dialog_colours()
{
    gui_fg_color = library.game_colours.fg;
    gui_mg_color = library.game_colours.mg;
    gui_bg_color = library.game_colours.bg;
}

void library_screens_stop()
{
    if (library.library_mouse_b) {
        gui_mouse_b = library.library_mouse_b;
        game_dialog_colours();
        library = LibraryScreens{};
    }
}

void after_library_screen()
{
    wait_mouse_release();
    editor_ignore_held_keys();
    input_forget_typed();
    clear_keybuf();
}

int editor_alert(const char *l1, const char *l2, const char *l3, const char *b1, const char *b2,
                 int k1, int k2, bool answerable)
{
    log_alert(l1, l2, l3);
    show_page(SHOW_RESET);
    library.answerable_open = answerable;
    const int r = alert(l1, l2, l3, b1, b2, k1, k2);
    library.answerable_open = false;
    after_library_screen();
    return r;
}

void ok_alert(const char *l1, const char *l2, const char *l3)
{
    editor_alert(l1, l2, l3, "&OK", nullptr, 'o', 0);
}

bool yes_no_alert(const char *l1, const char *l2, const char *l3, bool answerable)
{
    return editor_alert(l1, l2, l3, "&Yes", "&No", 'y', 'n', answerable) == ALERT_FIRST;
}

bool select_file(const char *title, const char *ext, std::string &chosen)
{
    char *const path = library.selector_path;
    std::memset(path, 0, SELECTOR_BYTES);
    std::strcpy(path, SELECTOR_START);
    show_page(SHOW_RESET);
    FONT *const own = font;
    static PaddedFont padded;
    padded = PaddedFont{};
    if (make_padded_font(padded, own))
        font = &padded.font;
    const int ok = file_select_ex(title, path, ext, SELECTOR_BYTES, 0, 0);
    font = own;
    padded = PaddedFont{};
    after_library_screen();
    if (ok && !quit_requested())
        chosen = path;
    return ok && !quit_requested();
}

int run_dialog(DIALOG *dialog, int focus)
{
    show_mouse(screen);
    DIALOG_PLAYER *player = init_dialog(dialog, focus);
    // Each pass takes a tick through the library's button hook.
    while (update_dialog(player) && !quit_requested()) {
    }
    const int closed_by = quit_requested() ? -1 : player->obj;
    shutdown_dialog(player);
    show_mouse(nullptr);
    after_library_screen();
    return closed_by;
}

}  // namespace kegway
