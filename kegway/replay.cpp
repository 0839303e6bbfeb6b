/*
 * Turns script text into tick-ordered input events and plays them against a level through
 * rules_tick, without a display. replay_parse checks each line and expands clicks into a press and
 * a release; replay_run keeps the current input state, applies the events that have come due and
 * runs one rules tick at a time. The move and swap counts are read from the repaints the rules
 * queue, so those lists must be emptied between ticks.
 */
#include "kegway/replay.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"

namespace kegway {

namespace {

bool fail(std::string *error, int line, const std::string &what)
{
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Accepts a word only when the whole of it is a decimal number in range: "12x" stops strtol at the
// x and fails. The empty word is refused first, as it would otherwise read as 0. `out` changes
// only on success.
bool read_number(const std::string &word, long low, long high, long &out)
{
    if (word.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool read_line(const std::vector<std::string> &words, int line, long last_tick,
               std::vector<ReplayEvent> &events, std::string *error)
{
    long tick;
    // The upper limit leaves room for a click's release at tick + 1.
    if (!read_number(words[0], 1, LONG_MAX - 1, tick))
        return fail(error, line, "a tick from 1 expected, not \"" + words[0] + "\"");
    if (tick < last_tick)
        return fail(error, line, "tick " + words[0] + " comes before the line above");
    const std::string &what = words.size() > 1 ? words[1] : std::string();
    long x, y, down;
    if (what == "fast" || what == "esc" || what == "pause") {
        if (words.size() != 3 || !read_number(words[2], 0, 1, down))
            return fail(error, line, what + " takes 0 or 1");
        const int kind = what == "fast" ? REPLAY_FAST : what == "esc" ? REPLAY_ESC : REPLAY_PAUSE;
        events.push_back(ReplayEvent{tick, kind, 0, 0, static_cast<int>(down)});
        return true;
    }
    const bool click = what == "click";
    // Both forms have four words, but "300 click 402 232" holds x at index 2 and "120 304 200 1"
    // at index 1.
    const size_t first = click ? 2 : 1;
    if (words.size() != 4)
        return fail(error, line, click ? "click takes x and y" : "tick x y button expected");
    if (!read_number(words[first], 0, REPLAY_SCREEN_W - 1, x) ||
        !read_number(words[first + 1], 0, REPLAY_SCREEN_H - 1, y))
        return fail(error, line, "the point lies off the 640x480 screen");
    if (click) {
        events.push_back(ReplayEvent{tick, REPLAY_MOUSE, int(x), int(y), 1});
        events.push_back(ReplayEvent{tick + 1, REPLAY_MOUSE, int(x), int(y), 0});
        return true;
    }
    if (!read_number(words[3], 0, 1, down))
        return fail(error, line, "the button is 0 or 1");
    events.push_back(ReplayEvent{tick, REPLAY_MOUSE, int(x), int(y), int(down)});
    return true;
}

// The input as last set; it carries over from tick to tick, since a script holds only changes.
struct Input {
    int x = 0, y = 0;
    bool left = false, fast = false, esc = false, paused = false;
};

void apply(const ReplayEvent &e, Input &in)
{
    switch (e.kind) {
    case REPLAY_MOUSE:
        in.x = e.x;
        in.y = e.y;
        in.left = e.down != 0;
        break;
    case REPLAY_FAST: in.fast = e.down != 0; break;
    case REPLAY_ESC: in.esc = e.down != 0; break;
    case REPLAY_PAUSE: in.paused = e.down != 0; break;
    }
}

}  // namespace

int replay_parse(const std::string &text, ReplayScript &out, std::string *error)
{
    std::vector<ReplayEvent> events;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    long last_tick = 1;
    while (std::getline(lines, raw)) {
        ++line;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos)
            raw.erase(hash);
        std::istringstream in(raw);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty())
            continue;
        if (!read_line(words, line, last_tick, events, error))
            return -1;
        // Cannot fail here: read_line has already accepted this word as a tick.
        last_tick = std::strtol(words[0].c_str(), nullptr, 10);
    }
    // A click's release may come after the next line's tick: keep the
    // events in tick order, each tick's in the order written.
    std::stable_sort(events.begin(), events.end(),
                     [](const ReplayEvent &a, const ReplayEvent &b) { return a.tick < b.tick; });
    out.events = events;
    return 0;
}

std::string replay_serialise(const ReplayScript &script)
{
    std::string s;
    for (const ReplayEvent &e : script.events) {
        s += std::to_string(e.tick);
        switch (e.kind) {
        case REPLAY_MOUSE:
            s += " " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.down);
            break;
        case REPLAY_FAST: s += " fast " + std::to_string(e.down); break;
        case REPLAY_ESC: s += " esc " + std::to_string(e.down); break;
        default: s += " pause " + std::to_string(e.down); break;
        }
        s += "\n";
    }
    return s;
}

ReplayResult replay_run(const Level &level, const ReplayScript &script, int score, long max_ticks,
                        const ReplayWatch &watch)
{
    // The playfield holds a whole level: too big to sit on a small stack.
    std::unique_ptr<Playfield> owner(new Playfield());
    Playfield &pf = *owner;
    playfield_start(pf, level, score);

    ReplayResult r = {};
    Input in;
    size_t next = 0;
    bool was_down = false;
    int result = PLAY_ON;
    long tick = 0;
    while (result == PLAY_ON && tick < max_ticks) {
        ++tick;
        // Events sharing a tick are all applied before the rules run, so only the last state
        // counts: button down and up on the same tick makes no press.
        while (next < script.events.size() && script.events[next].tick <= tick)
            apply(script.events[next++], in);
        if (in.left && !was_down)
            ++r.presses;
        was_down = in.left;

        // Taken before the tick, because putting a path down sets held back to 0.
        const bool holding = pf.held != 0;
        const TickInput ti = {cell_at(in.x, in.y), in.left, in.fast, in.esc};
        // A paused tick still counts, so the script's clock runs on and a later "pause 0" is
        // reached.
        result = rules_tick(pf, ti, in.paused);
        // Picking up queues one repaint, putting down two: the clicked cell, then the held one.
        // Equal cells mean the path went back where it came from, which is no move.
        if (holding && pf.held == 0 && pf.repaints.size() >= 2 &&
            pf.repaints[pf.repaints.size() - 2] != pf.repaints.back()) {
            ++r.moves;
            // The held cell, repainted last, took the clicked cell's path.
            const CellPos from = pf.repaints.back();
            if (pf.level.grid[from.row][from.col].p != 0)
                ++r.swaps;
        }
        if (watch)
            watch(pf, tick);
        // Cleared after the watcher has seen them; stale repaints would upset the next tick's move
        // check.
        pf.effects.clear();
        pf.repaints.clear();
    }
    r.outcome = result;
    r.ticks = tick;
    r.score = pf.score;
    // playfield_start sets x to -1 for points off the grid, so they are left out too. A start with
    // b = 10 and 3 barrels left adds 7 sent.
    for (int i = 0; i < POINT_RECORDS; ++i) {
        const Point &p = pf.level.points[i];
        if (p.x == -1)
            continue;
        if (i < FIRST_END)
            r.barrels_sent += static_cast<long>(p.b) - p.barrels_left;
        else
            r.barrels_needed += p.b;
    }
    return r;
}

// `out` is written only once both texts have been read.
int replay_texts(const std::string &level_text, const std::string &script_text, long max_ticks,
                 ReplayResult &out, std::string *error)
{
    std::unique_ptr<Level> level(new Level());
    if (level_parse(level_text.data(), static_cast<long>(level_text.size()), LEVEL_GAME, *level) != LEVEL_OK) {
        if (error)
            *error = "not a level file";
        return -1;
    }
    ReplayScript script;
    if (replay_parse(script_text, script, error) != 0)
        return -1;
    out = replay_run(*level, script, 0, max_ticks);
    return 0;
}

}  // namespace kegway
