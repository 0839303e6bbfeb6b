// Recordings from anywhere (players attach them to bug reports): refused or
// read whole, and what is read writes back to text that reads the same.
// The bytes are tried as they are and as the body of a recording whose end
// and check are made good, so the fuzzer reaches the sample lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/recording.h"

static void try_text(const std::string &text)
{
    Recording r;
    std::string error;
    if (!recording_parse(text, "Tiltpile V1.0", r, error)) {
        if (error.empty() || !r.ticks.empty())
            std::abort();
        return;
    }
    Recording again;
    if (!recording_parse(recording_text(r), "Tiltpile V1.0", again, error) || again.ticks.size() != r.ticks.size() ||
        recording_text(again) != recording_text(r))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes((const char *)data, size);
    try_text(bytes);
    const std::string body = "tick recording 1\nprogram Tiltpile V1.0\nseed 7\n" + bytes;
    // A body that does not end its last line is cut short whatever follows.
    const long ticks = size ? (long)data[0] * 7 : 0;
    try_text(body + recording_end(ticks, recording_check(body)));
    return 0;
}
