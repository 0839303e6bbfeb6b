// Starts kegway's level editor straight away, as the menu's Editor button
// does, for end-to-end tests of the editor on its own. Prints the editor's
// result and ends when the editor is left.
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "kegway/editor/editor.h"
#include "kegway/program.h"

using namespace kegway;

int main(int argc, char **argv)
{
    // The first argument is the level set, never a presentation switch.
    if (kegway_start(1, argv) != 0)
        return 1;
    const int set = argc > 1 ? std::atoi(argv[1]) : 1;
    const int result = run_editor(set);
    std::printf("editor result %d\n", result);
    std::fflush(stdout);
    kegway_stop();
    return 0;
}
END_OF_MAIN()
