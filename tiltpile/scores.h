// tiltpile's side of the shared high-score table: scores.txt, its own
// check divisor, default name, heading and Level column.
#pragma once

struct FONT;

namespace tiltpile {

// The check value divisor of tiltpile's table; kegway uses another, so one
// program's table fails the check in the other.
enum { SCORE_DIVISOR = 7 };
#define SCORE_TABLE "scores"

// The shared table as tiltpile has it, all text in `font`.
void score_table_setup(FONT *font);

}  // namespace tiltpile
