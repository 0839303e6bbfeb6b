#include "kegway/editor/editor.h"

int run_editor(int)
{
    return -1;
}
