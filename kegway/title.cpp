/*
 * Answers each call with MENU_QUIT at once and leaves the datafile untouched.
 */
#include "kegway/title.h"

int title_sequence(DATAFILE *)
{
    return MENU_QUIT;
}
