// gen_music OUTDIR kegway   - kegway's three modules plus a datafile manifest
// gen_music OUTDIR tunnelix - K_PBOX.XM and LURID.XM
#include <cstdio>
#include <exception>
#include <string>

#include "songs.h"
#include "synth.h"

namespace {

// Reports a failed write itself and returns false, so main only has to turn the result into an
// exit code.
bool save(const std::string& dir, const char* name, const XmModule& m) {
    std::string path = dir + "/" + name;
    if (write_bytes(path, xm_bytes(m))) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Exit code 2 means a bad command line, 1 a failed write or an exception, and 0 that the whole set
// was written. Files saved before a failure stay in OUTDIR.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR kegway|tunnelix\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1], which = argv[2];
    try {
        // The || chain builds and saves one song at a time and stops at the first failure, so the
        // later songs are not even built.
        if (which == "kegway") {
            // The game reads these by position: 0 high scores, 1 in game, 2 title.
            if (!save(dir, "HIGHSC.XM", song_kegway_scores()) || !save(dir, "INGAME.XM", song_kegway_game()) ||
                !save(dir, "INTRO.XM", song_kegway_title()))
                return 1;
            // Entries follow the positions listed above; reordering them would change which module
            // the game finds at each position.
            std::string manifest = "DATA HIGHSC.XM HIGHSC_XM\nDATA INGAME.XM INGAME_XM\nDATA INTRO.XM INTRO_XM\n";
            if (!write_bytes(dir + "/manifest.txt", std::vector<uint8_t>(manifest.begin(), manifest.end())))
                return 1;
        } else if (which == "tunnelix") {
            if (!save(dir, "K_PBOX.XM", song_tunnelix_title()) || !save(dir, "LURID.XM", song_tunnelix_game()))
                return 1;
        } else {
            std::fprintf(stderr, "unknown set %s\n", which.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
