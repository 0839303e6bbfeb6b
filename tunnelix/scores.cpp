// The top-ten table in memory and in molehisc.bin: no drawing, so readers
// of outside files can be tested and fuzzed alone.
#include "tunnelix/scores.h"

#include <allegro.h>
#include <cstring>

#include "shell/system.h"
#include "tunnelix/prefs.h"

namespace tunnelix {

// All zero until scores_reset or a load fills it.
Scores scores;

void scores_reset()
{
    struct Builtin {
        int score, level, difficulty;
        const char *name;
    };
    static const Builtin builtin[SCORES_ROWS] = {
        {619600, 12, 1, "Alltime best"},  {90000, 13, 2, "Super Mole"},
        {80000, 12, 2, "Great Mole"},     {70000, 11, 2, "Notable Mole"},
        {60000, 10, 1, "Competent Mole"}, {50000, 9, 1, "Average Mole"},
        {40000, 8, 1, "Also-ran Mole"},   {30000, 7, 1, "Cabbage Mole"},
        {20000, 6, 0, "No-hoper Mole"},   {10000, 5, 0, "Dead Mole"},
    };
    for (int i = 0; i < SCORES_ROWS; i++) {
        ScoreEntry &e = scores.table[i];
        // Clearing the whole entry also zeroes the last name byte, which the copy below never
        // reaches, so the name stays NUL-ended.
        e = ScoreEntry{};
        e.score = builtin[i].score;
        e.level = (int8_t)builtin[i].level;
        e.difficulty = (uint8_t)builtin[i].difficulty;
        std::strncpy(e.name, builtin[i].name, sizeof e.name - 1);
    }
}

// Reads fixed byte offsets, not the struct's memory, so the file format does not depend on padding
// or byte order. The name may arrive without a NUL.
static void entry_from_bytes(ScoreEntry &e, const unsigned char *p)
{
    e.score = read_le32(p);
    std::memcpy(e.reserved, p + 4, 4);
    e.level = (int8_t)p[8];
    e.difficulty = p[9];
    std::memcpy(e.reserved2, p + 10, 2);
    std::memcpy(e.name, p + 12, 20);
}

static void entry_to_bytes(const ScoreEntry &e, unsigned char *p)
{
    write_le32(p, e.score);
    std::memcpy(p + 4, e.reserved, 4);
    p[8] = (unsigned char)e.level;
    p[9] = e.difficulty;
    std::memcpy(p + 10, e.reserved2, 2);
    std::memcpy(p + 12, e.name, 20);
}

void scores_from_bytes(const unsigned char *data, long size)
{
    // The built-in rows go in first, so data that is too short or of another version still leaves
    // a full table.
    scores_reset();
    if (size < 4 || read_le32(data) != 1)
        return;
    for (int i = 0; i < SCORES_ROWS; i++) {
        long at = 4 + (long)i * SCORES_ENTRY_SIZE;
        // An entry cut short is not read: 100 bytes hold the header and exactly three entries, so
        // rows 3 to 9 stay built-in.
        if (at + SCORES_ENTRY_SIZE > size)
            break;
        entry_from_bytes(scores.table[i], data + at);
    }
}

void scores_to_bytes(unsigned char out[SCORES_FILE_SIZE])
{
    write_le32(out, 1);
    for (int i = 0; i < SCORES_ROWS; i++)
        entry_to_bytes(scores.table[i], out + 4 + i * SCORES_ENTRY_SIZE);
}

void load_molehisc(const std::string &path)
{
    std::string data = read_small_file(path, SCORES_FILE_SIZE);
    scores_from_bytes((const unsigned char *)data.data(), (long)data.size());
}

int save_molehisc(const std::string &path)
{
    unsigned char bytes[SCORES_FILE_SIZE];
    scores_to_bytes(bytes);
    return write_file_atomic(path, bytes, sizeof bytes);
}

std::string score_entry_name(const ScoreEntry &e)
{
    // The bound stops the search in a name without a NUL: 20 filled bytes give 19 characters.
    return std::string(e.name, strnlen(e.name, sizeof e.name - 1));
}

int score_insert(int score, int level, int difficulty)
{
    int pos = 0;
    // Passing equal scores puts a tie below the older entry: 70000 in the built-in table stops at
    // row 4.
    while (pos < SCORES_ROWS && scores.table[pos].score >= score)
        pos++;
    if (pos >= SCORES_ROWS)
        return SCORES_ROWS;
    // The last row drops out. For row 4, five entries move to rows 5 to 9; for row 9 nothing
    // moves.
    std::memmove(&scores.table[pos + 1], &scores.table[pos],
                 (SCORES_ROWS - 1 - pos) * sizeof(ScoreEntry));
    ScoreEntry &e = scores.table[pos];
    // The move leaves the old entry's copy in this row, so its name and reserved bytes have to be
    // cleared.
    e = ScoreEntry{};
    e.score = score;
    e.level = (int8_t)level;
    e.difficulty = (uint8_t)difficulty;
    return pos;
}

}  // namespace tunnelix
