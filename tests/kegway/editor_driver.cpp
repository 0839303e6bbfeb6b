// Starts kegway's level editor straight away, as the menu's Editor button
// does, for end-to-end tests of the editor on its own. Prints the editor's
// result and ends when the editor is left.
//
//     kegway_editor_driver [SET] [-fliptype4] [-record FILE | -replay FILE [-fast]] ...
#include <allegro.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kegway/editor/editor.h"
#include "kegway/program.h"

using namespace kegway;

int main(int argc, char **argv)
{
    // A leading number is the level set (1 without one); the rest are the
    // program's own switches, the presentation switch first.
    int set = 1;
    std::vector<char *> args(argv, argv + argc + 1);  // with argv's closing null
    if (argc > 1 && std::isdigit((unsigned char)argv[1][0])) {
        set = std::atoi(argv[1]);
        args.erase(args.begin() + 1);
    }
    if (kegway_start((int)args.size() - 1, args.data()) != 0)
        return 1;
    const int result = run_editor(set);
    std::printf("editor result %d\n", result);
    std::fflush(stdout);
    kegway_stop();
    return 0;
}
END_OF_MAIN()
