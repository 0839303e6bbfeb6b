/*
 * Moves whole level files between disk and Level structures, leaving the text rules to level_parse
 * and level_serialise. Both readers fetch a bounded number of bytes, parse them and hand the level
 * over only on success, so a failed read leaves the caller's level as it was. The game's reader
 * goes through packfiles and then loads a tileset; the editor's pair does neither.
 */
#include "kegway/level_io.h"

#include <allegro.h>

#include <cstdio>
#include <string>

#include "kegway/tileset.h"
#include "shell/system.h"
#include "shell/textfile.h"
#include "shell/datafile.h"

namespace kegway {

enum { DEFAULT_TILESET = 1 };

int read_level(const char *name, int number, Level &level)
{
    std::string text;
    if (number >= 0) {
        char path[32];
        std::snprintf(path, sizeof path, "KDATA/LEVEL%02d.KWL", number);
        if (!read_packfile_bounded(path, LEVEL_FILE_MAX, text))
            return LEVEL_BAD;
    } else {
        data_password(nullptr);
        if (!read_packfile_bounded(name, LEVEL_FILE_MAX, text)) {
            data_password(KEGWAY_DAT_PASSWORD);
            if (!read_packfile_bounded(name, LEVEL_FILE_MAX, text))
                return LEVEL_BAD;
        }
    }
    // level_parse clears and fills its output before it can find a row missing, so it gets a
    // scratch level.
    Level read;
    if (level_parse(text.data(), (long)text.size(), LEVEL_GAME, read) != LEVEL_OK)
        return LEVEL_BAD;
    level = read;
    if (!level.level_tileset.empty())
        load_level_tileset(level.level_tileset.c_str(), -1);
    else
        load_level_tileset(nullptr, DEFAULT_TILESET);
    return LEVEL_OK;
}

int editor_read_level(const char *path, Level &level)
{
    std::string text;
    // One byte more than allowed tells a file that is too long.
    if (!read_file_bounded(path, LEVEL_FILE_MAX + 1, text) || text.size() > LEVEL_FILE_MAX)
        return LEVEL_BAD;
    Level read;
    if (level_parse(text.data(), (long)text.size(), LEVEL_EDITOR, read) != LEVEL_OK)
        return LEVEL_BAD;
    level = read;
    return LEVEL_OK;
}

int editor_write_level(const char *path, const Level &level)
{
    return write_text_file(native_path(path), level_serialise(level));
}

}  // namespace kegway
