// gen_soundfx OUTDIR: writes every effect WAV into OUTDIR.
#include <cstdio>
#include <string>

#include "effects.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    // Effects are made and written one at a time, so a failed write ends the run with code 1 and
    // leaves the earlier WAVs in OUTDIR.
    for (int i = 0; i < effect_count; ++i) {
        std::string path = std::string(argv[1]) + "/" + effect_table[i].file;
        if (!write_bytes(path, wav_bytes(effect_table[i].make()))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
