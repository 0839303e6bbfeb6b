// molehisc.bin from anywhere: reading stays within the bytes given, every
// name shows as at most 19 characters, and what is read writes back to
// bytes that read again to the same table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tunnelix/scores.h"

using namespace tunnelix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    scores_from_bytes(data, (long)size);
    unsigned char first[SCORES_FILE_SIZE], second[SCORES_FILE_SIZE];
    scores_to_bytes(first);
    for (const ScoreEntry &e : scores.table)
        if (score_entry_name(e).size() > 19)
            std::abort();
    scores_from_bytes(first, sizeof first);
    scores_to_bytes(second);
    if (std::memcmp(first, second, sizeof first) != 0)
        std::abort();
    return 0;
}
