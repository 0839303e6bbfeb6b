// Text high-score tables from anywhere, read as each program configures the
// shared table: reading stays within the bytes given, and whatever is read
// is written back as a file that reads again to the same table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/hiscore.h"

static void set_lines(std::string &text)
{
    text += "levels=Cellar Classics\r\n";
}

static void configure(int program)
{
    hiscore.config = HiscoreConfig{};
    if (program == 0) {
        hiscore.config.divisor = 7;
        hiscore.config.default_name = "Tiltpile";
    } else {
        hiscore.config.divisor = 5;
        hiscore.config.default_name = "Kegway";
        hiscore.config.extra_lines = set_lines;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (int program = 0; program < 2; program++) {
        configure(program);
        const int read = hiscore_parse((const char *)data, (long)size);
        for (const HiscoreEntry &e : hiscore.entry)
            if (strnlen(e.name, sizeof e.name) >= sizeof e.name)
                std::abort();
        const std::string text = hiscore_text();
        if (read == 0 && text.find("\r\n\r\n") != std::string::npos)
            std::abort();  // an empty name line
        if (hiscore_parse(text.data(), (long)text.size()) != 0 || hiscore_text() != text)
            std::abort();
    }
    return 0;
}
