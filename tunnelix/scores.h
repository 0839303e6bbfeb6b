// The top-ten table and its file molehisc.bin (the screen that shows it is
// screen_scores.h).
#pragma once

#include <cstdint>
#include <string>

#include "shell/name_entry.h"

namespace tunnelix {

struct ScoreEntry {
    int32_t score;
    uint8_t reserved[4];   // kept as read, written back with its entry
    int8_t level;          // the level that was lost
    uint8_t difficulty;
    uint8_t reserved2[2];
    char name[20];         // NUL-ended when typed; a file may hold 20 bytes without one
};

enum { SCORES_ROWS = 10, SCORES_ENTRY_SIZE = 32, SCORES_FILE_SIZE = 4 + 10 * 32,
       SCORES_NAME_MAX = 18 };

struct Scores {
    ScoreEntry table[SCORES_ROWS];  // best first
};

extern Scores scores;

// The built-in table.
void scores_reset();

// Version 1 only; entries read whole replace the built-in ones in order.
void scores_from_bytes(const unsigned char *data, long size);
void scores_to_bytes(unsigned char out[SCORES_FILE_SIZE]);

void load_molehisc(const std::string &path = "molehisc.bin");
int save_molehisc(const std::string &path = "molehisc.bin");

// The name as shown: up to its NUL, never more than 19 characters.
std::string score_entry_name(const ScoreEntry &e);

// A finished game as the table takes it in: its score, the level that was
// lost and the difficulty it was played on.
struct GameScore {
    int score, level, difficulty;
};

// Where a score goes (an equal score below the ones it ties with), 10 for
// nowhere; when it goes in, the entries below move down and the new one
// gets an empty name.
int score_insert(int score, int level, int difficulty);

// The name column: names start at SCORES_NAME_X and stay left of
// SCORES_NAME_RIGHT (inside the entry frame, before the Score column).
enum { SCORES_NAME_X = 140, SCORES_NAME_RIGHT = 369,
       SCORES_NAME_ROOM = SCORES_NAME_RIGHT - SCORES_NAME_X };
// Name entry of the new row: up to 18 characters of any code above 31, an
// empty name stays empty, and a full name takes no more keys.
inline constexpr NameField SCORES_NAME_FIELD = {SCORES_NAME_MAX, 32, 255, nullptr, true,
                                                SCORES_NAME_ROOM};
}  // namespace tunnelix
