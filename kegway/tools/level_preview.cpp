// Pictures of levels as the game draws them, for looking over a level set:
// each level is played with its solution up to a tick and its frame saved.
//
//   kegway_level_preview GAME_DIR OUT_FOLDER TICK LEVEL.KWL...
// (the solution is LEVEL.SOL beside each level; without one nothing moves)
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/level.h"
#include "kegway/rules.h"
#include "kegway/replay.h"
#include "kegway/tileset.h"
#include "shell/textfile.h"
#include "shell/datafile.h"

namespace kegway {

namespace {

// Replays each level's script through the game rules without a display, then draws the state
// reached into an 8-bit memory bitmap and saves it. main loads the common data and font once; each
// call here then loads its own level and tileset, runs the ticks, draws and frees what it loaded.
// A level that fails is reported and counted, and the rest still run.
bool preview(const std::string &game_dir, const std::string &level_path, const std::string &out, long ticks)
{
    std::string text, script_text;
    if (!read_file_bounded(level_path, LEVEL_FILE_MAX, text))
        return false;
    Level level;
    if (level_parse(text.data(), static_cast<long>(text.size()), LEVEL_GAME, level) != LEVEL_OK)
        return false;
    ReplayScript script;
    if (read_file_bounded(level_path.substr(0, level_path.size() - 4) + ".SOL", 1 << 20, script_text))
        replay_parse(script_text, script, nullptr);

    std::string set = level.has_tileset ? level.level_tileset : "KDATA/LEVSET01.DAT";
    for (char &c : set)
        if (c == '\\')
            c = '/';
    data_password(nullptr);
    // A tileset without a level palette is refused too, since both the drawing and the saved file
    // need one.
    if (load_level_tileset((game_dir + "/" + set).c_str(), -1) != 0 || !tileset.level_palette) {
        std::fprintf(stderr, "%s: no tileset %s\n", level_path.c_str(), set.c_str());
        return false;
    }
    set_palette(tileset.level_palette);

    // The same ticks the replay plays, stopping at `ticks`.
    static Playfield pf;
    // The playfield is static and shared by every call, so it has to be started afresh for each
    // level.
    playfield_start(pf, level, 0);
    size_t next = 0;
    int x = 320, y = 240;
    bool left = false, fast = false;
    for (long t = 1; t <= ticks; ++t) {
        // Events due by tick t are applied before that tick is played, and pointer and buttons
        // then hold until the next event. A press at 10 and release at 11 gives the rules one tick
        // with the button down.
        while (next < script.events.size() && script.events[next].tick <= t) {
            const ReplayEvent &e = script.events[next++];
            if (e.kind == REPLAY_MOUSE) {
                x = e.x;
                y = e.y;
                left = e.down != 0;
            } else if (e.kind == REPLAY_FAST) {
                fast = e.down != 0;
            }
        }
        const TickInput in = {cell_at(x, y), left, fast, false};
        // A level that ends before the requested tick is pictured as it ended.
        if (rules_tick(pf, in, false) != PLAY_ON)
            break;
        // Nothing here consumes these lists, so they are emptied after each tick that play goes
        // on.
        pf.effects.clear();
        pf.repaints.clear();
    }

    level_draw_open();
    level_draw_colours();
    BITMAP *page = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    // Drawn from the playfield's level, not the parsed one, so the picture shows the state after
    // play.
    draw_playfield(level_draw.background, pf.level, tileset);
    blit(level_draw.background, page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    FrameView v = {&pf, &tileset, x, y, cursor_outline(pf, cell_at(x, y)), 9999999, false};
    draw_frame_into(page, v);
    // The palette belongs to the tileset, so saving comes before the unload.
    const bool ok = save_bitmap(out.c_str(), page, tileset.level_palette) == 0;
    destroy_bitmap(page);
    level_draw_reset();
    unload_level_tileset();
    return ok;
}

}  // namespace

}  // namespace kegway

using namespace kegway;

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s GAME_DIR OUT_FOLDER TICK LEVEL.KWL...\n", argv[0]);
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    const std::string game_dir = argv[1], out = argv[2];
    common.common_datafile = load_common_datafile((game_dir + "/KDATA/COMMON.DAT").c_str());
    if (!common.common_datafile) {
        std::fprintf(stderr, "no KDATA/COMMON.DAT in %s\n", game_dir.c_str());
        return 1;
    }
    common.common_font = static_cast<FONT *>(common.common_datafile[COMMON_FONT].dat);
    common.game_font = common.common_font;
    // Text that is not a number gives 0, which pictures the level before its first tick.
    const long ticks = std::atol(argv[3]);
    int failed = 0;
    for (int i = 4; i < argc; ++i) {
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        // The set's folder goes into the file name, so equal level names from different sets stay
        // apart: sets/NIGHT/LEVEL03.KWL becomes NIGHT-LEVEL03.bmp.
        const std::string set = std::string(argv[i]).substr(0, std::string(argv[i]).find_last_of('/'));
        const std::string set_name = set.substr(set.find_last_of('/') + 1);
        const std::string file = out + "/" + set_name + "-" + name.substr(0, name.size() - 4) + ".bmp";
        if (!preview(game_dir, argv[i], file, ticks)) {
            std::fprintf(stderr, "%s: no picture\n", argv[i]);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
