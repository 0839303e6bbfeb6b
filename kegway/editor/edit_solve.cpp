/*
 * Runs the solver on the edited level in slices inside the shell's loop, and keeps the outcome in
 * editor_check with the level it belongs to. check_level returns the stored outcome while the
 * level is the same and searches again once it differs. show_solution depends on that order: it
 * calls check_level first, then turns the plan left in editor_check into a script for the
 * play-test.
 */
#include "kegway/editor/edit_solve.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_history.h"
#include "kegway/editor/edit_screen.h"
#include "kegway/editor/editor.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/quit.h"

namespace kegway {

EditorCheck editor_check;

// A new EditorCheck has outcome 0, CHECK_NONE, so the next check_level searches.
void editor_check_reset() { editor_check = EditorCheck(); }

std::string check_line(int outcome, const SolvePlan &plan)
{
    char line[80];
    switch (outcome) {
    case CHECK_WINNABLE:
        std::snprintf(line, sizeof line, "Winnable: a plan of %d %s was found", plan.moves,
                      plan.moves == 1 ? "move" : "moves");
        return line;
    case CHECK_UNWINNABLE: return "Cannot be won, however it is played";
    case CHECK_STOPPED: return "The check was stopped before a plan was found";
    default: return "No plan found in 10 s";
    }
}

std::string check_progress_text(long work_done)
{
    char line[80];
    // The last slice may carry the work past CHECK_WORK, so the figure is held at 100.
    const long percent = std::min(100L, work_done * 100 / CHECK_WORK);
    std::snprintf(line, sizeof line, "Looking for a plan that wins the level... %ld%%   (Esc stops)", percent);
    return line;
}

int check_level(const Level &level)
{
    EditorCheck &c = editor_check;
    if (c.outcome != CHECK_NONE && level_same(c.level, level))
        return c.outcome;

    Solver solver;
    solver_start(solver, level);
    // The editor as it was shown stays behind the progress line.
    BITMAP *backdrop = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (backdrop && pages.shown)
        blit(pages.shown, backdrop, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    bool stopped = false;
    loop_run(
        [&] {
            if (sampled.key(KEY_ESC) || quit_requested()) {
                stopped = true;
                return false;
            }
            // Does one slice, then goes on only while the search is open and work remains.
            return solver_run(solver, CHECK_SLICE) == SOLVE_SEARCHING && solver_work(solver) < CHECK_WORK;
        },
        [&] {
            if (backdrop)
                blit(backdrop, pages.draw_page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
            draw_check_progress(pages.draw_page, check_progress_text(solver_work(solver)),
                                std::min(solver_work(solver), long(CHECK_WORK)), CHECK_WORK);
            show_page(SHOW_PRESENT);
            return true;
        });
    if (backdrop)
        destroy_bitmap(backdrop);

    SolvePlan plan;
    const bool found = solver_plan(solver, plan);
    const int state = solver_state(solver);
    // A plan counts even if Esc came as well, so found is tested before stopped.
    const int outcome = found ? CHECK_WINNABLE
                        : state == SOLVE_UNWINNABLE ? CHECK_UNWINNABLE
                        : stopped ? CHECK_STOPPED
                                  : CHECK_NOT_FOUND;
    if (stopped) {
        wait_key_release(KEY_ESC);  // the Esc that stopped the check does not leave the editor
        // Returns before the store below, so an unfinished search is not taken for this level's
        // answer.
        if (!found)
            return outcome;  // a later check starts again
    }
    c.outcome = outcome;
    c.level = level;
    c.plan = plan;
    return outcome;
}

void show_solution()
{
    const int outcome = check_level(editor.level);
    // On a quit request no alert may hold up the way out.
    if (quit_requested())
        return;
    if (outcome != CHECK_WINNABLE) {
        ok_alert("No solution to show:", check_line(outcome, editor_check.plan).c_str());
        return;
    }
    const ReplayScript demo = plan_script(editor_check.plan);
    playtest_run(&demo);
}

}  // namespace kegway
