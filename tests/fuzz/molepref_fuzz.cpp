// molepref.bin from anywhere: every setting ends inside its range, and
// what is read writes back to bytes that read again to the same settings.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tunnelix/prefs.h"

using namespace tunnelix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prefs_reset();
    prefs_from_bytes(data, (long)size);
    const Prefs p = prefs;
    if (p.effects_volume < 0 || p.effects_volume > 255 || p.music_volume < 0 ||
        p.music_volume > 255 || p.brightness < 0 || p.brightness > 7 || p.difficulty < 0 ||
        p.difficulty > 2 || p.mouse_speed < 0 || p.mouse_speed > 5)
        std::abort();
    unsigned char bytes[PREFS_FILE_SIZE];
    prefs_to_bytes(bytes);
    prefs_reset();
    prefs_from_bytes(bytes, sizeof bytes);
    if (std::memcmp(&p, &prefs, sizeof p) != 0)
        std::abort();
    return 0;
}
