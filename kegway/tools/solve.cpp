// Finds a way to win a level and prints it as a solution script (the .SOL
// format) on standard output.
//
//   kegway_solve [--seconds N] LEVEL.KWL
//
// Exit codes (every message on standard error): 0 a plan was found (and played through the rules to a win);
// 1 "no plan found in N s"; 2 the file cannot be read as a level (or the
// command line is wrong); 3 "cannot be won": no play can win the level.
// The search stops early when further rounds bring no better plan.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kegway/level.h"
#include "kegway/tools/solver.h"
#include "shell/textfile.h"

using namespace kegway;

namespace {

enum {
    EXIT_PLAN = 0,
    EXIT_NO_PLAN = 1,
    EXIT_UNREADABLE = 2,
    EXIT_UNWINNABLE = 3,
    DEFAULT_SECONDS = 10,
    SLICE = 50000  // work between two looks at the clock
};

int usage(const char *program)
{
    std::fprintf(stderr, "usage: %s [--seconds N] LEVEL.KWL\n", program);
    return EXIT_UNREADABLE;
}

}  // namespace

int main(int argc, char **argv)
{
    double seconds = DEFAULT_SECONDS;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            char *end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0))
                return usage(argv[0]);
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage(argv[0]);
        }
    }
    if (!path)
        return usage(argv[0]);

    std::string text;
    if (!read_file_bounded(path, LEVEL_FILE_MAX, text)) {
        std::fprintf(stderr, "%s cannot be read\n", path);
        return EXIT_UNREADABLE;
    }
    Level level;
    if (level_parse(text.data(), static_cast<long>(text.size()), LEVEL_GAME, level) != LEVEL_OK) {
        std::fprintf(stderr, "%s is not a level file\n", path);
        return EXIT_UNREADABLE;
    }

    const auto start = std::chrono::steady_clock::now();
    Solver solver;
    solver_start(solver, level);
    int state = solver_state(solver);
    while (state == SOLVE_SEARCHING &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
        state = solver_run(solver, SLICE);

    SolvePlan plan;
    if (state == SOLVE_UNWINNABLE) {
        std::fprintf(stderr, "cannot be won\n");
        return EXIT_UNWINNABLE;
    }
    if (!solver_plan(solver, plan)) {
        std::fprintf(stderr, "no plan found in %g s\n", seconds);
        return EXIT_NO_PLAN;
    }
    std::fputs(plan_text(plan, level.level_name).c_str(), stdout);
    return EXIT_PLAN;
}
