// Replays levels with their solutions and prints, per level, how it plays
// as a puzzle designer measures it (README, "Level design measures"): when
// the first barrel leaves and, left alone, is lost; the solution's moves,
// swaps and presses; how long the first press can wait and how slowly the
// presses can come; the ideas it uses (new ones in its set marked "+"); its
// difficulty. A folder is a set in play order, checked against the design
// targets; two sets are also checked against each other. Beside each
// level's solution stand the moves and slack of the solver's plan; a level
// without a solution is measured from the solver's plan (marked "*").
//
//   kegway_level_report FOLDER...        every LEVELnn.KWL with its LEVELnn.SOL
//   kegway_level_report LEVEL SOLUTION   one pair
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/tools/level_measures.h"
#include "kegway/tools/solver.h"
#include "shell/textfile.h"

namespace kegway {

namespace {

bool is_folder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The level files of a folder, by name.
std::vector<std::string> levels_in(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".KWL") == 0)
                names.push_back(folder + "/" + n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string solution_of(const std::string &level_path)
{
    return level_path.substr(0, level_path.size() - 4) + ".SOL";
}

std::string shown_ideas(const LevelMeasures &m)
{
    std::string s;
    for (int i = 0; i < IDEA_COUNT; ++i)
        if (m.ideas & (1u << i))
            s += (s.empty() ? "" : ",") + std::string(m.new_ideas & (1u << i) ? "+" : "") + IDEA_NAMES[i];
    return s.empty() ? "-" : s;
}

std::string secs(long ticks)
{
    if (ticks <= 0)
        return ticks < 0 ? "never" : "-";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", ticks / double(TICKS_PER_SECOND));
    return buf;
}

void print_header()
{
    std::printf("%-8s %-20s %-5s %5s %5s %5s %5s %5s %5s %5s %5s %5s  %-30s %5s  %s\n", "level", "name", "won", "out",
                "lost", "moves", "swaps", "press", "slack", "pace", "shift", "route", "ideas (+ new)", "diff",
                "solver: moves slack");
}

// What the solver's plan for the level takes.
struct SolverColumns {
    bool found;
    int moves;
    long slack;
};

void print_row(const std::string &file, const std::string &name, const LevelMeasures &m, const SolverColumns &solver,
               bool from_solver)
{
    char solved[32] = "none";
    if (solver.found)
        std::snprintf(solved, sizeof solved, "%5d %5s", solver.moves, secs(solver.slack).c_str());
    std::printf("%-8s %-20.20s %-5s %5s %5s %5d %5d %5d %5s %5.2f %5s %5d  %-30s %5.1f  %s\n",
                (file + (from_solver ? "*" : "")).c_str(), name.c_str(), m.outcome == 1 ? "won" : "NO",
                secs(m.first_out).c_str(), secs(m.first_lost).c_str(), m.moves, m.swaps, m.presses,
                secs(m.slack).c_str(), m.pace / double(TICKS_PER_SECOND), m.shift_ok ? "ok" : "NO", m.route,
                shown_ideas(m).c_str(), m.difficulty, solved);
}

bool read_level_file(const std::string &level_path, Level &level)
{
    std::string text;
    if (!read_file_bounded(level_path, LEVEL_FILE_MAX, text)) {
        std::printf("%s cannot be read\n", level_path.c_str());
        return false;
    }
    if (level_parse(text.data(), static_cast<long>(text.size()), LEVEL_GAME, level) != LEVEL_OK) {
        std::printf("%s is not a level file\n", level_path.c_str());
        return false;
    }
    return true;
}

// The solver's plan, with its slack as the measures take it. The search
// gets the work the editor's check gets, so both see the same plan.
SolverColumns solve(const Level &level, ReplayScript &script)
{
    SolverColumns c = {};
    SolvePlan plan;
    c.found = solve_level(level, SOLVE_WORK_10S, plan) == SOLVE_FOUND;
    if (c.found) {
        script = plan_script(plan);
        c.moves = plan.moves;
        c.slack = solution_slack(level, script);
    }
    return c;
}

// Reads and measures one level with its solution, or the solver's plan
// when it has none (`from_solver`); false when neither is there.
bool measure(const std::string &level_path, const std::string &script_path, std::string &name, LevelMeasures &out,
             SolverColumns &solver, bool &from_solver)
{
    Level level;
    if (!read_level_file(level_path, level))
        return false;
    name = level.level_name;
    ReplayScript solved;
    solver = solve(level, solved);
    std::string script_text, error;
    from_solver = !read_file_bounded(script_path, 1 << 20, script_text);
    if (from_solver) {
        if (!solver.found) {
            std::printf("%s has no solution (%s) and the solver found no plan\n", level_path.c_str(),
                        script_path.c_str());
            return false;
        }
        out = measure_level(level, solved);
        return true;
    }
    ReplayScript script;
    if (replay_parse(script_text, script, &error) != 0) {
        std::printf("%s: %s\n", script_path.c_str(), error.c_str());
        return false;
    }
    out = measure_level(level, script);
    return true;
}

struct SetReport {
    std::string folder;
    bool main_set;
    std::vector<LevelMeasures> levels;
};

int print_faults(const std::string &what, const std::vector<std::string> &faults)
{
    for (const std::string &f : faults)
        std::printf("  %s %s\n", what.c_str(), f.c_str());
    return static_cast<int>(faults.size());
}

}  // namespace

}  // namespace kegway

using namespace kegway;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER... | LEVEL SOLUTION\n", argv[0]);
        return 2;
    }
    if (argc == 3 && !is_folder(argv[1])) {
        std::string name;
        LevelMeasures m;
        SolverColumns solver;
        bool from_solver;
        if (!measure(argv[1], argv[2], name, m, solver, from_solver))
            return 1;
        print_header();
        const std::string file = std::string(argv[1]).substr(std::string(argv[1]).find_last_of('/') + 1);
        print_row(file.substr(0, file.find('.')), name, m, solver, from_solver);
        return m.outcome == 1 ? 0 : 1;
    }

    int faults = 0;
    std::vector<SetReport> sets;
    for (int i = 1; i < argc; ++i) {
        SetReport set;
        set.folder = argv[i];
        std::string control;
        set.main_set = !(read_file_bounded(set.folder + "/CONTROL.txt", 256, control) && !control.empty() &&
                         control[0] == 'D');
        std::printf("%s (%s set)\n", set.folder.c_str(), set.main_set ? "main" : "night");
        print_header();
        bool solver_measured = false;
        for (const std::string &l : levels_in(set.folder)) {
            std::string name;
            LevelMeasures m;
            SolverColumns solver;
            bool from_solver;
            if (!measure(l, solution_of(l), name, m, solver, from_solver)) {
                ++faults;
                continue;
            }
            set.levels.push_back(m);
            mark_new_ideas(set.levels);
            const std::string file = l.substr(l.find_last_of('/') + 1);
            print_row(file.substr(0, file.find('.')), name, set.levels.back(), solver, from_solver);
            solver_measured = solver_measured || from_solver;
            std::fflush(stdout);
        }
        if (solver_measured)
            std::printf("* measured from the solver's plan: the level has no solution\n");
        std::vector<double> figures;
        for (const LevelMeasures &m : set.levels)
            figures.push_back(m.difficulty);
        std::printf("difficulty by level number, rank correlation %.3f\n", rank_correlation(figures));
        faults += print_faults("missed:", design_faults(set.levels, set.main_set));
        std::printf("\n");
        sets.push_back(set);
    }
    for (const SetReport &a : sets)
        for (const SetReport &b : sets)
            if (a.main_set && !b.main_set)
                faults += print_faults("missed (" + b.folder + " after " + a.folder + "):",
                                       order_faults(a.levels, b.levels));
    if (faults)
        std::printf("%d design targets missed\n", faults);
    return faults ? 1 : 0;
}
